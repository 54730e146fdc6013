// The card-team replies of windows 58, 59 and 61 with writes that fail (see ReplySaves.h): the
// equipment unload of team T1, a bought team slot and e2 put on T1, with the stand-in server's
// forms.

#include <gtest/gtest.h>

#include <string>

#include "ReplySaves.h"
#include "UIWindow/TeamInstance/GuiBuyTeam.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamInstance.h"
#include "UIWindow/TeamInstance/GuiTeamInstanceEquipSelection.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "team_formation_env.h"

using namespace KelvoDB;
using namespace windowkit;
using namespace teamtest;

namespace {

// The table's functions capture nothing, so the set-up step leaves its reply here for the step
// that delivers it. Being global, the text also outlives the raw pointer handed to the callback.
std::string g_strReply;

// Drops the shared team objects, which would otherwise carry teams of one case into the next. The
// next shared() call builds them anew from the records then in the store.
void purgeTeams()
{
    CGuiTeamModel::purgeShared();
    CGuiHeroTeamModel::purgeShared();
    CGuiTeamJsonData::purgeShared();
}

// The six cards, teams T1 (wearing e1) and T2, equipment e1 to e3, as the formation tests hold.
void teamRecords(WindowDriver& d)
{
    purgeTeams();
    d.player();
    std::string heroes;
    // Gives heroes 9001 to 9006 the numbers 1 to 6 and the names Hero1 to Hero6.
    for (int i = 1; i <= 6; ++i)
        heroes += std::string(i > 1 ? "," : "") + R"({"HeroDefinitionID":900)" + std::to_string(i) + R"(,"HeroNum":)" +
                  std::to_string(i) + R"(,"HeroName":"Hero)" + std::to_string(i) + R"(","Porperty":2})";
    d.definitions("HeroDefinition", "[" + heroes + "]");
    d.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":60,"NumOfTeam":4}])");
    d.definitions("GoodsDefinition", R"([{"GoodsID":5001,"GoodsType":15,"GoodsName":"Blade"}])");
    d.definitions("EquipPropDefinition", R"([{"EquipPropDefinitionID":1,"EquipColor":1,"EquipSmallIcon":"equip_s_1.png"},)"
                                         R"({"EquipPropDefinitionID":2,"EquipColor":2,"EquipSmallIcon":"equip_s_2.png"}])");
    // The teams are written before the cards because the used mark of each card is derived from
    // this text.
    const std::string teams = team("T1", 1, 0, "e1", {{"c1", 1}, {"c2", 2}, {"c3", 3}, {"c4", 4}, {"c5", 5}}) + "," +
                              team("T2", 2, 7001, "", {{"c2", 1}});
    std::string cards;
    for (const Card& c : kCards)
        cards += (cards.empty() ? "" : ",") + card(c, teams.find(std::string("\"") + c.key + "\"") != std::string::npos);
    d.userRecords(R"({"TNUserHeroCards":[)" + cards + R"(],"TNUserEquipment":[)" + equipment("e1", 3, 1, 0) + "," +
                  equipment("e2", 1, 0, 0) + "," + equipment("e3", 9, 0, 7002) + R"(],"UserCardTeam":[)" + teams + "]}");
}

}  // namespace

