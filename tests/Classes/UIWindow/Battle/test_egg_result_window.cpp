// The egg result window (42).

#include <gtest/gtest.h>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "GameState/GameStateManager.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Battle/GuiEggResult.h"
#include "base_inc/KVDBConfig.h"
#include "modules/json/KVJsonEngine.h"
#include "result_window_test.h"
#include "spine/SkeletonAnimation.h"
#include "sqlite/KVSqliteMgr.h"

using namespace resultwindow;
using windowkit::WindowDriver;

namespace {

// Activity 11, one level per week: goal type 1 (gold, 300), 2 (water pearls, 20), 3 (fire
// bombs, 4) and 4 (a type the window has no row for); the goal award 50, 60, 70, 80.
const char* kLevels = R"({"attackGlodenCoin":[{"ActGlodenCoinDefinition":[
 {"ActDiffDefinitionID":11,"WhichWeek":1,"LimitType":1,"LimitAmount":12,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":1,"BeadType":0,"GoalAmount":300,"GoalAward":50,"Description":"x"},
 {"ActDiffDefinitionID":11,"WhichWeek":2,"LimitType":1,"LimitAmount":12,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":2,"BeadType":1,"GoalAmount":20,"GoalAward":60,"Description":"x"},
 {"ActDiffDefinitionID":11,"WhichWeek":3,"LimitType":1,"LimitAmount":12,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":3,"BeadType":2,"GoalAmount":4,"GoalAward":70,"Description":"x"},
 {"ActDiffDefinitionID":11,"WhichWeek":4,"LimitType":1,"LimitAmount":12,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":2,"BeadType":9,"GoalAmount":5,"GoalAward":80,"Description":"x"}]}]})";

// 2023-11-14 22:13:20 UTC, inside the double-drop holiday below.
const int64_t kClock = 1700000000;

class EggResultWindow : public ResultWindowTest
{
protected:
    EggResultWindow()
    {
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kLevels);
        EXPECT_TRUE(pEngine && CInstanceData::shared()->parseActInsToMap(pEngine, pEngine->getRootJson()));
        d().setClock(kClock);
    }
    CGuiEggResult* open()
    {
        d().push(E_UIWND_EggResult);
        return d().fetch<CGuiEggResult>(E_UIWND_EggResult);
    }
    void doubleDrop()
    {
        d().definitions("HolidayActDefinition",
                        R"([{"HolidayActDefinitionID":2,"HolidayStartingDate":"2023-11-14 00:00:00",)"
                        R"("HolidayEndDate":"2023-11-16 00:00:00","ActivityType":16}])");
    }
    // Today's plays of activity type 2 in the user's SQLite file; -1 without its row.
    static int eggPlaysStored()
    {
        KelvoDB::SC_JsonRecord rows;
        const std::string sql =
            "SELECT TotalTimes FROM " +
            KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TMP_TNActInstanceRecord) +
            " WHERE ActInstanceType = '2';";
        if (!KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, sql.c_str(),
                                                       KelvoDB::CKVSqliteMgr::callback_JsonRecord, &rows, nullptr)) {
            return -1;
        }
        return rows.vecRows.size() == 1 && rows.vecRows[0].size() == 1 ? std::stoi(rows.vecRows[0][0].strValue) : -1;
    }
    static std::string row(const char* szFormat, int n)
    {
        char name[64];
        snprintf(name, sizeof name, szFormat, n);
        return name;
    }
};

}  // namespace

// Win or loss by the objective, the rows of the goal type with their bead images, the reward
// texts of a win, the play counted, the round's stamina charged and window 25 told on a win only,
// and the record written either way: gold and award on a win, the round's gold on a loss. An
// instance sync in flight keeps the pool busy, so the record stays to be read.
TEST_F(EggResultWindow, TheOutcomeByTheObjective)
{
    d().player("\"PhysicalPower\":72");
    d().definitions("ActInstanceDefinition",
                    R"([{"ActInstanceDefinitionID":1,"ActInstanceType":2,"StaminaNeeded":10,"PlayTimes":3}])");
    const struct
    {
        int week, point, award;
        bool win;
        int row;           // 0: the rows are left as the layout has them (row 1 shown)
        const char* bead;  // null: no image set on the row
        int recorded;
    } cases[] = {
        {1, 300, 50, true, 1, nullptr, 120 + 50},  // exactly the goal
        {1, 299, 0, false, 1, nullptr, 120},
        {2, 20, 60, true, 2, "pearl_water.png", 120 + 60},
        {3, 3, 0, false, 3, "InsAct_Bead_fire.png", 120},
        {4, 5, 80, true, 2, nullptr, 120 + 80},  // a colour outside 1..6 sets no image
        {9, 999, 90, false, 0, nullptr, 120},    // no level for the week: lost, the award not kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "week " << c.week << ", point " << c.point);
        d().manager()->clearAllUIWnd();
        d().step(1);
        clearEvents();
        for (const std::string& id : pool()->getSetFileIDs(true)) pool()->removeRecord(id.c_str());
        ASSERT_TRUE(CUserData::shared()->clearTmpRecSCTNActInstanceRecord());
        enterStage("90101");
        pool()->trySynRecord(1, 1, eSyncMoment_RequireSync);
        ASSERT_TRUE(pool()->isBusy());
        enterActivity();
        watchWindows({E_UIWND_Instance_ActIns});
        CGuiEggResult* pWindow = open();
        ASSERT_TRUE(pWindow);
        const int nStamina = CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower;
        pWindow->setParamNeeded(11, c.week, c.point, 120, c.award);
        EXPECT_EQ(nStamina - (c.win ? 10 : 0), CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);

        EXPECT_EQ(c.win, WindowDriver::shown(pWindow, "Custom_Win_Container"));
        EXPECT_EQ(!c.win, WindowDriver::shown(pWindow, "Custom_Lose_Container"));
        EXPECT_EQ(c.win, WindowDriver::shown(pWindow, "Textrue_Egg_Win"));
        EXPECT_EQ(!c.win, WindowDriver::shown(pWindow, "Textrue_Egg_Lose"));
        EXPECT_EQ(c.win, pWindow->getWinAnimation() != nullptr);
        if (c.win) {
            EXPECT_EQ("120", WindowDriver::text(pWindow, "Text_Score_Reward_Num"));
            EXPECT_EQ(std::to_string(c.award), WindowDriver::text(pWindow, "Text_Goal_Reward_Num"));
            EXPECT_EQ(std::to_string(c.recorded), WindowDriver::text(pWindow, "Text_Total_Reward_Num"));
        }
        for (int i = 1; i <= 3; ++i) {
            const bool bShown = i == (c.row ? c.row : 1);
            EXPECT_EQ(bShown, WindowDriver::shown(pWindow, row("Custom_Goal_%d", i).c_str())) << "row " << i;
            EXPECT_EQ(bShown, WindowDriver::shown(pWindow, row("Custom_Result_%d", i).c_str())) << "row " << i;
        }
        if (c.row) {
            EXPECT_EQ(std::to_string(c.point), WindowDriver::text(pWindow, row("Text_Result_Amount_%d", c.row).c_str()));
        }
        for (int i = 2; i <= 3; ++i) {
            const std::string strBead = c.bead && i == c.row ? c.bead : "";
            EXPECT_EQ(strBead, WindowDriver::image(pWindow, row("Textrue_Goal_BeadType_%d", i).c_str())) << i;
            EXPECT_EQ(strBead, WindowDriver::image(pWindow, row("Textrue_Result_BeadType_%d", i).c_str())) << i;
        }
        SC_ActInsSync_FightRecord record;
        ASSERT_TRUE(latestActRecord(record));
        EXPECT_EQ(c.win ? 1 : 0, record.Winer);
        EXPECT_EQ(c.recorded, record.ObtainGolden);
        EXPECT_TRUE(record.AwardData.empty());
        EXPECT_EQ(c.win ? 1 : -1, eggPlaysStored());
        d().step(1);
        EXPECT_EQ(c.win ? std::vector<std::string>{"25:0"} : std::vector<std::string>{}, events());
        ASSERT_TRUE(d().pump());
    }
}

// A goal type 1 level shows its goal and the point on row 1 only.
TEST_F(EggResultWindow, GoalTypeOneShowsOnlyItsRow)
{
    enterActivity();
    CGuiEggResult* pWindow = open();
    pWindow->setParamNeeded(11, 1, 340, 90, 50);
    EXPECT_EQ("300", WindowDriver::text(pWindow, "Text_Goal_Amount_1"));
    EXPECT_EQ("340", WindowDriver::text(pWindow, "Text_Result_Amount_1"));
    EXPECT_TRUE(WindowDriver::shown(pWindow, "Custom_Goal_1"));
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Custom_Goal_2"));
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Custom_Goal_3"));
}

// Under the double-drop activity the record holds twice gold and award, and the three texts
// take the "Multiply" form with 2 (the numbers themselves stay).
TEST_F(EggResultWindow, DoubleDrop)
{
    doubleDrop();
    ASSERT_TRUE(CInstanceData::shared()->isInsActDropX2());
    enterStage("90101");
    pool()->trySynRecord(1, 1, eSyncMoment_RequireSync);
    enterActivity();
    CGuiEggResult* pWindow = open();
    pWindow->setParamNeeded(11, 1, 300, 120, 50);
    EXPECT_EQ("Multiply(120)(2)", WindowDriver::text(pWindow, "Text_Score_Reward_Num"));
    EXPECT_EQ("Multiply(50)(2)", WindowDriver::text(pWindow, "Text_Goal_Reward_Num"));
    EXPECT_EQ("Multiply(170)(2)", WindowDriver::text(pWindow, "Text_Total_Reward_Num"));
    SC_ActInsSync_FightRecord record;
    ASSERT_TRUE(latestActRecord(record));
    EXPECT_EQ(340, record.ObtainGolden);
    ASSERT_TRUE(d().pump());
}

// The sync after the round: a won record goes to the server at once; a lost one is dropped by
// the activity clean-up of the same try (kind 3, stage kind 2, after the battle), unsent.
TEST_F(EggResultWindow, TheSyncAfterTheRound)
{
    enterActivity();
    CGuiEggResult* pWindow = open();
    pWindow->setParamNeeded(11, 1, 300, 120, 50);
    EXPECT_EQ(3, pool()->getSyncKind());
    EXPECT_EQ(2, pool()->getBattleMode());
    EXPECT_EQ(eSyncMoment_AfterBattle, pool()->getSyncMoment());
    ASSERT_TRUE(d().pump());
    ASSERT_EQ(1, syncRequests());
    EXPECT_NE(std::string::npos, d().requests().back().paramText.find(R"("ObtainGolden":170,"StarsObtained":0,"Winer":1)"))
        << d().requests().back().paramText;
    EXPECT_TRUE(pool()->getSetFileIDs(true).empty());

    d().manager()->clearAllUIWnd();
    d().step(1);
    enterActivity();
    pWindow = open();
    pWindow->setParamNeeded(11, 1, 10, 120, 0);
    EXPECT_EQ(3, pool()->getSyncKind());
    EXPECT_EQ(2, pool()->getBattleMode());
    EXPECT_EQ(eSyncMoment_AfterBattle, pool()->getSyncMoment());
    EXPECT_TRUE(pool()->getSetFileIDs(true).empty());
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests());
}

