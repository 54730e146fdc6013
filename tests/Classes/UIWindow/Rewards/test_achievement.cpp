// Achievements: the two-pass list, taking stage rewards one by one over loopback, the reward state
// the guide reads, the reward window and its confirm, and the reply reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Achievement/GuiAchievement.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/Achievement/GuiAchievementReward.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "base_inc/KVDBDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "reward_test_env.h"

using namespace rewardtest;
using windowkit::WindowDriver;

namespace {

// TotalStage matches the reward rows below: three for achievement 11 and two for achievement 12. A
// record above that total is therefore a case without a reward row.
const char* const kAchievements =
    R"([{"AchievementDefinitionID":1,"AchievementID":11,"AchievementName":"Pathfinder","TotalStage":3,"AchievementIcon":"achievement_1.png"},)"
    R"({"AchievementDefinitionID":2,"AchievementID":12,"AchievementName":"Collector","TotalStage":2,"AchievementIcon":"achievement_2.png"}])";
// A reward is found by AchievementID and Stage together. The goods types are mixed on purpose of
// the tests below: stage 3 of achievement 11 shows the piece mark, and stage 1 of achievement 12
// is the hero card 1101, which opens another window than the rest.
const char* const kRewards =
    R"([{"AchievRewardDefinitionID":101,"AchievementID":11,"Stage":1,"GoodsType":6,"GoodsID":0,"RewardAmount":500,"Description":"Clear 10 stages."},)"
    R"({"AchievRewardDefinitionID":102,"AchievementID":11,"Stage":2,"GoodsType":7,"GoodsID":0,"RewardAmount":30,"Description":"Clear 30 stages."},)"
    R"({"AchievRewardDefinitionID":103,"AchievementID":11,"Stage":3,"GoodsType":2,"GoodsID":11,"RewardAmount":10,"Description":"Clear 60 stages."},)"
    R"({"AchievRewardDefinitionID":201,"AchievementID":12,"Stage":1,"GoodsType":1,"GoodsID":1101,"RewardAmount":1,"Description":"Own 5 heroes."},)"
    R"({"AchievRewardDefinitionID":202,"AchievementID":12,"Stage":2,"GoodsType":3,"GoodsID":1,"RewardAmount":2,"Description":"Own 15 heroes."}])";

// nStage is the stage reached and nPickup the last one taken, so the gap between them is what can
// still be taken: stage 2 with pickup 0 leaves two rewards, stage 1 with pickup 1 leaves none.
std::string record(const char* szKey, int nType, int nStage, int nPickup)
{
    return std::string("{\"TNAchievementRecID\":\"") + szKey + "\",\"AchievementType\":" + std::to_string(nType) +
           ",\"AchievementStage\":" + std::to_string(nStage) + ",\"PickupStage\":" + std::to_string(nPickup) + "}";
}

// Gives the client and the loopback server the same achievements to work on. A test sets the
// progress with records(), opens the window, and compares list rows through expectRow(), which
// reads them with row().
class Achievement : public RewardTest
{
protected:
    Achievement()
    {
        d.definitions("AchievementDefinition", kAchievements);
        d.definitions("AchievRewardDefinition", kRewards);
        // The server fixture is built from the same text as the client's table, so the two sides
        // can't disagree on what a stage pays.
        d.serverFixture("definitions/AchievRewardDefinition", std::string("{\"AchievRewardDefinition\":") + kRewards + "}");
    }
    // The player's records, and the same records on the stand-in server.
    void records(const std::vector<std::string>& recs)
    {
        std::string list;
        // The comma goes in front of each record but the first, so an empty vector still gives the
        // valid array [].
        for (const std::string& r : recs) list += (list.empty() ? "" : ",") + r;
        d.userRecords("{\"TNAchievementRec\":[" + list + "]}");
        d.serverFixture("gainAchievementReward", "{\"code\":1,\"errMsg\":\"\",\"records\":[" + list + "]}");
    }
    // Expected rows are filled by position, so the field order is part of every table below: four
    // texts, then marker, enabled and piece. label stands last with a default so that a row can
    // leave it out.
    struct Row
    {
        std::string name, des, amount, frame;
        bool marker, enabled, piece;
        std::string label = {};  // the keyword of what the button says; not compared when empty
    };
    Row row(CUIWindow* w, int i)
    {
        KelvoUI::CUIInterface* p = item(w, "UIList_list", i);
        // These two hold in whatever state the row is, so they are checked on each read instead of
        // being fields of Row.
        EXPECT_TRUE(itemShown(p, "Custom_Schedule"));
        EXPECT_EQ("", itemText(p, "Text_Schedule"));
        return {itemText(p, "Text_AchieveName"), itemText(p, "Text_AchieveDes"), itemText(p, "Text_RewardDesI"),
                itemImage(p, "Textrue_ItemStatus"), itemShown(p, "Textrue_Status"), itemEnabled(p, "Button_Select"),
                itemShown(p, "Textrue_Reward_FragmentI"), itemText(p, "Button_Select_Label")};
    }
    void expectRow(CUIWindow* w, int i, const Row& want)
    {
        // The checks sit in a helper, so a failure would show the same place for any row. The
        // trace adds which one it was.
        SCOPED_TRACE("row " + std::to_string(i));
        Row got = row(w, i);
        EXPECT_EQ(want.name, got.name);
        EXPECT_EQ(want.des, got.des);
        EXPECT_EQ(want.amount, got.amount);
        EXPECT_EQ(want.frame, got.frame);
        EXPECT_EQ(want.marker, got.marker);
        EXPECT_EQ(want.enabled, got.enabled);
        EXPECT_EQ(want.piece, got.piece);
        if (!want.label.empty()) { EXPECT_EQ(want.label, got.label); }
    }
};

}  // namespace

