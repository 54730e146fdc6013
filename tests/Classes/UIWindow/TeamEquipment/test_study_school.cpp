/*
 * Drives the study school window through its buttons and its reply parser, and checks the texts,
 * prompts, requests and player fields that result. The fixture loads a small research table, and a
 * test then opens the window for a player whose MoveDuration selects the current row by its
 * Effect. Pressing the study button leads to a local refusal or to an upgradeResearch request; a
 * successful reply updates the player, shows an overlay and refreshes the item texts later. Frames
 * are stepped by hand, so the waits between cases are part of the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/StudySchool/GuiStudySchool.h"
#include "UIWindow/UIWindowManager.h"
#include "equipment_test_env.h"
#include "modules/UIWidget/UINode.h"

using windowkit::WindowDriver;

namespace equiptest {
namespace {

class StudySchoolTest : public EquipmentTest
{
protected:
    StudySchoolTest()
    {
        // A row's Cost and UserLevelRequired are the price of reaching that row: a player at
        // Effect 70 (level 3) pays the 3000 of level 4 and must be level 12. The type 2 row
        // repeats Effect 70 with level 7, so a lookup that ignored ResearchType could show "Lv.7"
        // or a maximum of 7 and fail the tests.
        d.definitions("ResearchDefinition", R"([
          {"ResearchDefinitionID":1,"ResearchType":1,"Level":1,"Cost":0,"UserLevelRequired":1,"Effect":60},
          {"ResearchDefinitionID":2,"ResearchType":1,"Level":2,"Cost":1000,"UserLevelRequired":5,"Effect":65},
          {"ResearchDefinitionID":3,"ResearchType":1,"Level":3,"Cost":2000,"UserLevelRequired":10,"Effect":70},
          {"ResearchDefinitionID":4,"ResearchType":1,"Level":4,"Cost":3000,"UserLevelRequired":12,"Effect":75},
          {"ResearchDefinitionID":5,"ResearchType":1,"Level":5,"Cost":4000,"UserLevelRequired":20,"Effect":80},
          {"ResearchDefinitionID":6,"ResearchType":2,"Level":7,"Cost":9,"UserLevelRequired":1,"Effect":70}])");
    }
    CGuiStudySchool* open(const std::string& strPlayer)
    {
        // The player has to be set before the push, because the window fills its item texts from
        // the player when it opens.
        d.player(strPlayer);
        return d.push<CGuiStudySchool>(E_UIWND_StudySchool);
    }
    // The texts of item I, in the order the window fills them.
    static std::vector<std::string> itemTexts(CGuiStudySchool* w)
    {
        std::vector<std::string> out;
        for (const char* name : {"Text_ProjectLevelI", "Text_CurLevelI", "Text_CurLevelTimeNum", "Text_EvoLevelI",
                                 "Text_EvoLevelTimeNum", "Text_Study_BtnPayI"})
            out.push_back(WindowDriver::text(w, name));
        return out;
    }
};

TEST_F(StudySchoolTest, ShowsTheCurrentLevelAndTheNext)
{
    struct Case
    {
        int duration;
        std::vector<std::string> texts;
        bool enabled;
        bool next;
        bool maxNote;
    };
    // The layout's own texts, kept when no row matches the duration.
    const std::vector<std::string> layout = {"Lv.1", "1", "0", "2", "0", "0"};
    // Duration 70 is level 3, so the next is level 4 with 75 at 3000. Duration 80 is level 5, the
    // top: the next-level texts stay as laid out, the price is emptied and the button is disabled.
    // Duration 62 falls between the Effects 60 and 65 and matches neither, which leaves the layout
    // texts and an enabled button.
    const Case cases[] = {
        {70, {"Lv.3", "3", "70", "4", "75", "3000"}, true, true, false},
        {80, {"Lv.5", "5", "80", "2", "0", ""}, false, false, true},
        {62, layout, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        CGuiStudySchool* w = open("\"Level\":12,\"GameCurrency\":5000,\"MoveDuration\":" + std::to_string(c.duration));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->getMaxLevelI(), 5);
        EXPECT_EQ(itemTexts(w), c.texts);
        EXPECT_EQ(d.enabled(w, "Button_StudyIteamI"), c.enabled);
        EXPECT_EQ(d.shown(w, "Textrue_BtnPicI"), c.next);
        EXPECT_EQ(d.shown(w, "Custom_NextTimeLevel"), c.next);
        EXPECT_EQ(d.shown(w, "NotePad_MaxTimeLevel"), c.maxNote);
        if (c.maxNote) {
            EXPECT_EQ(d.text(w, "NotePad_MaxTimeLevel"), "StudySchool_MaxTimeLevel");
        }
        EXPECT_EQ(d.text(w, "NotePad_StudyDesI"), "StudySchoolTimerLong");
        EXPECT_EQ(d.text(w, "NotePad_StudyDesII"), "StudySchoolEliminateMorePearl");
        EXPECT_FALSE(d.shown(w, "Custom_StudyItemII"));
        EXPECT_FALSE(d.shown(w, "Custom_Up_Effect"));
        // Pops the window and runs a frame so that the next case opens it anew with its own
        // player.
        d.manager()->popUIWnd(E_UIWND_StudySchool);
        d.step(1);
    }
}

TEST_F(StudySchoolTest, GoldIsCheckedBeforeTheLevelAndNothingIsSent)
{
    struct Case
    {
        const char* player;
        const char* prompt;
    };
    // The next row asks for 3000 gold and level 12. The first player lacks both and is told about
    // the gold, which proves the order; the second is one gold short; the third has exactly 3000,
    // so the gold check passes and level 11 is refused.
    for (const Case& c : {Case{"\"Level\":5,\"GameCurrency\":2999,\"MoveDuration\":70", "GoldNotEnough"},
                          Case{"\"Level\":12,\"GameCurrency\":2999,\"MoveDuration\":70", "GoldNotEnough"},
                          Case{"\"Level\":11,\"GameCurrency\":3000,\"MoveDuration\":70", "StudySchool_PlayerLevelNotEnough(12)"}}) {
        SCOPED_TRACE(c.player);
        CGuiStudySchool* w = open(c.player);
        d.fire(w, "Button_StudyIteamI");
        ASSERT_EQ(d.prompts().size(), 1u);
        EXPECT_EQ(d.prompts()[0].text, c.prompt);
        EXPECT_TRUE(d.prompts()[0].bNodeForm);
        d.manager()->popUIWnd(E_UIWND_StudySchool);
        // Gives the prompt time to go away, since the next case expects to find exactly one.
        d.step(180);
    }
    EXPECT_TRUE(d.methods().empty());
}

TEST_F(StudySchoolTest, SuccessShowsTheOverlayAndRefreshesHalfASecondLater)
{
    // The main scene window is fetched before the upgrade so that it is there for the events
    // checked below.
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    d.serverFixture("upgradeResearch", R"({"code":1,"errMsg":"","info":{"MoveDuration":75,"GameCurrency":2000,"AILevel":2}})");
    CGuiStudySchool* w = open("\"Level\":12,\"GameCurrency\":5000,\"MoveDuration\":70");
    d.fire(w, "Button_StudyIteamI");
    ASSERT_TRUE(d.pump());
    // The request carries neither level nor price, so the new duration, gold and AI level asserted
    // below come from the reply.
    EXPECT_EQ(lastParam("upgradeResearch"), R"({"TNUserID":"10001","ResearchType":1})");
    EXPECT_TRUE(d.shown(w, "Custom_Up_Effect"));
    EXPECT_TRUE(d.enabled(w, "Button_Close_Effect"));
    EXPECT_EQ(d.text(w, "Text_Suc_Prompt"), "pearl_duration(75)");
    KelvoUI::CUINode* pHolder = w->getUINodeByName("Custom_Effect");
    ASSERT_TRUE(pHolder);
    EXPECT_EQ(pHolder->getChildrenCount(), 1u);
    // The upgrade notifies the main scene with events 1, 2 and 3, in that order.
    EXPECT_EQ(d.eventsTo(E_UIWND_MainScene_V2), (std::vector<int>{1, 2, 3}));
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    EXPECT_EQ((std::vector<int>{pPlayer->m_nMoveDuration, pPlayer->m_nGameCurrency, pPlayer->m_nAILevel}),
              (std::vector<int>{75, 2000, 2}));

    // The texts wait 0.5 s; the reply arrived a frame or two before the pump ended.
    d.step(26);
    // The player already holds 75 here, yet the item still shows level 3: data changes with the
    // reply, texts with the delayed refresh.
    EXPECT_EQ(d.text(w, "Text_ProjectLevelI"), "Lv.3");
    // Together with the 26 frames before, this makes 30, half a second at 60 frames a second.
    d.step(4);
    EXPECT_EQ(itemTexts(w), (std::vector<std::string>{"Lv.4", "4", "75", "5", "80", "4000"}));
    EXPECT_FALSE(d.shown(w, "Custom_StudyItemII"));

    d.fire(w, "Button_Close_Effect");
    EXPECT_FALSE(d.shown(w, "Custom_Up_Effect"));
    EXPECT_FALSE(d.enabled(w, "Button_Close_Effect"));
    // Closing the overlay must also remove the effect node counted above, not just hide its
    // parent.
    EXPECT_EQ(pHolder->getChildrenCount(), 0u);
}

// A success that does not give the new move duration says so without a figure: the player's
// duration as it was is not the one the server now keeps.
TEST_F(StudySchoolTest, ASuccessWithoutTheMoveDurationNamesNone)
{
    // The server's move duration sent as null, then no "info" at all.
    for (const char* reply : {R"({"code":1,"errMsg":"","info":{"MoveDuration":null}})", R"({"code":1,"errMsg":""})"}) {
        SCOPED_TRACE(reply);
        d.serverFixture("upgradeResearch", reply);
        CGuiStudySchool* w = open("\"Level\":12,\"GameCurrency\":5000,\"MoveDuration\":70");
        // Counted before the press, so the later comparison shows that the upgrade itself added no
        // prompt.
        const std::size_t nPrompts = d.prompts().size();
        d.fire(w, "Button_StudyIteamI");
        ASSERT_TRUE(d.pump());
        EXPECT_TRUE(d.shown(w, "Custom_Up_Effect"));
        EXPECT_EQ(d.text(w, "Text_Suc_Prompt"), "pearl_duration_raised");
        EXPECT_EQ(d.prompts().size(), nPrompts) << d.promptTexts();
        EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nMoveDuration, 70);
        d.manager()->popUIWnd(E_UIWND_StudySchool);
        d.step(2);
    }
}

TEST_F(StudySchoolTest, ClosingBeforeTheRefreshStopsIt)
{
    CGuiStudySchool* w = open("\"Level\":12,\"GameCurrency\":5000,\"MoveDuration\":70");
    d.fire(w, "Button_StudyIteamI");
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.shown(w, "Custom_Up_Effect"));
    d.fire(w, "UIButton_Close");
    // Sixty frames are well past the half-second delay, so a refresh that outlived the window
    // would run within them.
    d.step(60);
    EXPECT_FALSE(d.isOpen(E_UIWND_StudySchool));
    // One click sound for the study button and one for the close button.
    EXPECT_EQ(d.effects("sfxBtnCommon01"), 2);
}

// Feeds replies straight to the parser on one open window. Nothing is reset between cases, so the
// expected player values build up: gold stays 1000 after the first case, duration 75 and diamonds
// 9 after the second. A wrong-typed field turns even code 1 into a failure, and a refusal's info
// is not applied, as the MoveDuration of 0 shows.
TEST_F(StudySchoolTest, RepliesKeepWhatTheyLeaveOut)
{
    CGuiStudySchool* w = open("\"Level\":12,\"GameCurrency\":5000,\"AntsCurrency\":85,\"MoveDuration\":70,\"AILevel\":3");
    ASSERT_TRUE(w);
    struct Case
    {
        const char* reply;
        int result;
        std::vector<int> player;  // move duration, gold, diamonds, AI level
        const char* message;
    };
    const Case cases[] = {
        {R"({"code":1,"info":{"GameCurrency":1000}})", 1, {70, 1000, 85, 3}, "older"},
        // A number as its text is the number; null is left out.
        {R"({"code":1,"info":{"MoveDuration":"75","AntsCurrency":9,"AILevel":null}})", 1, {75, 1000, 9, 3}, "older"},
        {R"({"code":1,"info":{"AntsCurrency":"nine"}})", 0, {75, 1000, 9, 3}, "OperateFailed"},
        // Upgraded without saying what: a success that keeps nothing.
        {R"({"code":1})", 1, {75, 1000, 9, 3}, ""},
        {R"({"code":7,"errMsg":"Busy","info":{"MoveDuration":0}})", 0, {75, 1000, 9, 3}, "Busy"},
        {R"({"code":7,"info":{}})", 0, {75, 1000, 9, 3}, "older"},
        {R"({"code":0,"info":{}})", 0, {75, 1000, 9, 3}, "older"},
        {"", 0, {75, 1000, 9, 3}, "older"},
    };
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Preparing the post data clears the error message, so "Busy" from one case can't leak
        // into the next.
        w->getUpPostData(CGuiStudySchool::E_StudyItem_I);
        EXPECT_EQ(w->getErrorMsg(), "");
        std::string text = c.reply;
        // "older" plays two parts: it makes the case plant an earlier refusal first, and it is the
        // message that must still be there after the reply.
        if (std::string(c.message) == "older") {
            // A refusal without a message keeps the one it had (an earlier refusal's).
            std::string older = R"({"code":7,"errMsg":"older"})";
            w->parseUpHandleJsonData(&older[0]);
        }
        // An empty reply text is passed as a null pointer, which the parser answers with 0,
        // leaving message and player alone.
        EXPECT_EQ(w->parseUpHandleJsonData(text.empty() ? nullptr : &text[0]), c.result);
        EXPECT_EQ((std::vector<int>{pPlayer->m_nMoveDuration, pPlayer->m_nGameCurrency, pPlayer->m_nAntsCurrency,
                                    pPlayer->m_nAILevel}),
                  c.player);
        EXPECT_EQ(w->getErrorMsg(), c.message);
    }
    // An achievement record inside info is stored in the user data under its record ID, even
    // though the reply holds no player figures.
    std::string achievement = R"({"code":1,"info":{"TNAchievementRec":{"TNAchievementRecID":"a9","AchievementType":4,
        "AchievementStage":2,"PickupStage":1}}})";
    EXPECT_EQ(w->parseUpHandleJsonData(&achievement[0]), 1);
    ASSERT_NE(CUserData::shared()->getSCCTNAchievementRec("a9"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCCTNAchievementRec("a9")->AchievementStage, 2);
}

// A refusal shows the server's words, or the common failure text when it sent none.
TEST_F(StudySchoolTest, RefusalOverLoopbackPromptsTheServersMessageOrTheCommonText)
{
    for (const char* reply : {R"({"code":3,"errMsg":"Lab closed","info":{}})", R"({"code":3,"info":{}})"}) {
        SCOPED_TRACE(reply);
        d.serverFixture("upgradeResearch", reply);
        CGuiStudySchool* w = open("\"Level\":12,\"GameCurrency\":5000,\"MoveDuration\":70");
        d.fire(w, "Button_StudyIteamI");
        ASSERT_TRUE(d.pump());
        std::vector<std::string> texts;
        for (const windowkit::Prompt& p : d.prompts()) texts.push_back(p.text);
        // Comparing the whole list also proves that a refusal raises exactly one prompt. The
        // second reply has no errMsg and must give the common text, not the "Lab closed" of the
        // round before.
        EXPECT_EQ(texts, std::string(reply).find("Lab closed") != std::string::npos ? std::vector<std::string>{"Lab closed"}
                                                                                   : std::vector<std::string>{"OperateFailed"});
        EXPECT_FALSE(d.shown(w, "Custom_Up_Effect"));
        EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nMoveDuration, 70);
        d.manager()->popUIWnd(E_UIWND_StudySchool);
        // Lets the first prompt expire; otherwise it would still be listed in the second round.
        d.step(180);
    }
}

}  // namespace
}  // namespace equiptest