TEST(TeamReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    // Each row names a case and the table whose writes matter, then gives three steps: set up the
    // records and windows, deliver the reply and return whether it was taken, and check the state
    // for either result. A null last step means there is nothing more to check.
    runReplySaveTable({
        {"CGuiTeamInstance (replaceCardTeamEquipment, an unload)", TblUserData_TNCardTeam, false,
         [](WindowDriver& d) {
             teamRecords(d);
             g_strReply = R"({"code":1,"errMsg":"","info":{"SelfTeam":[)" +
                          team("T1", 1, 0, "", {{"c1", 1}, {"c2", 2}, {"c3", 3}, {"c4", 4}, {"c5", 5}}) + "]}}";
             ASSERT_NE(nullptr, d.push(E_UIWND_TeamInstance));
             // The unload's request is what makes the window wait for this reply.
             d.serverFixture("replaceCardTeamEquipment", g_strReply);
         },
         [](WindowDriver& d) {
             d.fire(d.held(E_UIWND_TeamInstance), "UISpriteButton_TeamCombo_EquipmentUnload");
             EXPECT_TRUE(d.pump());
             const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
             // An empty equipment id on the current team is the sign that the unload was taken; T1
             // starts with e1.
             return pTeam && pTeam->TeamEquipmentID.empty();
         },
         [](WindowDriver& d, bool bStored) {
             // The team the window shows is the stored one.
             const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
             ASSERT_NE(nullptr, pTeam);
             // A failed write must leave e1 on the team in memory too, and the panel has to agree
             // with it. Otherwise the window would show an unload that the database does not hold.
             EXPECT_EQ(bStored ? "" : "e1", pTeam->TeamEquipmentID);
             EXPECT_EQ(!bStored, d.shown(d.held(E_UIWND_TeamInstance), "UICustom_TeamCombo_Equipment_Info"));
         }},
        {"CGuiBuyTeam (createCardTeamSlot)", TblUserData_TNCardTeam, true,
         [](WindowDriver& d) {
             teamRecords(d);
             g_strReply = serverData("createCardTeamSlot");
             // The team window is opened first, so the purchase window lies above it as it does in
             // use.
             ASSERT_NE(nullptr, d.push(E_UIWND_TeamInstance));
             ASSERT_NE(nullptr, d.push(E_UIWND_TeamInstanceBuyTeam));
         },
         [](WindowDriver& d) {
             // The reply goes straight to the callback, so no request is needed for this case.
             d.fetch<CGuiBuyTeam>(E_UIWND_TeamInstanceBuyTeam)->getBuyTeamCallback((void*)g_strReply.c_str());
             d.step(2);
             // The purchase window closes only when the reply was kept, so being closed serves as
             // the result.
             return !d.isOpen(E_UIWND_TeamInstanceBuyTeam);
         },
         nullptr},
        {"CGuiTeamInstanceEquipSelection (replaceCardTeamEquipment, e2 put on)", TblUserData_TNCardTeam, false,
         [](WindowDriver& d) {
             teamRecords(d);
             // The reply changes three records that belong together: e1 becomes free, e2 becomes
             // used and T1 wears e2. Keeping just some of them would leave two pieces of equipment
             // marked for one team, or none.
             d.serverFixture("replaceCardTeamEquipment",
                             R"({"code":1,"errMsg":"","info":{"TNUserEquipment":[)" + equipment("e1", 3, 0, 0) + "," +
                                 equipment("e2", 1, 1, 0) + R"(],"SelfTeam":[)" +
                                 team("T1", 1, 0, "e2", {{"c1", 1}, {"c2", 2}, {"c3", 3}, {"c4", 4}, {"c5", 5}}) + "]}}");
             ASSERT_NE(nullptr, d.push(E_UIWND_TeamInstance));
             ASSERT_NE(nullptr, d.push(E_UIWND_TeamInstanceEquipSelection));
         },
         [](WindowDriver& d) {
             // The chooser's first item is e2, the first free equipment.
             auto* pList = dynamic_cast<KelvoUI::CUINode_List*>(
                 d.held(E_UIWND_TeamInstanceEquipSelection)->getUINodeByName("UIList_TeamInstance_Equip"));
             // Each lookup guards the next one against null, so a missing list or item ends in the
             // failed check below and not in a crash.
             KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(0) : nullptr;
             auto* pButton = pItem ? dynamic_cast<KelvoUI::CUINode_SpriteButton*>(
                                         pItem->getUINodeByName("UIButton_TeamInstance_Equip_Item"))
                                   : nullptr;
             EXPECT_NE(nullptr, pButton);
             if (pButton) pButton->onActivate();
             EXPECT_TRUE(d.pump());
             return !d.isOpen(E_UIWND_TeamInstanceEquipSelection);
         },
         [](WindowDriver& d, bool bStored) {
             EXPECT_EQ("replaceCardTeamEquipment", d.methods().back());
             if (bStored) {
                 // Success sends event 9 to the team window exactly once, which makes it redraw
                 // its equipment panel.
                 EXPECT_EQ((std::vector<int>{9}), d.eventsTo(E_UIWND_TeamInstance));
                 return;
             }
             // The chooser stays, with the failure told.
             EXPECT_EQ("OperateFailed", d.promptTexts());
             EXPECT_TRUE(d.isOpen(E_UIWND_TeamInstanceEquipSelection));
         }},
    });
    // The last case leaves shared objects behind, so they are dropped here for the tests that
    // follow.
    purgeTeams();
}

// A put-on reply whose second equipment does not read is malformed as a whole: nothing of it is
// written, the first element included, and the chooser says so.
TEST(TeamReplySaves, AReplyWithADamagedElementWritesNothing)
{
    WindowDriver d;
    teamRecords(d);
    ASSERT_NE(nullptr, d.push(E_UIWND_TeamInstance));
    auto* pChooser = d.push<CGuiTeamInstanceEquipSelection>(E_UIWND_TeamInstanceEquipSelection);
    ASSERT_NE(nullptr, pChooser);
    d.step(1);
    // The whole store as text, taken once before the loop; each damaged reply is measured against
    // this same state.
    const std::string strBefore = memoryText();
    // A number and a string stand where an object is expected. The first element, e2, is valid in
    // both replies, so a reader that wrote as it went would change the store before it met the
    // damage.
    for (const std::string& strSecond : {std::string("7"), std::string(R"("e3")")}) {
        SCOPED_TRACE(strSecond);
        const std::string strReply = R"({"code":1,"errMsg":"","info":{"TNUserEquipment":[)" + equipment("e2", 1, 1, 0) +
                                     "," + strSecond + R"(],"SelfTeam":[)" +
                                     team("T1", 1, 0, "e2", {{"c1", 1}, {"c2", 2}, {"c3", 3}, {"c4", 4}, {"c5", 5}}) +
                                     "]}}";
        pChooser->handleResponseDataForChangeEquipment((void*)strReply.c_str());
        d.step(2);
        EXPECT_EQ(strBefore, memoryText());
        EXPECT_TRUE(d.isOpen(E_UIWND_TeamInstanceEquipSelection));
        // No event may reach the team window, as there is nothing new to draw.
        EXPECT_TRUE(d.eventsTo(E_UIWND_TeamInstance).empty());
    }
    // The prompts add up over the loop, one for each of the two replies.
    EXPECT_EQ("OperateFailed|OperateFailed", d.promptTexts());
    d.manager()->clearAllUIWnd();
    d.step(1);
    purgeTeams();
    // The comparison with the disk comes last, after the windows and the shared objects are gone,
    // so a write made late while closing would show as well.
    EXPECT_EQ(strBefore, diskText());
}