TEST_F(Achievement, StagesAreTakenOneByOneOverLoopback)
{
    // Two stages are reached and none is taken, so the button can be pressed twice: pickup goes
    // from 0 to 1 to 2 while the row moves on from stage 1 to 2 to 3.
    records({record("r11", 11, 2, 0)});
    auto* w = d.push<CGuiAchievement>(E_UIWND_achievement);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(2, items(w, "UIList_list"));
    expectRow(w, 0, {"Pathfinder", "Clear 10 stages.", "GoodsNum(500)", "Frame_Item_01.png", true, true, false});
    expectRow(w, 1, {"Collector", "Own 5 heroes.", "GoodsNum(1)", "Frame_Item_00.png", false, false, false});

    pressItem(item(w, "UIList_list", 0), "Button_Select");
    // The reply comes over loopback after the press has returned, so it has to be pumped in before
    // the request and its effects can be checked.
    ASSERT_TRUE(d.pump());
    auto reqs = d.requests();
    ASSERT_EQ(1u, reqs.size());
    EXPECT_EQ("gainAchievementReward", reqs[0].method);
    EXPECT_EQ(R"({"TNUserID":"10001","TNAchievementRecID":"r11"})", reqs[0].paramText);
    EXPECT_EQ(1, CGuiAchievementData::shared()->getRewardState());
    EXPECT_TRUE(d.isOpen(E_UIWND_AchievementReward));
    ASSERT_EQ(2, items(w, "UIList_list"));
    // The list is still the one opened at the start; the reply refreshed it under the reward
    // window. Stage 2 is reached too, so the row stays active with the next reward.
    expectRow(w, 0, {"Pathfinder", "Clear 30 stages.", "GoodsNum(30)", "Frame_Item_01.png", true, true, false});

    // The reward window is confirmed away first, so that the second press goes to the list with
    // nothing left open from the first.
    d.fire(d.held(E_UIWND_AchievementReward), "Button_Confirm");
    d.step(2);
    pressItem(item(w, "UIList_list", 0), "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1, CGuiAchievementData::shared()->getRewardState());
    // Stage 3 comes next but only 2 is reached, so the row is disabled. With no active row left,
    // both come from the second pass and keep the order of the definitions.
    expectRow(w, 0, {"Pathfinder", "Clear 60 stages.", "GoodsNum(10)", "Frame_Item_00.png", false, false, true});
    expectRow(w, 1, {"Collector", "Own 5 heroes.", "GoodsNum(1)", "Frame_Item_00.png", false, false, false});
    EXPECT_EQ("r11|11|2|2|\n", rows(KelvoDB::TblUserData_TNAchievementRec));
    // Stage 1 adds its 500 to this currency. The 30 of stage 2 are of another goods type and leave
    // it alone.
    EXPECT_EQ(15400 + 500, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency) << "the server's purse";
}

TEST_F(Achievement, RowsFollowTheRecordOfEachAchievement)
{
    // The row shows the stage after the last one taken: pickup 0 gives stage 1 and pickup 1 gives
    // stage 2. With all 3 taken it stays at stage 3. A record that contradicts itself, such as
    // reached 1 and taken 2, gets no texts for a reward, although a stage 3 exists. The label is
    // decided apart from that: 4 of 4 still reads as taken, 1 and 2 as unmet.
    const struct
    {
        const char* name;
        std::vector<std::string> recs;
        Row first;
    } cases[] = {
        {"no record: stage 1 in the second pass", {}, {"Pathfinder", "Clear 10 stages.", "GoodsNum(500)", "Frame_Item_00.png", false, false, false, "AchievementUnmet"}},
        {"one stage reached, none taken: active", {record("r", 11, 1, 0)}, {"Pathfinder", "Clear 10 stages.", "GoodsNum(500)", "Frame_Item_01.png", true, true, false, "AchievementTake"}},
        {"stage 1 taken of 3: the next stage, disabled", {record("r", 11, 1, 1)}, {"Pathfinder", "Clear 30 stages.", "GoodsNum(30)", "Frame_Item_00.png", false, false, false, "AchievementUnmet"}},
        {"every stage taken: the last stage", {record("r", 11, 3, 3)}, {"Pathfinder", "Clear 60 stages.", "GoodsNum(10)", "Frame_Item_00.png", false, false, true, "AchievementTaken"}},
        {"taken above reached: name and icon only", {record("r", 11, 1, 2)}, {"Pathfinder", "", "", "Frame_Item_00.png", false, false, false, "AchievementUnmet"}},
        {"taken above the total: name and icon only", {record("r", 11, 4, 4)}, {"Pathfinder", "", "", "Frame_Item_00.png", false, false, false, "AchievementTaken"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Records live in the shared user data, not in the window, so they are cleared or an
        // earlier case would decide this row.
        CUserData::shared()->clear_map(CUserData::shared()->m_mapTNAchievementRec);
        records(c.recs);
        auto* w = d.push<CGuiAchievement>(E_UIWND_achievement);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(2, items(w, "UIList_list"));
        expectRow(w, 0, c.first);
        // The icon belongs to the achievement, not the stage, so it is expected even where the
        // reward texts are blank.
        EXPECT_EQ("achievement_1.png", itemImage(item(w, "UIList_list", 0), "Textrue_Card"));
        d.manager()->popUIWnd(E_UIWND_achievement);
        d.step(2);
    }
}

TEST_F(Achievement, TheRewardStateTellsHowTheRequestEnded)
{
    // State 0 means pending, 1 taken and 2 failed. A press that can't send anything fails at once
    // with 2, without a request and without a prompt.
    const struct
    {
        const char* name;
        const char* key;  // null: no record
        const char* fixture;
        int state;
        std::size_t requests;
        std::string prompt;
    } cases[] = {
        {"taken", "r11", nullptr, 1, 1, ""},
        {"refused with a message", "r11", R"({"code":5,"errMsg":"Not yet","info":{}})", 2, 1, "Not yet"},
        {"refused without one", "r11", R"({"code":5,"info":{}})", 2, 1, ""},
        {"no record: nothing sent", nullptr, nullptr, 2, 0, ""},
        {"an empty key: nothing sent", "", nullptr, 2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RewardTest::purgeAll();
        CUserData::shared()->clear_map(CUserData::shared()->m_mapTNAchievementRec);
        // Null and empty keys are different cases: null leaves the map without a record, while the
        // empty string gets a record whose key can't be sent.
        if (c.key && *c.key) records({record(c.key, 11, 2, 0)});
        if (c.key && !*c.key) {
            // A sync may leave a record under the empty key; the store keeps it in memory only.
            auto* pRec = new SC_TNAchievementRec();
            pRec->AchievementType = 11;
            pRec->AchievementStage = 2;
            CUserData::shared()->m_mapTNAchievementRec[""] = pRec;
        }
        // This must follow records(), which writes a fixture of the same name. The refusal then
        // takes the place of the successful reply.
        if (c.fixture) d.serverFixture("gainAchievementReward", c.fixture);
        // The driver's request list keeps growing over the cases, so only the difference counts.
        const std::size_t nBefore = d.requests().size();
        auto* w = d.push<CGuiAchievement>(E_UIWND_achievement);
        ASSERT_NE(nullptr, w);
        // 7 is none of the states a request leaves behind, so finding 0 or 2 after the press
        // proves that the press itself set it.
        CGuiAchievementData::shared()->setRewardState(7);
        // Without a record the row's button is disabled; enabled here, its press reaches the handler.
        item(w, "UIList_list", 0)->getUINodeByName("Button_Select")->setEnable(true);
        pressItem(item(w, "UIList_list", 0), "Button_Select");
        // Checked before pumping: without a request the result is already final, with one it has
        // to wait for the reply.
        if (c.requests == 0) EXPECT_EQ(2, CGuiAchievementData::shared()->getRewardState());
        else EXPECT_EQ(0, CGuiAchievementData::shared()->getRewardState()) << "pending";
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(c.state, CGuiAchievementData::shared()->getRewardState());
        EXPECT_EQ(c.requests, d.requests().size() - nBefore);
        EXPECT_EQ(c.prompt, promptTexts());
        EXPECT_EQ(c.state == 1, d.isOpen(E_UIWND_AchievementReward));
        if (d.isOpen(E_UIWND_AchievementReward)) d.manager()->popUIWnd(E_UIWND_AchievementReward);
        d.manager()->popUIWnd(E_UIWND_achievement);
        // The long run lets a floating prompt such as "Not yet" go away, or the next case would
        // find it where it expects none.
        d.step(150);
    }
}

TEST_F(Achievement, AHeroCardShowsTheHeroOtherRewardsTheRewardWindow)
{
    // Both achievements have one stage to take, so both rows are active: stage 3 of achievement
    // 11, a piece, and stage 1 of achievement 12, the hero card.
    records({record("r11", 11, 3, 2), record("r12", 12, 1, 0)});
    auto* w = d.push<CGuiAchievement>(E_UIWND_achievement);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ("Collector", itemText(item(w, "UIList_list", 1), "Text_AchieveName"));
    pressItem(item(w, "UIList_list", 1), "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_AchievementReward));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_CommonHeroShow).size());
    cc_params& shown = d.openedWith(E_UIWND_CommonHeroShow)[0];
    // The window gets a single parameter, the hero's definition ID. get_param counts from 1.
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(1101, shown.get_param(1)->getInt());
    EXPECT_NE(std::string::npos, rows(KelvoDB::TblUserData_TNUserHeroCards).find("10001_reward")) << "own card";
    d.manager()->popUIWnd(E_UIWND_CommonHeroShow);
    d.step(2);

    // The piece of stage 3 opens the reward window, popping in with the piece's look.
    pressItem(item(w, "UIList_list", 0), "Button_Select");
    // Pumped only briefly, because the scale trace below has to catch the pop-in while it runs:
    // its first value must be under 1 and its last back at full size.
    ASSERT_TRUE(d.pump(5)) << "the reply only";
    auto* pReward = dynamic_cast<CGuiAchievementReward*>(d.held(E_UIWND_AchievementReward));
    ASSERT_NE(nullptr, pReward);
    EXPECT_EQ("GoodsNum(10)", WindowDriver::text(pReward, "Text_Reward"));
    EXPECT_TRUE(WindowDriver::shown(pReward, "Textrue_Fragment"));
    EXPECT_NE("", WindowDriver::image(pReward, "Textrue_Reward"));
    EXPECT_NE("", WindowDriver::image(pReward, "Textrue_Frame"));
    std::vector<float> trace = d.scaleTrace(pReward, "Custom_Prompt", 12);
    EXPECT_LT(trace.front(), 1.0f);
    EXPECT_FLOAT_EQ(1.0f, trace.back());
}

TEST_F(Achievement, ConfirmRefreshesTheHubAndOffersTheRewardsGuideOnlyWhenNoneRuns)
{
    // Two guides with one step each, joined by Type. They tell the outcomes apart: guide 1 is the
    // one already running, guide 3 the one offered after a reward.
    d.definitions("UserGuideDefinition", R"([
      {"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0},
      {"UserGuideDefinitionID":3,"Type":3,"TriggerType":3,"TriggerPoint":101,"FinishRequired":0}])");
    d.definitions("UserGuideStepDefinition", R"([
      {"UserGuideStepDefinitionID":11,"Type":1,"TaskType":1,"OperationType":1},
      {"UserGuideStepDefinitionID":31,"Type":3,"TaskType":1,"OperationType":1}])");
    for (bool bRunning : {false, true}) {
        SCOPED_TRACE(bRunning ? "a guide runs" : "no guide runs");
        RewardTest::purgeAll();
        CUserData::shared()->clear_map(CUserData::shared()->m_mapTNAchievementRec);
        // The guide the first round entered has reported its progress; the login guide is unseen.
        CUserData::shared()->clear_map(CUserData::shared()->m_mapTNNewUserTasksRec);
        records({record("r11", 11, 2, 0)});
        // The main scene is opened first because it receives the events that the confirm sends.
        d.push(E_UIWND_MainScene_V2);
        auto* w = d.push<CGuiAchievement>(E_UIWND_achievement);
        ASSERT_NE(nullptr, w);
        if (bRunning) {
            // Triggering chooses the guide and entering starts it. Both come before the confirm,
            // which must then leave guide 1 in place.
            ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
            CGuideHelper::shared()->enterGuide();
        }
        pressItem(item(w, "UIList_list", 0), "Button_Select");
        ASSERT_TRUE(d.pump());
        auto* pReward = dynamic_cast<CGuiAchievementReward*>(d.held(E_UIWND_AchievementReward));
        ASSERT_NE(nullptr, pReward);
        // Opening the windows and taking the reward may have sent events already. Counting from
        // here compares just those of the confirm, which must come in the order 1, 2, 3.
        const std::size_t nEvents = d.eventsTo(E_UIWND_MainScene_V2).size();
        pReward->onClickButton_Confirm();
        ASSERT_TRUE(d.pump());
        std::vector<int> events = d.eventsTo(E_UIWND_MainScene_V2);
        EXPECT_EQ((std::vector<int>{1, 2, 3}), std::vector<int>(events.begin() + nEvents, events.end()));
        EXPECT_FALSE(d.isOpen(E_UIWND_AchievementReward));
        EXPECT_TRUE(CGuideHelper::shared()->isGuideRunning());
        ASSERT_NE(nullptr, CGuideHelper::shared()->getCurGuide());
        EXPECT_EQ(bRunning ? 1 : 3, CGuideHelper::shared()->getCurGuide()->UserGuideDefinitionID);
        // The guide is ended before its windows are popped, so the next round doesn't begin with
        // one running.
        CGuideHelper::shared()->exitGuide();
        d.manager()->popUIWnd(E_UIWND_achievement);
        d.manager()->popUIWnd(E_UIWND_MainScene_V2);
        d.step(2);
    }
}

TEST_F(Achievement, TheReplyReaderAppliesWhatIsThereAndKeepsTheRest)
{
    CGuiAchievementData* pData = CGuiAchievementData::shared();
    // The reader takes a plain char*. The string outlives the call, so the pointer stays valid
    // while it is read.
    auto parse = [&](const std::string& s) { return pData->parseAchievementDataData(const_cast<char*>(s.c_str())); };
    // These two replies leave the message "first" and the key "k1" behind, which the replies
    // further down must not overwrite.
    ASSERT_EQ(0, parse(R"({"code":4,"errMsg":"first"})"));
    EXPECT_EQ("first", pData->getErrorMsg());
    ASSERT_EQ(1, parse(R"({"code":1,"info":{"TNAchievementRec":)" + record("k1", 11, 2, 1) + "}}"));
    EXPECT_EQ("k1", pData->getLastRecordKey());

    // The log may hold such lines from before, so the check is for exactly one more.
    const int nLines = d.logLines("Error UIWindow!!!");
    EXPECT_EQ(0, parse(R"({"code":0,"errMsg":"second"})"));
    EXPECT_EQ("first", pData->getErrorMsg()) << "code 0 keeps the earlier text";
    EXPECT_EQ(nLines + 1, d.logLines("Error UIWindow!!!"));
    // Success without a record is still success, and the last key stays as it was.
    EXPECT_EQ(1, parse(R"({"code":1,"info":{}})"));
    EXPECT_EQ("k1", pData->getLastRecordKey());
    // A code given as the string "1" is refused like broken text: it has to be a number.
    for (const char* bad : {"", "not json", R"({"code":"1","info":{}})"}) EXPECT_EQ(0, parse(bad)) << bad;
    EXPECT_EQ(0, pData->parseAchievementDataData(nullptr));

    const int nGold = CUserInfo::shared()->m_pUserInfo->m_nGameCurrency;
    // The 7 and the "x" are no objects and must be skipped without losing their neighbours. The
    // bad entry comes first in one array and last in the other, so h1 and s1 show that reading
    // neither stops nor gives up the list.
    EXPECT_EQ(1, parse(R"({"code":1,"info":{"TNUser":{"AntsCurrency":99},)"
                       R"("TNUserHeroCards":[7,{"TNUserHeroCardsID":"h1","HeroDefinitionID":1101}],)"
                       R"("TNStorage":[{"TNStorageID":"s1","GoodsType":2,"GoodsID":1101,"Amount":3},"x"]}})"));
    EXPECT_EQ(nGold, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency) << "no GameCurrency, no change";
    EXPECT_EQ(99, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_NE(nullptr, CUserData::shared()->getSCTNUserHeroCards("h1")) << "the player's own card";
    // The card must go to the player's own map and not to the friends' one.
    EXPECT_EQ(nullptr, CUserData::shared()->getSCTNFriendHeroCards("h1"));
    EXPECT_NE(std::string::npos, rows(KelvoDB::TblUserData_TNUserHeroCards).find("h1|"));
    // The stored row begins with key, goods type, goods ID and amount, as in the reply.
    EXPECT_NE(std::string::npos, rows(KelvoDB::TblUserData_TNStorage).find("s1|2|1101|3|"));

    pData->getAchievementDataPostData("k1");
    EXPECT_EQ("", pData->getErrorMsg()) << "a new request forgets the old message";
}
