// The battle-lost window (41) and the surrender prompt (44).

#include <gtest/gtest.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Game/GuiGameSurrender.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "result_window_test.h"

using namespace resultwindow;
using windowkit::WindowDriver;

namespace {

class LostWindow : public ResultWindowTest
{
protected:
    // Pushed as the battle states push it: no parameters, then fetched.
    CGuiSettleAccountFailed* open()
    {
        d().push(E_UIWND_SettleAccountsFail);
        return d().fetch<CGuiSettleAccountFailed>(E_UIWND_SettleAccountsFail);
    }
    static E_GameStateType state() { return CGameStateManager::shared()->getCurrentGameStateType(); }
};

}  // namespace

// A lost dungeon stage: the record says lost and keeps the awards it was written with, the
// instance and hub windows refresh in order and the single pending record is synced.
TEST_F(LostWindow, ALostStageMarksItsRecordAndSyncs)
{
    enterStage("90101", {award(2, 1, 3), award(4, 16, 1)});
    watchWindows({E_UIWND_Instance, E_UIWND_InstanceStage, E_UIWND_MainScene_V2, E_UIWND_Instance_ActIns});
    CGuiSettleAccountFailed* pWindow = open();
    ASSERT_TRUE(pWindow);
    pWindow->setParamNeeded_Instance(1, 1, kScene, 1);
    d().step(1);
    // The hub answers its event 1 by refreshing the instance map's stamina (event 0 to 24).
    EXPECT_EQ((std::vector<std::string>{"24:3", "26:0", "17:1", "24:0"}), events());

    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(latestInstanceRecord(record));
    EXPECT_EQ(0, record.Winer);
    EXPECT_EQ(0, record.ObtainGolden);
    EXPECT_EQ(0, record.StarsObtained);
    ASSERT_EQ(2u, record.AwardData.size()) << "a lost battle leaves the award list as written";
    EXPECT_EQ("A2-1", record.AwardData[0].TNInstanceAwardID);
    EXPECT_EQ(50, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower) << "no further stamina";
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests());
}

// A lost activity writes the activity record and refreshes only window 25.
TEST_F(LostWindow, ALostActivityRefreshesOnlyTheActivityWindow)
{
    enterActivity({award(4, 16, 2, 5)});
    watchWindows({E_UIWND_Instance, E_UIWND_InstanceStage, E_UIWND_MainScene_V2, E_UIWND_Instance_ActIns});
    CGuiSettleAccountFailed* pWindow = open();
    pWindow->setParamNeeded_ActIns(3, 3);
    d().step(1);
    EXPECT_EQ((std::vector<std::string>{"25:0"}), events());
    EXPECT_EQ(0, d().logLines("record was not completed")) << "the record was written";
    // A lost activity is not synced: the sync try deletes its record at once.
    EXPECT_TRUE(pool()->getSetFileIDs(true).empty());
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(0, syncRequests());

    // Without a pending record the write fails and says so; the window still refreshes.
    open()->setParamNeeded_ActIns(3, 3);
    d().step(1);
    EXPECT_EQ(1, d().logLines("CGuiSettleAccountFailed::setParamNeeded_ActIns: the activity battle record was not"));
    EXPECT_EQ((std::vector<std::string>{"25:0", "25:0"}), events());
}

// The lost-stage guide (trigger 5 with the numeric stage id) is tried only for a zombie-defence
// stage of instance type 1, and never while a guide runs.
TEST_F(LostWindow, TheLostStageGuide)
{
    const struct
    {
        int type, kind, stage;
        bool running;
        bool tried;
    } rows[] = {
        {1, 3, 2, false, true}, {1, 1, 1, false, false}, {2, 3, 2, false, false},
        {1, 3, 2, true, false}, {1, 3, 9, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << " kind " << r.kind << " stage " << r.stage
                                        << (r.running ? " with a guide running" : ""));
        CGuideHelper::purgeShared();
        CGuideHelper* pGuide = CGuideHelper::shared();
        d().definitions("UserGuideDefinition", R"([
          {"UserGuideDefinitionID":1,"Type":4,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0},
          {"UserGuideDefinitionID":2,"Type":5,"TriggerType":5,"TriggerPoint":90102,"FinishRequired":0}])");
        d().definitions("UserGuideStepDefinition", R"([
          {"UserGuideStepDefinitionID":1,"Type":4,"TaskType":1,"OperationType":1},
          {"UserGuideStepDefinitionID":2,"Type":5,"TaskType":1,"OperationType":1}])");
        if (r.running) {
            ASSERT_EQ(1, pGuide->tryTriggerGuide(1, -1));
            pGuide->enterGuide();
        }
        enterStage("90102");
        CGuiSettleAccountFailed* pWindow = open();
        ASSERT_TRUE(pWindow);
        pWindow->setParamNeeded_Instance(r.type, r.kind, kScene, r.stage);
        const SC_UserGuideDefinition* pChosen = pGuide->getCurGuide();
        if (r.tried) {
            ASSERT_NE(nullptr, pChosen);
            EXPECT_EQ(2, pChosen->UserGuideDefinitionID) << "the lost stage's guide is chosen";
            EXPECT_TRUE(pGuide->isGuideRunning()) << "the guide is entered";
        } else {
            EXPECT_EQ(r.running ? 1 : -1, pChosen ? pChosen->UserGuideDefinitionID : -1);
            EXPECT_EQ(r.running, pGuide->isGuideRunning());
        }
        pGuide->exitGuide();
        d().fire(pWindow, "Button_Forward");
        ASSERT_TRUE(d().pump());
    }
    CGuideHelper::purgeShared();
}

