// The daily activities: today's list and the hub's badge, the claim reply, window 90 with its
// rows, claims and go buttons, and the reward window 68 in its activity mode.

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/EverydayActivity/GuiActivityBonusGetSure.h"
#include "UIWindow/EverydayActivity/GuiEverydayActivity.h"
#include "UIWindow/EverydayActivity/GuiEverydayActivityItem.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "base_inc/KVDBDefine.h"
#include "daily_test.h"
#include "list_probe.h"

using namespace dailytest;
using namespace listprobe;
using namespace KelvoDB;

namespace {

const char* const kList = "List_Get_Reward";

// Builds one row of the activity definitions. The rewards and texts follow from the id, so a shown
// value tells which activity it came from: id 5 gives 500 gold, 50 exp and "Task 5".
std::string activity(int nId, int nType, int nFinish, int nLower, int nUpper)
{
    return "{\"DailyActivityDefinitionID\":" + std::to_string(nId) + ",\"ActivityType\":" + std::to_string(nType) +
           ",\"ActivityName\":\"Task " + std::to_string(nId) + "\",\"FinishTimes\":" + std::to_string(nFinish) +
           ",\"RewardGoodsType\":6,\"RewardGoodsID\":0,\"RewardAmount\":" + std::to_string(nId * 100) +
           ",\"RewardExp\":" + std::to_string(nId * 10) + ",\"UserLowerLevel\":" + std::to_string(nLower) +
           ",\"UserUpperLevel\":" + std::to_string(nUpper) + ",\"ActivityIcon\":\"\",\"Description\":\"Do task " +
           std::to_string(nId) + "\"}";
}

// Builds one of the player's daily records. The definition id stays 0, because a record belongs to
// its activity by type: the record of type 11 counts for activity 5. An empty szPickup means that
// the reward is still to be claimed.
std::string record(int nType, int nAmount, const char* szTime, const char* szPickup = "")
{
    return "{\"TNDailyRewardRecID\":\"r" + std::to_string(nType) + "\",\"DailyActivityDefinitionID\":0,\"ActivityType\":" +
           std::to_string(nType) + ",\"ActivityAmount\":" + std::to_string(nAmount) + ",\"ActivityTime\":\"" + szTime +
           "\",\"PickupTime\":\"" + szPickup + "\"}";
}

// Six activities and four records that between them cover the states of an activity for the level
// 20 player: claimable, already picked up, out of the level range, counted on an earlier game day,
// halfway and untouched. Tests that need fewer activities or other records set them again.
class ActivityTest : public DailyTest
{
protected:
    ActivityTest()
    {
        // Type 1 matches the stand-in server's sample activity 1, so its claims go through.
        d.definitions("DailyActivityDefinition", "[" + activity(1, 1, 3, 1, 99) + "," + activity(2, 2, 1, 5, 99) + "," +
                                                     activity(3, 3, 2, 30, 99) + "," + activity(4, 4, 1, 1, 99) + "," +
                                                     activity(5, 11, 5, 1, 99) + "," + activity(6, 12, 1, 1, 99) + "]");
        // Today: 1 finished, 2 picked up, 4 counted before today's 05:00, 11 halfway, 12 none.
        d.userRecords("{\"TNDailyRewardRec\":[" + record(1, 3, "2026-01-15 09:00:00") + "," +
                      record(2, 1, "2026-01-15 09:00:00", "2026-01-15 09:30:00") + "," +
                      record(4, 5, "2026-01-15 04:59:59") + "," + record(11, 2, "2026-01-15 08:00:00") + "]}");
    }

    // Writes the display list as "id:count" pairs in list order, so that one comparison covers
    // which activities are in, their order and today's counts.
    static std::string displayIds()
    {
        std::string ids;
        for (const DailyActivityItem& item : CGUIActivityRewardData::shared()->getDisplayList())
            ids += (ids.empty() ? "" : ",") + std::to_string(item.pDefinition->DailyActivityDefinitionID) + ":" +
                   std::to_string(CGUIActivityRewardData::countOf(item));
        return ids;
    }

