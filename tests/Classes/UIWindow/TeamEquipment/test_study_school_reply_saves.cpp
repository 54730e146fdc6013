// The research lab's upgrade reply with writes that fail (see ReplySaves.h): the stand-in server
// takes the gold and raises the move duration, and hands back an achievement record; the lab
// keeps all of it or none, and a save that fails shows no success.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "ReplySaves.h"
#include "UIWindow/StudySchool/GuiStudySchool.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

const char* const kResearchRows = R"([
  {"ResearchDefinitionID":1,"ResearchType":1,"Level":1,"Cost":0,"UserLevelRequired":1,"Effect":5},
  {"ResearchDefinitionID":2,"ResearchType":1,"Level":2,"Cost":1000,"UserLevelRequired":5,"Effect":6},
  {"ResearchDefinitionID":3,"ResearchType":1,"Level":3,"Cost":2000,"UserLevelRequired":10,"Effect":7}])";

void openLab(WindowDriver& d)
{
    sampleUser(d);
    // The server's research rows start the sample player at 5 s (level 1); the lab shows the same.
    d.player("\"MoveDuration\":5");
    d.definitions("ResearchDefinition", kResearchRows);
    d.fetch(E_UIWND_MainScene_V2);
    d.serverFixture("upgradeResearch",
                    R"({"code":1,"errMsg":"","info":{"TNAchievementRec":{"TNAchievementRecID":"ACH-lab",)"
                    R"("AchievementType":9,"AchievementStage":1,"PickupStage":0}}})");
    ASSERT_NE(nullptr, d.push<CGuiStudySchool>(E_UIWND_StudySchool));
}

}  // namespace

TEST(StudySchoolReplySaves, TheUpgradeIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        {"upgradeResearch (gold, move duration, an achievement)", TblUserData_TNAchievementRec, true, openLab,
         [](WindowDriver& d) {
             auto* w = d.fetch<CGuiStudySchool>(E_UIWND_StudySchool);
             d.fire(w, "Button_StudyIteamI");
             EXPECT_TRUE(d.pump());
             return d.shown(w, "Custom_Up_Effect");
         },
         [](WindowDriver& d, bool bStored) {
             auto* w = d.fetch<CGuiStudySchool>(E_UIWND_StudySchool);
             EXPECT_EQ("upgradeResearch", d.methods().back());
             const SC_UserInfo& player = *CUserInfo::shared()->m_pUserInfo;
             if (bStored) {
                 EXPECT_EQ("pearl_duration(6)", d.text(w, "Text_Suc_Prompt"));
                 EXPECT_EQ((std::vector<int>{1, 2, 3}), d.eventsTo(E_UIWND_MainScene_V2));
                 EXPECT_EQ((std::vector<int>{6, 14400}), (std::vector<int>{player.m_nMoveDuration, player.m_nGameCurrency}));
                 EXPECT_NE(nullptr, CUserData::shared()->getSCCTNAchievementRec("ACH-lab"));
                 return;
             }
             // The server took the gold: the player is not told it failed but that it is being
             // checked, and the research waits for the purse to be read again.
             EXPECT_EQ("PaidRequestHeld", d.promptTexts());
             EXPECT_FALSE(d.shown(w, "Custom_Up_Effect"));
             EXPECT_FALSE(d.enabled(w, "Button_StudyIteamI"));
             d.step(40);
             EXPECT_EQ("Lv.1", d.text(w, "Text_ProjectLevelI")) << "no refresh to the next level";
         }},
    });
}