// A refused single record shows "Text_Invalid"; forward tries the moment-2 sync (two won
// records pending start one batch), closes windows 42 and 37 and returns to the town.
TEST_F(EggResultWindow, RefusedRecordAndForward)
{
    useServerVariant("sync-refuse-single", "syncUserActInstancePassedAwardData");
    enterActivity();
    CGuiEggResult* pWindow = open();
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Text_Invalid"));
    pWindow->setParamNeeded(11, 1, 300, 120, 50);
    ASSERT_TRUE(d().pump());
    EXPECT_TRUE(WindowDriver::shown(pWindow, "Text_Invalid"));
    EXPECT_EQ(1, syncRequests());

    d().manager()->clearAllUIWnd();
    d().step(1);
    enterActivity();
    SC_ActInsSync_FightRecord won;
    ASSERT_TRUE(latestActRecord(won));
    won.Winer = 1;
    ASSERT_TRUE(pool()->saveRecord_ActIns(&won, pool()->getLastestFileID(true).c_str()));
    enterActivity();
    ASSERT_TRUE(d().push(E_UIWND_GameEgg));
    pWindow = open();
    pWindow->setParamNeeded(11, 1, 300, 120, 50);
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests()) << "two pending records wait for moment 2";
    d().tap(pWindow, "Button_Forward");
    EXPECT_EQ(eSyncMoment_LeaveResult, pool()->getSyncMoment());
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
    ASSERT_TRUE(d().pump());
    EXPECT_FALSE(d().isOpen(E_UIWND_EggResult));
    EXPECT_FALSE(d().isOpen(E_UIWND_GameEgg));
    EXPECT_EQ(2, syncRequests());
}

// Without an entered activity record the window still shows the outcome, and a log line names
// the family; the window destroyed with its win animation leaves nothing behind.
TEST_F(EggResultWindow, NoPendingRecord)
{
    CGuiEggResult* pWindow = open();
    pWindow->setParamNeeded(11, 1, 300, 120, 50);
    EXPECT_EQ(1, d().logLines("CGuiEggResult::setParamNeeded: the activity battle record was not completed"));
    EXPECT_TRUE(WindowDriver::shown(pWindow, "Custom_Win_Container"));
    EXPECT_EQ("170", WindowDriver::text(pWindow, "Text_Total_Reward_Num"));
    d().manager()->popUIWnd(E_UIWND_EggResult);
    d().step(2);
    EXPECT_EQ(nullptr, d().held(E_UIWND_EggResult));
}