    int parse(const std::string& strReply)
    {
        // The pool is a local of this helper, so it lives until the reply has been read and ends
        // before the caller looks at the result.
        CNetLocalPool pool;
        return CGUIActivityRewardData::shared()->parseServerReturnActivityRewardData(strReply.c_str());
    }
};

}  // namespace

TEST_F(ActivityTest, TodaysListPutsClaimableActivitiesFirstAndLeavesOutPickedAndOutOfRangeOnes)
{
    EXPECT_TRUE(CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
    // Activity 1 has 3 of 3 and comes first. Activity 2 is picked up and activity 3 needs level
    // 30, so both are missing. The record of activity 4 is from 04:59:59, one second before
    // today's game day, so its 5 counts as 0.
    EXPECT_EQ("1:3,4:0,5:2,6:0", displayIds());
    EXPECT_EQ(1u, CGUIActivityRewardData::shared()->getClaimableList().size());
    // The two partial lists add up to the display list: 1 claimable and 3 pending make the 4
    // entries above.
    EXPECT_EQ(3u, CGUIActivityRewardData::shared()->getPendingList().size());

    // Picked up today: out of the list and off the badge.
    d.userRecords("{\"TNDailyRewardRec\":[" + record(1, 3, "2026-01-15 09:00:00", "2026-01-15 10:00:00") + "," +
                  record(2, 1, "2026-01-15 09:00:00", "2026-01-15 09:30:00") + "," +
                  record(4, 5, "2026-01-15 04:59:59") + "," + record(11, 2, "2026-01-15 08:00:00") + "]}");
    EXPECT_FALSE(CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
    EXPECT_EQ("4:0,5:2,6:0", displayIds());

    // A higher level brings activity 3 in; a level with no activity leaves the list empty.
    d.player("\"Level\":40");
    // The level changed without a new judgement, so the list is rebuilt by a direct call before it
    // is read.
    CGUIActivityRewardData::shared()->InitiDailyActivityDefinitionDisplayList();
    // Level 40 lies within 30 to 99, so activity 3 joins with no count. Activities 1 and 2 stay
    // out, as their rewards are still picked up today.
    EXPECT_EQ("3:0,4:0,5:2,6:0", displayIds());
    // Level 120 is above the upper level 99 of all six activities.
    d.player("\"Level\":120");
    EXPECT_FALSE(CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
    EXPECT_EQ("", displayIds());
    // Without a player there is no level to compare, and the result must be an empty list and no
    // badge.
    d.noPlayer();
    EXPECT_FALSE(CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
    EXPECT_EQ("", displayIds());
}

// The replies build on each other: each one starts from the player and tables the earlier ones
// left, so their order matters. The 17400 gold of the second group is still the expected value at
// the end.
TEST_F(ActivityTest, TheClaimReplyAppliesOnlyWhatItCarries)
{
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    ASSERT_NE(nullptr, pPlayer);
    // Kept to compare later, as a reply that doesn't name the world map must not reset it.
    const int nWorldMap = pPlayer->m_nGeneralTNWorldMapID;
    EXPECT_EQ(1, parse(R"({"code":1,"errMsg":""})"));
    // An empty array in place of the info object is still a success, and it changes nothing.
    EXPECT_EQ(1, parse(R"({"code":1,"info":[]})"));
    EXPECT_EQ(15400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);

    // Gold alone: level, stamina and world maps stay as they were.
    EXPECT_EQ(1, parse(R"({"code":1,"info":{"TNUser":{"GameCurrency":17400}}})"));
    // The pointer is fetched again after the reply, so that the checks read the player object in
    // use now and not one taken before.
    pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    EXPECT_EQ(17400, pPlayer->m_nGameCurrency);
    EXPECT_EQ(85, pPlayer->m_nAntsCurrency);
    EXPECT_EQ(20, pPlayer->m_nLevel);
    EXPECT_EQ(42, pPlayer->m_nPhysicalPower);
    EXPECT_EQ(nWorldMap, pPlayer->m_nGeneralTNWorldMapID);
    EXPECT_EQ(0, CGUIActivityRewardData::shared()->getLevelUpgradeFlag());

    // Sections come here both as arrays and as single objects, and both forms have to be read. Of
    // the two skill cards just k1, written with the prefixed member names, is kept, and the
    // equipment without a TNUserEquipmentID is left out.
    EXPECT_EQ(1, parse(R"({"code":1,"info":{)"
                       R"("TNUserSkillCards":[{"strTNUserSkillCardsID":"k1","nSkillDefinitionID":501,"Amount":2},)"
                       R"({"TNUserSkillCardsID":"k2","SkillDefinitionID":502}],)"
                       R"("TNUserEquipment":[{"GoodsID":5002},{"TNUserEquipmentID":"e1","GoodsID":5001}],)"
                       R"("TNDailyRewardRec":)" + record(1, 3, "2026-01-15 09:00:00", "2026-01-15 10:00:00") + ","
                       R"("TNAchievementRec":{"TNAchievementRecID":"a1","AchievementType":3,"PickupStage":1,"AchievementStage":2},)"
                       R"("TNUser":{"Level":21,"PhysicalPower":50,"LevelUpgradeFlag":1}}})"));
    EXPECT_EQ("k1", userColumn(TblUserData_TNUserSkillCards, "TNUserSkillCardsID"));
    EXPECT_EQ("501", userColumn(TblUserData_TNUserSkillCards, "SkillDefinitionID"));
    EXPECT_EQ("e1", userColumn(TblUserData_TNUserEquipment, "TNUserEquipmentID"));
    // The fixture stored r1 with an empty pickup time; the reply's record has the same key and
    // brings the time of the claim.
    EXPECT_EQ("2026-01-15 10:00:00",
              userColumn(TblUserData_TNDailyRewardRec, "PickupTime", "TNDailyRewardRecID='r1'"));
    EXPECT_EQ("a1", userColumn(TblUserData_TNAchievementRec, "TNAchievementRecID"));
    EXPECT_EQ(21, CUserInfo::shared()->m_pUserInfo->m_nLevel);
    EXPECT_EQ(50, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
    // This reply's TNUser has no GameCurrency, so the gold from the earlier reply stays.
    EXPECT_EQ(17400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ(1, CGUIActivityRewardData::shared()->getLevelUpgradeFlag());

    // From here on the replies are refused, and two of them carry 1 gold to show that a refusal
    // applies nothing. The last check of the test still finds 17400.
    EXPECT_EQ(0, parse(R"({"code":0,"info":{"TNUser":{"GameCurrency":1}}})"));
    EXPECT_EQ(1, d.logLines("Error UIWindow!!!"));
    EXPECT_EQ(0, parse(R"({"code":7,"errMsg":"too late","info":{"TNUser":{"GameCurrency":1}}})"));
    EXPECT_EQ("too late", CGUIActivityRewardData::shared()->getErrMsg());
    EXPECT_EQ(0, parse(""));
    // A reply that ends too early is a failure with result 0, as is the empty text before it.
    EXPECT_EQ(0, parse("{"));
    // The code has to be an integer; 1.5 is not cut down to the success code 1.
    EXPECT_EQ(0, parse(R"({"code":1.5})"));
    EXPECT_EQ(17400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
}

// Follows one claim from the row to the closed reward window: the button sends the request, the
// reply empties the row's claim and rebuilds the list, then the reward window opens with the
// claimed activity's id.
TEST_F(ActivityTest, RowsShowTheirProgressAndClaimingRebuildsTheListAndShowsTheReward)
{
    d.serverFixture("gainDailyActivityReward", R"({"code":1,"errMsg":"","info":{"Now":"2026-01-15 10:00:00"}})");
    // The main scene is fetched before the claim, since the events sent to it are checked
    // afterwards.
    d.fetch(E_UIWND_MainScene_V2);
    auto* w = d.push<CGuiEverydayActivity>(E_UIWND_EverydayActivity);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(4, rows(w, kList));
    EXPECT_FALSE(d.shown(w, "Custom_Task_Finished"));
    // Expected rows in list order, for the activities 1, 4, 5 and 6. Just the first has reached
    // its goal, so it has the other background, the get label and the tick; the rest offer to go
    // where the activity is done.
    const struct
    {
        const char *bg, *progress, *label, *word;
        bool complete;
    } expected[] = {{"every_activity_BG01.png", "3/3", "Get.png", "DailyTaskTake", true},
                    {"every_activity_BG00.png", "0/1", "go.png", "DailyTaskGo", false},
                    {"every_activity_BG00.png", "2/5", "go.png", "DailyTaskGo", false},
                    {"every_activity_BG00.png", "0/1", "go.png", "DailyTaskGo", false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].bg, rowImage(w, kList, i, "Textrue_Activity_Item_BG"));
        EXPECT_EQ(expected[i].progress, rowText(w, kList, i, "Text_F/ALL"));
        EXPECT_EQ(expected[i].label, rowImage(w, kList, i, "Textrue_Get_Or_Go"));
        EXPECT_EQ(expected[i].word, rowText(w, kList, i, "Button_Get_Or_Go_Label"));
        EXPECT_EQ(expected[i].complete, rowShown(w, kList, i, "Textrue_Complete"));
        EXPECT_EQ("Reward", rowText(w, kList, i, "Text_Reward"));
    }
    EXPECT_EQ("Task 1", rowText(w, kList, 0, "Text_Activity_Name"));
    EXPECT_EQ("Do task 1", rowText(w, kList, 0, "Text_Activity_Des"));
    // The number in the text is activity 1's reward: 1 * 10 exp here and 1 * 100 gold in the next
    // line.
    EXPECT_EQ("GoodsNum(10)", rowText(w, kList, 0, "Text_EXP_Num"));
    EXPECT_EQ("GoodsNum(100)", rowText(w, kList, 0, "Text_Goods_Num"));

    pressRow(w, kList, 0, "Button_Get_Or_Go");
    // Pressing the button alone doesn't bring the reply; pump has to run before the results can be
    // checked, and the steps after it let the windows settle.
    ASSERT_TRUE(d.pump());
    d.step(2);
    const auto log = d.requests();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("gainDailyActivityReward", log[0].method);
    // The request names the activity by its type. For this activity id and type are both 1.
    EXPECT_EQ("{\"TNUserID\":\"10001\",\"ActivityType\":1}", log[0].paramText);
    EXPECT_EQ(1, CGUIActivityRewardData::shared()->getCurrentItem());
    EXPECT_EQ((std::vector<int>{6}), d.eventsTo(E_UIWND_MainScene_V2));
    // Activity 1 has left the list, so the former second row, activity 4 with "0/1", is now row 0.
    ASSERT_EQ(3, rows(w, kList));
    EXPECT_EQ("0/1", rowText(w, kList, 0, "Text_F/ALL"));
    // held gives the general window, so the cast also proves that the window under this id is the
    // reward window; a different class would give null and stop the test.
    auto* pReward = dynamic_cast<CGuiActivityBonusGetSure*>(d.held(E_UIWND_ActivityBonusGetSure));
    ASSERT_NE(nullptr, pReward);
    EXPECT_TRUE(d.isOpen(E_UIWND_ActivityBonusGetSure));
    // The argument is the id of the claimed activity, from which the window finds the title and
    // amounts checked below.
    EXPECT_EQ("1", args(d.openedWith(E_UIWND_ActivityBonusGetSure).back()));
    EXPECT_TRUE(d.shown(pReward, "Custom_Activity"));
    EXPECT_FALSE(d.shown(pReward, "Custom_Register"));
    EXPECT_EQ("Task 1", d.text(pReward, "Text_Reward_Title"));
    EXPECT_EQ("GoodsNum(100)", d.text(pReward, "Text_Good_Num"));
    EXPECT_EQ("GoodsNum(10)", d.text(pReward, "Text_Item_EXP_Num"));
    d.fire(pReward, "Button_Back");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_ActivityBonusGetSure));
    // No level rise came with this claim, so closing the reward must not open the level-up window.
    EXPECT_FALSE(d.isOpen(E_UIWND_UserLevelUp));
    EXPECT_FALSE(CGUIActivityRewardData::judgeTodayActivityHaveNewReward());
}

TEST_F(ActivityTest, TheLastClaimShowsTheFinishedGroupAndALevelUpShowsOnceOnClosingTheReward)
{
    // With a single activity its claim empties the list, which is what brings up the finished
    // group.
    d.definitions("DailyActivityDefinition", "[" + activity(1, 1, 3, 1, 99) + "]");
    // The level rise is added to the server's reply: level 21 for the level 20 player, and the
    // flag that asks for the level-up window.
    d.serverFixture("gainDailyActivityReward",
                    R"({"code":1,"errMsg":"","info":{"Now":"2026-01-15 10:00:00","TNUser":{"Level":21,"LevelUpgradeFlag":1}}})");
    auto* w = d.push<CGuiEverydayActivity>(E_UIWND_EverydayActivity);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(1, rows(w, kList));
    pressRow(w, kList, 0, "Button_Get_Or_Go");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(0, rows(w, kList));
    EXPECT_TRUE(d.shown(w, "Custom_Task_Finished"));
    EXPECT_EQ(21, CUserInfo::shared()->m_pUserInfo->m_nLevel);
    // The level-up window waits until the reward window is closed, so it is checked after this
    // button.
    d.fire(d.held(E_UIWND_ActivityBonusGetSure), "Button_Back");
    d.step(2);
    EXPECT_EQ(1, d.logLines("Button_Confirm"));
    EXPECT_EQ(1u, d.openedWith(E_UIWND_UserLevelUp).size());
    // Showing the window clears the flag, so closing a later reward doesn't show the same rise
    // again.
    EXPECT_EQ(0, CGUIActivityRewardData::shared()->getLevelUpgradeFlag());
    d.manager()->popUIWnd(E_UIWND_UserLevelUp);
    d.step(2);

    // A refused claim opens nothing; a row index outside the list does nothing.
    d.serverFixture("gainDailyActivityReward", R"({"code":3,"info":{},"errMsg":"今天已经领取过了"})");
    // The same record without a pickup time makes activity 1 claimable again, and the window is
    // filled anew to get its row back.
    d.userRecords("{\"TNDailyRewardRec\":[" + record(1, 3, "2026-01-15 09:00:00") + "]}");
    w->onInitEverydayActivity();
    ASSERT_EQ(1, rows(w, kList));
    pressRow(w, kList, 0, "Button_Get_Or_Go");
    ASSERT_TRUE(d.pump());
    d.step(2);
    // After a refusal the row stays, so the player can try again.
    EXPECT_EQ(1, rows(w, kList));
    EXPECT_EQ(E_UIWND_EverydayActivity, d.manager()->getTopUIWndId());
    // openedWith counts over the whole test: the 1 is from the accepted claim above.
    EXPECT_EQ(1u, d.openedWith(E_UIWND_ActivityBonusGetSure).size());
    // The handler is called on an item of its own, as no row exists that could send the indexes 5
    // and -1; the list has just one row, index 0.
    CGuiEverydayActivityItem item(w);
    item.onBtnClick_Button_EverydayActivity_Item_GoOrGet(5);
    item.onBtnClick_Button_EverydayActivity_Item_GoOrGet(-1);
    ASSERT_TRUE(d.pump());
    // The accepted and the refused claim make 2; the two indexes outside the list sent nothing.
    EXPECT_EQ(2, requestsOf("gainDailyActivityReward"));
    EXPECT_EQ(E_UIWND_EverydayActivity, d.manager()->getTopUIWndId());
}

TEST_F(ActivityTest, APendingRowGoesWhereItsActivityIsDone)
{
    auto* w = d.push<CGuiEverydayActivity>(E_UIWND_EverydayActivity);
    ASSERT_NE(nullptr, w);
    // The instance window for type 1 expects this map id as its second argument, so it is read
    // from the player and not written as a number.
    const int nGeneral = CUserInfo::shared()->m_pUserInfo->m_nGeneralTNWorldMapID;
    const struct
    {
        int type;
        E_UIWindowId opens;
        std::string args;
    } cases[] = {
        {1, E_UIWND_Instance, "1," + std::to_string(nGeneral)},
        {12, E_UIWND_Instance, "3,1"},
        {13, E_UIWND_Instance, "4,1"},
        {4, E_UIWND_HeroCollege, ""},
        {5, E_UIWND_Register, ""},
        {6, E_UIWND_BuyGold, ""},
        {10, E_UIWND_Store, ""},
        {11, E_UIWND_Friends, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The instance window is opened by three of the cases, so each case compares with the
        // number of openings before it and looks at the last one.
        const std::size_t nBefore = d.openedWith(c.opens).size();
        CGuiEverydayActivityItem::gotoCorrespondingModuleAccordingCurrendType(w, c.type);
        d.pump();
        ASSERT_EQ(nBefore + 1, d.openedWith(c.opens).size());
        EXPECT_EQ(c.args, args(d.openedWith(c.opens).back()));
        // Closing the target puts the activity window back on top, from where the next case
        // starts.
        d.manager()->popUIWnd(c.opens);
        d.step(2);
    }
    // A type with no target leaves the activity window on top.
    CGuiEverydayActivityItem::gotoCorrespondingModuleAccordingCurrendType(w, 99);
    d.step(2);
    EXPECT_EQ(E_UIWND_EverydayActivity, d.manager()->getTopUIWndId());

    // The lottery: its information first, the entry window only when that succeeded.
    d.serverFixture("getUserLotteryInfo", R"({"code":5,"info":{},"errMsg":"closed"})");
    CGuiEverydayActivityItem::gotoCorrespondingModuleAccordingCurrendType(w, 3);
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1, requestsOf("getUserLotteryInfo"));
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryEntry));
}

TEST_F(ActivityTest, TheLotteryRowOpensTheEntryOnlyAfterItsInformationArrived)
{
    auto* w = d.push<CGuiEverydayActivity>(E_UIWND_EverydayActivity);
    ASSERT_NE(nullptr, w);
    CGuiEverydayActivityItem::gotoCorrespondingModuleAccordingCurrendType(w, 3);
    // Checked before pump, while the request has no answer yet: the entry must not open on the tap
    // itself.
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryEntry));
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1, requestsOf("getUserLotteryInfo"));
    EXPECT_TRUE(d.isOpen(E_UIWND_LotteryEntry));
}

