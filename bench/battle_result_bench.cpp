// The frames in which a won battle ends, as shares of the 16.7 ms frame budget. The opening
// frame: window 40 pushed cold (factory, page built from its layout, registration, player card),
// fetched and given its entry (texts, light and stars, seven award cards, hint), then the rest
// of that frame (updates, drawing recorded without pixels). The next frame settles the entry's accounts (the stage looked up, the
// pass counted into the user-data SQLite file, the battle record rewritten through deflate and
// RC4, the events, the sync try). The floor, measured alternately in the same loop, is the
// unavoidable part of both frames' work done directly: the same page built alone, the same record
// completion and the same pass count. Two records are pending, so the sync try counts them and
// posts nothing.
// Then the frames a player sees, drawn by the SDL software renderer at 1136x640, as shares of the
// budget beside their floor measured alternately: the SDL calls of a frame of the open window
// made directly with plain SDL. The first three frames after the entry (the page's first drawing,
// the big copies kept one per frame), their worst given; and a frame while the window stays open.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Config/DeviceConfig.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBConfig.h"
#include "cocos2d.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "frame_budget.h"
#include "kvdb_shell_maps.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/json/KVJsonEngine.h"
#include "package/BRPackageKeys.h"
#include "platform/KVResManager.h"
#include "sdl_floor.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const char* const kPlayer =
    "{\"info\":{\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\","
    "\"UserPhoto\":\"playerhead_1.png\",\"UserID\":10001,\"Level\":12,\"VIPLevel\":1,"
    "\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,\"AntsCurrency\":85,\"GameCurrency\":15400,"
    "\"SkillResetTimes\":0,\"MaxSkillResetTimes\":3,\"PhysicalPower\":50,\"TotalPhysicalPower\":72,"
    "\"PhyReEveryNeedTime\":360,\"PhyReRemainingTime\":\"\",\"FriendsTeamLastUsed\":\"\","
    "\"FriendsHeroUsage\":0,\"FriendsHeroLastUsed\":\"\",\"LastViewEmailTime\":\"\",\"AILevel\":1,"
    "\"MoveDuration\":4,\"LastSyncTime\":\"\",\"GeneralTNWorldMapID\":1,\"EssenceTNWorldMapID\":1,"
    "\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,\"LastLoginTime\":\"\",\"CreateTime\":\"\"}}";
const char* const kScene =
    "{\"attackBoss\":[{\"TNInstance\":{\"TNInstanceID\":\"90101\",\"TNInstanceSceneID\":901,\"InstanceNum\":1,"
    "\"InitialStamina\":2,\"StaminaNeeded\":6},\"TNInstanceAward\":[],\"TNAttackBoss\":{},\"TNBossTeamMember\":[]}],"
    "\"attackZQ\":[]}";

struct Shell : CCApplication
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The window manager over the build's resources, a signed-in player with storage in a temporary
// folder, and scene 901 in the instance pool.
class WonFrameBench
{
public:
    explicit WonFrameBench(testkit::Harness::Drawing drawing = testkit::Harness::kRecorded) : h(1, 1136, 640, drawing)
    {
        m_dir.useAsWritablePath();
        CDeviceConfig::resetCache();
        m_app.setResourceRootPath(TARNELS_RESOURCE_DIR);
        CKVResManager* pRes = CKVResManager::shared();
        pRes->setWorkingDirectory(true, TARNELS_RESOURCE_DIR);
        pRes->setResMode(false, "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                         "TexturePListConfig.txt");
        pRes->init();
        CocosDenshion::SimpleAudioEngine::sharedEngine()->setBackend(
            std::make_unique<CocosDenshion::CDRecordingAudioBackend>());
        CTableManager::shared()->init();
        CAudioManager::shared()->init();
        m_bReady = kvdbtest::initBasicAsShell() && kvdbtest::initUserAsShell("10001", "K3Y") &&
                   CUserInfo::shared()->setAccountInfo("10001", "K3Y") &&
                   CUserInfo::shared()->parseJsonData_UserInfo(kPlayer);
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kScene);
        m_bReady = m_bReady && pEngine && CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()) == 901;
        CCScene* pScene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(pScene);
        h.step(1);
        CUIWindowManager::shared()->init();
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(CUIWindowManager::shared(), -1023, false);
    }
    ~WonFrameBench()
    {
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(CUIWindowManager::shared());
        CUIWindowManager::purgeShared();
        CInstanceSyncData::purgeShared();
        CInstanceData::purgeShared();
        CUserData::purgeShared();
        CUserInfo::purgeShared();
        KelvoDB::CKVSqliteMgr::purgeShared();
        KelvoDB::CKVDBConfig::clearUserRelated();
        CAudioManager::purgeShared();
        CTablePool::purgeShared();
        CTableManager::purgeShared();
        CKVResManager::purgeShared();
        CDeviceConfig::resetCache();
    }

    // Two entered battles, the newest to be completed; the stamina back where it started.
    bool resetRecords()
    {
        CInstanceSyncData* pPool = CInstanceSyncData::shared();
        for (const std::string& id : pPool->getSetFileIDs(false)) pPool->removeRecord(id.c_str());
        CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower = 50;
        for (int i = 0; i < 2; ++i) {
            SC_InstanceSync_FightRecord record;
            record.TNInstanceID = "90101";
            record.HeroFlag = 0;
            record.Winer = 2;
            record.PlayTime = 1700000000;
            const std::string id = pPool->createNewFileID(false);
            if (!pPool->saveRecord_Instance(&record, id.c_str())) return false;
        }
        return true;
    }

    testkit::Harness h;
    bool m_bReady = false;

