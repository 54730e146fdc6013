// The rename reply with a player record that cannot be saved (see ReplySaves.h): the server
// charged the diamonds and took the name, but a device that could not keep them shows the old
// name everywhere, keeps the rename window open with the name typed, its confirm unavailable
// until the next login, and tells the player.

#include <gtest/gtest.h>

#include <string>

#include "Network/ReplyCatchUp.h"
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

void confirmTheRename(WindowDriver& d)
{
    d.fire(d.held(E_UIWND_SystemPlayerName), "Button_Confirm");
    d.step(1);
    auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
    EXPECT_NE(nullptr, pPrompt);
    if (pPrompt) d.fire(pPrompt, "Button_Confirm");
    EXPECT_TRUE(d.pump());
}

}  // namespace

TEST(RenameReplySaves, TheNewNameIsKeptOrTheOldOneStaysEverywhere)
{
    runReplySaveTable({
        {"CGuiPlayerName (updateUserName)", kNoRows, true, renameWindowWithAName,
         [](WindowDriver& d) {
             confirmTheRename(d);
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
             // The server renamed: the player reads it is being checked, not that it failed.
             EXPECT_EQ("PaidRequestHeld", d.promptTexts());
             // The window stays with the name typed, but the server has charged for it: the
             // confirm waits for the catch-up.
             EXPECT_TRUE(d.isOpen(E_UIWND_SystemPlayerName));
             EXPECT_EQ("Quiet Heron", d.text(d.held(E_UIWND_SystemPlayerName), "Text_PlayerName"));
             EXPECT_FALSE(d.enabled(d.held(E_UIWND_SystemPlayerName), "Button_Confirm"));
         }},
    });
    CGuiPlayerAllData::purgeShared();
}

// Renamed without the reply saying to what: the name sent is the player's, kept with the player
// record, whose purse stays as it was; a record that cannot be saved keeps the old name everywhere
// and the player is told. Either way the device is behind until the catch-up.
TEST(RenameReplySaves, AnAcceptedRenameWithoutInfoKeepsTheNameSentOrNone)
{
    for (WriteFault eFault : {WriteFault::None, WriteFault::PlayerFile}) {
        SCOPED_TRACE(faultName(eFault));
        WindowDriver d;
        renameWindowWithAName(d);
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("updateUserName", "noinfo", 1));
        d.step(1);
        const std::string strBefore = memoryText();
        makeWritesFail(eFault, kNoRows);
        confirmTheRename(d);
        d.step(2);
        makeWritesFail(WriteFault::None, kNoRows);
        EXPECT_EQ("updateUserName", d.methods().back());
        EXPECT_TRUE(CReplyCatchUp::isBehind());
        CUIWindow* pInfo = d.held(E_UIWND_PlayerInfo);
        const std::string strAfter = memoryText();
        if (eFault == WriteFault::None) {
            EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerName));
            EXPECT_EQ("Quiet Heron", d.text(pInfo, "Text_PlayerName"));
            EXPECT_EQ("", d.promptTexts());
            EXPECT_TRUE(withPlayerName(strBefore, "Quiet Heron") == strAfter)
                << lineDiff(withPlayerName(strBefore, "Quiet Heron"), strAfter);
        } else {
            EXPECT_TRUE(d.isOpen(E_UIWND_SystemPlayerName));
            EXPECT_EQ("Aldric", d.text(pInfo, "Text_PlayerName"));
            EXPECT_EQ("PaidRequestHeld", d.promptTexts());
            EXPECT_TRUE(strBefore == strAfter) << lineDiff(strBefore, strAfter);
        }
        d.manager()->clearAllUIWnd();
        d.step(1);
        const std::string strDisk = diskText();
        EXPECT_TRUE(strAfter == strDisk) << "memory (-) and disk (+) differ:\n" << lineDiff(strAfter, strDisk);
    }
    CGuiPlayerAllData::purgeShared();
}