// Every button closes the stage window and window 41 and returns to the run state; the
// shortcuts open their windows and only the forward button tries a sync (moment 2).
TEST_F(LostWindow, EveryButtonLeavesForTheRunState)
{
    const struct
    {
        const char* button;
        int opens;  // a stand-in window opened, or -1
    } rows[] = {
        {"Button_HeroSchool", E_UIWND_HeroCollege},
        {"Button_UpgradeSkill", E_UIWND_HeroCollege},
        {"Button_StrengthEquip", E_UIWND_TeamEquipment},
        {"Button_Forward", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        CGameStateManager::shared()->changeToGameState(eGameState_Fight);
        d().manager()->clearAllUIWnd();
        d().step(1);
        ns_StandIn::resetStandInRecords();
        d().push(E_UIWND_InstanceStage);
        // Two pending records: moment 1 leaves them, moment 2 sends them.
        enterStage("90101");
        enterStage("90101");
        const int nBefore = syncRequests();
        const int nClicks = d().effects("sfxBtnCommon01");
        CGuiSettleAccountFailed* pWindow = open();
        pWindow->setParamNeeded_Instance(1, 1, kScene, 1);
        ASSERT_TRUE(d().pump());
        EXPECT_EQ(nBefore, syncRequests());
        d().tap(pWindow, r.button);
        EXPECT_EQ(eGameState_Run, state());
        ASSERT_TRUE(d().pump());
        EXPECT_FALSE(d().isOpen(E_UIWND_SettleAccountsFail));
        EXPECT_FALSE(d().isOpen(E_UIWND_InstanceStage));
        EXPECT_EQ(nClicks + 1, d().effects("sfxBtnCommon01"));
        if (r.opens != -1) {
            EXPECT_TRUE(d().isOpen((E_UIWindowId)r.opens));
            EXPECT_EQ(nBefore, syncRequests());
        } else {
            EXPECT_EQ(nBefore + 1, syncRequests()) << "both pending records go at moment 2";
        }
        // Leave the folder empty for the next row.
        for (const std::string& id : pool()->getSetFileIDs(false)) pool()->removeRecord(id.c_str());
    }
}

// The lottery shortcut asks for the lottery information and opens the lottery entry once it
// arrives, when window 41 is long gone, also when the reply comes late; a reply that does not
// parse opens nothing.
TEST_F(LostWindow, TheLotteryShortcut)
{
    const struct
    {
        const char* name;
        const char* variant;  // a server fixture variant, or null
        const char* mode;     // a server switch on the request, or null
        bool opens;
    } rows[] = {
        {"at once", nullptr, nullptr, true},
        {"late", nullptr, "delay", true},
        {"code as text", "lottery-unparsable", nullptr, false},
        {"not JSON", nullptr, "garbage", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        d().manager()->clearAllUIWnd();
        d().step(1);
        if (r.variant) useServerVariant(r.variant, "getUserLotteryInfo");
        if (r.mode) gameserver::GameServer::shared().setSwitch("getUserLotteryInfo", r.mode, 1, 400);
        const size_t nSent = d().methods().size();
        d().push(E_UIWND_InstanceStage);
        CGuiSettleAccountFailed* pWindow = open();
        d().tap(pWindow, "Button_Lottery");
        d().step(1);
        EXPECT_FALSE(d().isOpen(E_UIWND_SettleAccountsFail));
        EXPECT_EQ(nullptr, d().held(E_UIWND_SettleAccountsFail)) << "window 41 is destroyed";
        EXPECT_FALSE(d().isOpen(E_UIWND_InstanceStage));
        ASSERT_TRUE(d().pump());
        const std::vector<std::string> methods = d().methods();
        ASSERT_EQ(nSent + 1, methods.size());
        EXPECT_EQ("getUserLotteryInfo", methods.back());
        EXPECT_EQ(r.opens, d().isOpen(E_UIWND_LotteryEntry));
        EXPECT_EQ(eGameState_Run, state());
        gameserver::GameServer::shared().clearSwitches();
        if (r.variant) d().serverFixture("getUserLotteryInfo", "{\"code\": 1, \"errMsg\": \"\", \"info\": {}}");
    }
}

// Without an entry call the window writes nothing and its forward button syncs nothing.
TEST_F(LostWindow, WithoutAnEntryNothingIsWritten)
{
    enterStage("90101");
    CGuiSettleAccountFailed* pWindow = open();
    d().fire(pWindow, "Button_Forward");
    ASSERT_TRUE(d().pump());
    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(latestInstanceRecord(record));
    EXPECT_EQ(2, record.Winer);
    EXPECT_EQ(0, syncRequests());
}

namespace {

class SurrenderPrompt : public ResultWindowTest
{
protected:
    CGuiGameSurrender* open(std::initializer_list<int> values)
    {
        return d().push<CGuiGameSurrender>(E_UIWND_GameSurrender, values);
    }
};

}  // namespace

// The prompt shows the stamina paid to enter the stage, captioned as spent (surrendering gives
// none back); any list but four ints, an unknown stage or an activity's -1 shows 0.
TEST_F(SurrenderPrompt, ShowsTheEntryStamina)
{
    const struct
    {
        std::vector<int> params;
        const char* stamina;
        int type, kind;
    } rows[] = {
        {{1, 1, kScene, 1}, "2", 1, 1},
        {{2, 3, kScene, 2}, "0", 2, 3},
        {{1, 3, kScene, 3}, "3", 1, 3},
        {{1, 3, kScene, 7}, "0", 1, 3},
        {{3, 3, -1, -1}, "0", 3, 3},
        {{1, 3, kScene}, "0", -1, -1},
        {{1, 3, kScene, 1, 0}, "0", -1, -1},
        {{}, "0", -1, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.params.size() << " parameters");
        cc_params params;
        for (int v : r.params) params.push_back(v);
        CUIWindow* pOpened = d().pushWindow(E_UIWND_GameSurrender, params, !r.params.empty());
        auto* pWindow = dynamic_cast<CGuiGameSurrender*>(pOpened);
        ASSERT_TRUE(pWindow);
        EXPECT_EQ(r.stamina, WindowDriver::text(pWindow, "Text_Stamina"));
        EXPECT_EQ("消耗体力:", WindowDriver::text(pWindow, "Text_Stamina_Caption"))
            << "the figure is the stamina spent";
        EXPECT_EQ(r.type, pWindow->getInstanceType());
        EXPECT_EQ(r.kind, pWindow->getStageKind());
        d().fire(pWindow, "Button_Continue");
        d().step(1);
    }
}

// Surrendering returns to the run state and syncs only a single pending record (moment 0); the
// record stays as the battle's start wrote it. "Continue" only closes the prompt.
TEST_F(SurrenderPrompt, SurrenderOrContinue)
{
    for (int nPending : {1, 2}) {
        SCOPED_TRACE(testing::Message() << nPending << " pending");
        CGameStateManager::shared()->changeToGameState(eGameState_PlantZombie);
        for (int i = 0; i < nPending; ++i) enterStage("90102");
        const int nBefore = syncRequests();
        CGuiGameSurrender* pWindow = open({1, 3, kScene, 2});
        d().tap(pWindow, "Button_Surrender");
        EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
        ASSERT_TRUE(d().pump());
        EXPECT_FALSE(d().isOpen(E_UIWND_GameSurrender));
        EXPECT_EQ(nBefore + (nPending == 1 ? 1 : 0), syncRequests());
        if (nPending == 2) {
            SC_InstanceSync_FightRecord record;
            ASSERT_TRUE(latestInstanceRecord(record));
            EXPECT_EQ(2, record.Winer) << "no result is written";
        }
    }

    CGameStateManager::shared()->changeToGameState(eGameState_PlantZombie);
    const int nBefore = syncRequests();
    CGuiGameSurrender* pWindow = open({1, 3, kScene, 2});
    d().tap(pWindow, "Button_Continue");
    ASSERT_TRUE(d().pump());
    EXPECT_FALSE(d().isOpen(E_UIWND_GameSurrender));
    EXPECT_EQ(eGameState_PlantZombie, CGameStateManager::shared()->getCurrentGameStateType());
    EXPECT_EQ(nBefore, syncRequests());

    // An unknown kind surrenders without a sync.
    const int nAfter = syncRequests();
    pWindow = open({1, 3, kScene});
    d().tap(pWindow, "Button_Surrender");
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(nAfter, syncRequests());
}