private:
    testkit::TempDir m_dir;
    Shell m_app;
};

std::vector<SC_InstanceSync_AwardData> sevenAwards()
{
    std::vector<SC_InstanceSync_AwardData> awards;
    const int types[7] = {2, 12, 3, 4, 18, 6, 4};
    for (int i = 0; i < 7; ++i) {
        SC_InstanceSync_AwardData a;
        a.InstanceType = 1;
        a.StageKind = 1;
        a.TNInstanceAwardID = "A90101-" + std::to_string(i + 1);
        a.GoodsType = types[i];
        a.GoodsID = i + 1;
        a.AwardAmount = i + 1;
        a.RandomNum = 100 * i;
        awards.push_back(a);
    }
    return awards;
}

void BM_WonBattleFrame(benchmark::State& state)
{
    WonFrameBench bench;
    if (!bench.m_bReady) {
        state.SkipWithError("the player, the storage or the scene did not set up");
        return;
    }
    CUIWindowManager* pManager = CUIWindowManager::shared();
    std::vector<SC_InstanceSync_AwardData> awards = sevenAwards();
    // One won frame first: the layout record is parsed once per process, the progress row is
    // inserted once; every measured frame then updates it, as a replayed stage does.
    bench.resetRecords();
    pManager->pushUIWnd(E_UIWND_SettleAccounts, nullptr);
    CGuiSettleAccount* pFirst = dynamic_cast<CGuiSettleAccount*>(pManager->FetchUIWnd(E_UIWND_SettleAccounts, false));
    if (!pFirst) {
        state.SkipWithError("window 40 did not open");
        return;
    }
    pFirst->setParamNeeded_Instance(120, 30, 3, 1, 1, 901, 1, awards);
    const std::string file = pFirst->getUIInterface()->getUIFilePath();
    pManager->popUIWnd(E_UIWND_SettleAccounts);
    bench.h.step(1);

    std::vector<double> won, next, floor;
    bool bOk = true;
    for (auto _ : state) {
        bOk = bench.resetRecords() && bOk;
        won.push_back(timeMs([&] {
            pManager->pushUIWnd(E_UIWND_SettleAccounts, nullptr);
            auto* pWindow = dynamic_cast<CGuiSettleAccount*>(pManager->FetchUIWnd(E_UIWND_SettleAccounts, true));
            if (pWindow) pWindow->setParamNeeded_Instance(120, 30, 3, 1, 1, 901, 1, awards);
            bench.h.step(1);
        }));
        next.push_back(timeMs([&] { bench.h.step(1); }));
        pManager->popUIWnd(E_UIWND_SettleAccounts);
        bench.h.step(1);

        bOk = bench.resetRecords() && bOk;
        floor.push_back(timeMs([&] {
            KelvoUI::CUIInterface* pPage = KelvoUI::CUIInterface::createUIInterface(file.c_str(), false);
            pManager->getUIRootLayer()->addChild(pPage);
            bOk = CInstanceSyncData::shared()->saveRecordAfterBattle_Instance(1, 120, 3, 4, awards) && bOk;
            bOk = CUserData::shared()->passAnInstance("90101", 3) == 1 && bOk;
            pPage->removeFromParent();
            pPage->release();
        }));
    }
    if (!bOk) state.SkipWithError("a record or progress write failed");
    if (!pManager->getUIWndStack().empty()) state.SkipWithError("window 40 did not close between frames");
    const double wonMs = medianMs(won), nextMs = medianMs(next), floorMs = medianMs(floor);
    state.counters["won_frame_budget_share"] = wonMs / kBudgetMs;
    state.counters["next_frame_budget_share"] = nextMs / kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / kBudgetMs;
    state.counters["both_frames_to_floor"] = floorMs > 0 ? (wonMs + nextMs) / floorMs : 0;
}

// The SDL calls of one frame of the open window, past its entry.
std::vector<CCSDLRenderer::SDLCall> traceOpenWindow(WonFrameBench& bench)
{
    CCSDLRenderer* pRenderer = CCSDLPlatform::shared()->renderer();
    std::vector<CCSDLRenderer::SDLCall> calls;
    pRenderer->setCallTrace(&calls);
    bench.h.step(1);
    pRenderer->setCallTrace(nullptr);
    return calls;
}

