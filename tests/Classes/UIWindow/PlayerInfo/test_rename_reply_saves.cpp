// The rename reply with a player record that cannot be saved (see ReplySaves.h): the server
// charged the diamonds and took the name, but a device that could not keep them shows the old
// name everywhere, keeps the rename window open with the name typed, its confirm unavailable
// until the next login, and tells the player.

#include <gtest/gtest.h>

#include <string>

#include "ReplySaves.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"
#include "UIWindow/PlayerInfo/GuiPlayerName.h"
#include "modules/UIWidget/UINode_Text.h"

using namespace windowkit;

namespace {

void renameWindowWithAName(WindowDriver& d)
{
    CGuiPlayerAllData::purgeShared();
    sampleUser(d);
    d.definitions("TNPriceDefinition",
                  R"([{"UIType":6,"CurrencyType":2,"UnitPrice":60,"PurchaseTimes":0,"Effect":1,"Description":"Rename for 60?"}])");
    d.serverFixture("definitions/TNPriceDefinition",
                    R"({"TNPriceDefinition":[{"UIType":6,"CurrencyType":2,"UnitPrice":60,"PurchaseTimes":0}]})");
    ASSERT_NE(nullptr, d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2));
    ASSERT_NE(nullptr, d.push<CGuiPlayerInfo>(E_UIWND_PlayerInfo));
    auto* p = d.push<CGuiPlayerName>(E_UIWND_SystemPlayerName);
    ASSERT_NE(nullptr, p);
    auto* pInput = p->getUINodeAs<KelvoUI::CUINode_Text>("Text_PlayerName");
    ASSERT_NE(nullptr, pInput);
    pInput->setText("Quiet Heron");
}

}  // namespace

TEST(RenameReplySaves, TheNewNameIsKeptOrTheOldOneStaysEverywhere)
{
    runReplySaveTable({
        {"CGuiPlayerName (updateUserName)", kNoRows, true, renameWindowWithAName,
         [](WindowDriver& d) {
             d.fire(d.held(E_UIWND_SystemPlayerName), "Button_Confirm");
             d.step(1);
             auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
             EXPECT_NE(nullptr, pPrompt);
             if (pPrompt) d.fire(pPrompt, "Button_Confirm");
             EXPECT_TRUE(d.pump());
             return !d.isOpen(E_UIWND_SystemPlayerName);
         },
         [](WindowDriver& d, bool bStored) {
             EXPECT_EQ("updateUserName", d.methods().back());
             CUIWindow* pInfo = d.held(E_UIWND_PlayerInfo);
             if (bStored) {
                 EXPECT_EQ("Quiet Heron", d.text(pInfo, "Text_PlayerName"));
                 EXPECT_EQ((std::vector<int>{6, 2, 3}), d.eventsTo(E_UIWND_MainScene_V2));
                 return;
             }
             EXPECT_EQ("Aldric", d.text(pInfo, "Text_PlayerName"));
             EXPECT_EQ("OperateFailed", d.promptTexts());
             // The window stays with the name typed, but the server may have charged for it: the
             // confirm waits for the next login.
             EXPECT_TRUE(d.isOpen(E_UIWND_SystemPlayerName));
             EXPECT_EQ("Quiet Heron", d.text(d.held(E_UIWND_SystemPlayerName), "Text_PlayerName"));
             EXPECT_FALSE(d.enabled(d.held(E_UIWND_SystemPlayerName), "Button_Confirm"));
         }},
    });
    CGuiPlayerAllData::purgeShared();
}