TEST_F(ActivityTest, TheRewardWindowNeedsOneKnownActivityAndDoublesSignInRewardsByVipLevel)
{
    // Fetched without being pushed, so that the mode can be set before the window's first opening.
    auto* w = d.fetch<CGuiActivityBonusGetSure>(E_UIWND_ActivityBonusGetSure);
    ASSERT_NE(nullptr, w);
    w->setBonus_Type(7);
    // 7 is neither of the two modes used in this test, and the window is expected to be in the
    // sign-in mode after it.
    EXPECT_EQ(E_BonusType_Register, w->getBonus_Type());
    w->setBonus_Type(E_BonusType_Activity);
    // The refused arguments come first, while the title is still empty: two ids, then no list,
    // then an id without an activity. After "Task 5" an empty title could no longer show that
    // nothing was filled in.
    d.push(E_UIWND_ActivityBonusGetSure, {1, 2});
    EXPECT_EQ("", d.text(w, "Text_Reward_Title"));
    EXPECT_TRUE(d.shown(w, "Custom_Activity"));
    w->onInit(nullptr);
    EXPECT_EQ("", d.text(w, "Text_Reward_Title"));
    cc_params unknown;
    unknown.push_back(42);
    w->onInit(&unknown);
    EXPECT_EQ("", d.text(w, "Text_Reward_Title"));
    cc_params known;
    known.push_back(5);
    w->onInit(&known);
    EXPECT_EQ("Task 5", d.text(w, "Text_Reward_Title"));

    // Sign-in mode: the selected day's amount, doubled from the row's VIP level on, never at 255.
    const struct
    {
        int vipDouble, vipLevel;
        const char* shown;
    } cases[] = {{3, 2, "X20"}, {3, 3, "X40"}, {3, 9, "X40"}, {255, 15, "X20"}, {0, 0, "X40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.vipDouble) + " at VIP " + std::to_string(c.vipLevel));
        // The first row has amount 5, so reading the wrong day would show "X5" and not pass for a
        // missing doubling.
        d.definitions("LoginBonusDefinition",
                      R"([{"LoginMonth":1,"LoginDay":1,"GoodsType":6,"GoodsID":0,"Amount":5,"GoodsStar":0,"GoodsLevel":0,"VIPDouble":255},)"
                      R"({"LoginMonth":1,"LoginDay":2,"GoodsType":7,"GoodsID":0,"Amount":20,"GoodsStar":0,"GoodsLevel":0,"VIPDouble":)" +
                          std::to_string(c.vipDouble) + "}]");
        d.player("\"Level\":20,\"VIPLevel\":" + std::to_string(c.vipLevel));
        // The selected day counts from 0, so 1 means the second row, LoginDay 2.
        CGUIRegisterData::shared()->m_nSelectedDay = 1;
        w->setBonus_Type(E_BonusType_Register);
        // In the sign-in mode the reward comes from the selected day, so the window needs no
        // arguments here.
        w->onInit(nullptr);
        EXPECT_TRUE(d.shown(w, "Custom_Register"));
        EXPECT_FALSE(d.shown(w, "Custom_Activity"));
        EXPECT_EQ(c.shown, d.text(w, "Text_Register_Num"));
    }
}

// A row prints today's count over its goal as they stand, also past the goal (a hero raised
// three times for a task of one reads "3/1").
TEST_F(DailyTest, ARowsProgressIsTodaysCountOverItsGoal)
{
    // Built on the plain fixture, so these two activities and their records are the whole list.
    // Both have a count of 3, against the goals 1 and 4.
    d.definitions("DailyActivityDefinition", "[" + activity(1, 1, 1, 1, 99) + "," + activity(2, 2, 4, 1, 99) + "]");
    d.userRecords("{\"TNDailyRewardRec\":[" + record(1, 3, "2026-01-15 09:00:00") + "," +
                  record(2, 3, "2026-01-15 09:00:00") + "]}");
    d.fetch(E_UIWND_MainScene_V2);
    auto* w = d.push<CGuiEverydayActivity>(E_UIWND_EverydayActivity);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(2, rows(w, kList));
    // Past its goal the activity counts as finished and comes first; the 3 is not cut down to the
    // goal of 1.
    EXPECT_EQ("3/1", rowText(w, kList, 0, "Text_F/ALL"));
    EXPECT_EQ("3/4", rowText(w, kList, 1, "Text_F/ALL"));
}