void BM_WonWindowFirstFrames(benchmark::State& state)
{
    WonFrameBench bench(testkit::Harness::kPixels);
    if (!bench.m_bReady) {
        state.SkipWithError("the player, the storage or the scene did not set up");
        return;
    }
    CUIWindowManager* pManager = CUIWindowManager::shared();
    std::vector<SC_InstanceSync_AwardData> awards = sevenAwards();
    auto open = [&] {
        pManager->pushUIWnd(E_UIWND_SettleAccounts, nullptr);
        auto* pWindow = dynamic_cast<CGuiSettleAccount*>(pManager->FetchUIWnd(E_UIWND_SettleAccounts, true));
        if (pWindow) pWindow->setParamNeeded_Instance(120, 30, 3, 1, 1, 901, 1, awards);
        return pWindow != nullptr;
    };
    // Once for the layout, the images and the progress row, as a player's first win loads them.
    if (!bench.resetRecords() || !open()) {
        state.SkipWithError("window 40 did not open");
        return;
    }
    bench.h.step(120);
    std::vector<CCSDLRenderer::SDLCall> calls = traceOpenWindow(bench);
    pManager->popUIWnd(E_UIWND_SettleAccounts);
    bench.h.step(2);
    SDL_Renderer* sdl = CCSDLPlatform::shared()->renderer()->sdlRenderer();
    std::vector<double> worst, first, floor;
    bool bOk = true;
    for (auto _ : state) {
        bOk = bench.resetRecords() && bOk;
        double frames[3] = {0, 0, 0};
        frames[0] = timeMs([&] {
            bOk = open() && bOk;
            bench.h.step(1);
        });
        frames[1] = timeMs([&] { bench.h.step(1); });
        frames[2] = timeMs([&] { bench.h.step(1); });
        first.push_back(frames[0]);
        worst.push_back(*std::max_element(frames, frames + 3));
        pManager->popUIWnd(E_UIWND_SettleAccounts);
        bench.h.step(2);
        floor.push_back(timeMs([&] { benchutil::drawFloor(sdl, calls); }));
    }
    if (!bOk) state.SkipWithError("window 40 did not open or a record was not reset");
    const double worstMs = medianMs(worst), firstMs = medianMs(first), floorMs = medianMs(floor);
    state.counters["worst_of_three_budget_share"] = worstMs / kBudgetMs;
    state.counters["first_frame_budget_share"] = firstMs / kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / kBudgetMs;
    state.counters["worst_vs_floor"] = floorMs > 0 ? worstMs / floorMs : 0;
}

void BM_WonWindowOpenFrame(benchmark::State& state)
{
    WonFrameBench bench(testkit::Harness::kPixels);
    if (!bench.m_bReady || !bench.resetRecords()) {
        state.SkipWithError("the player, the storage or the scene did not set up");
        return;
    }
    CUIWindowManager* pManager = CUIWindowManager::shared();
    pManager->pushUIWnd(E_UIWND_SettleAccounts, nullptr);
    auto* pWindow = dynamic_cast<CGuiSettleAccount*>(pManager->FetchUIWnd(E_UIWND_SettleAccounts, false));
    if (!pWindow) {
        state.SkipWithError("window 40 did not open");
        return;
    }
    std::vector<SC_InstanceSync_AwardData> awards = sevenAwards();
    pWindow->setParamNeeded_Instance(120, 30, 3, 1, 1, 901, 1, awards);
    // Past its entry: the window as a player looks at it.
    bench.h.step(120);
    CCSDLRenderer* pRenderer = CCSDLPlatform::shared()->renderer();
    std::vector<CCSDLRenderer::SDLCall> calls = traceOpenWindow(bench);
    std::vector<double> ours, floor;
    for (auto _ : state) {
        ours.push_back(timeMs([&] { bench.h.step(1); }));
        floor.push_back(timeMs([&] { benchutil::drawFloor(pRenderer->sdlRenderer(), calls); }));
    }
    const double oursMs = medianMs(ours), floorMs = medianMs(floor);
    state.counters["frame_budget_share"] = oursMs / kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / kBudgetMs;
    state.counters["vs_floor"] = floorMs > 0 ? oursMs / floorMs : 0;
    state.counters["sdl_calls"] = (double)calls.size();
    pManager->popUIWnd(E_UIWND_SettleAccounts);
    bench.h.step(1);
}

}  // namespace

BENCHMARK(BM_WonBattleFrame)->Iterations(60);
BENCHMARK(BM_WonWindowFirstFrames)->Iterations(30)->Repetitions(3);
BENCHMARK(BM_WonWindowOpenFrame)->Iterations(120)->Repetitions(3);
BENCHMARK_MAIN();
