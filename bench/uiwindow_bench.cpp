// The window framework against the frame budget: opening the message box cold (factory, page
// built from its layout, onRegister, onInit) beside building the same page alone, opening the
// hub (window 17) with its page cold and warm in the page cache beside building its page alone,
// and one window manager update with ten open windows beside calling the same ten windows'
// updates directly.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Config/DeviceConfig.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "package/BRPackageKeys.h"
#include "platform/KVResManager.h"
#include "testkit/CCTestHarness.h"

// Each benchmark builds a WindowBench, which starts the shared managers in order and purges them
// again, so that one run does not inherit the windows of another. The opening benchmarks first
// open their window once to learn its layout file, then alternate between building that page alone
// and pushing the window through the manager. The update benchmark leaves its windows open and
// times two ways of updating them. Timings are gathered per iteration, and their medians are
// reported as counters.
USING_NS_CC;

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

// CCApplication leaves these methods pure virtual, so they need bodies before an application
// object can exist. Launching simply reports success, as the benchmarks do their own setup.
struct Shell : CCApplication
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The window manager on a running scene over the build's resources, sound recorded.
class WindowBench
{
public:
    // The order is deliberate: the resource manager gets its directory and mode before its init,
    // and resources, tables and sound are started before the window manager. The scheduler takes
    // over the manager's updates last, once it is initialised.
    WindowBench()
    {
        CDeviceConfig::resetCache();
        app.setResourceRootPath(TARNELS_RESOURCE_DIR);
        CKVResManager* pRes = CKVResManager::shared();
        pRes->setWorkingDirectory(true, TARNELS_RESOURCE_DIR);
        pRes->setResMode(false, "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                         "TexturePListConfig.txt");
        pRes->init();
        // Set before CAudioManager is initialised, so that the recording backend is already in
        // place when sound starts.
        CocosDenshion::SimpleAudioEngine::sharedEngine()->setBackend(
            std::make_unique<CocosDenshion::CDRecordingAudioBackend>());
        CTableManager::shared()->init();
        CAudioManager::shared()->init();
        CCScene* pScene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(pScene);
        // One frame turns the queued scene into the running one before the window manager is
        // initialised.
        h.step(1);
        CUIWindowManager::shared()->init();
        // Lower priorities run earlier in the scheduler, so at -1023 the manager is updated ahead
        // of ordinary nodes, which use priority 0. The last argument means it does not start
        // paused.
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(CUIWindowManager::shared(), -1023, false);
    }
    // The manager leaves the scheduler before it is purged, so no scheduler entry is left for it.
    // The rest goes roughly in reverse of the setup, with the resource manager after the sound and
    // tables. The harness and application are members, so they outlive this whole body.
    ~WindowBench()
    {
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(CUIWindowManager::shared());
        CUIWindowManager::purgeShared();
        CAudioManager::purgeShared();
        CTablePool::purgeShared();
        CTableManager::purgeShared();
        CKVResManager::purgeShared();
        CDeviceConfig::resetCache();
    }

    testkit::Harness h;
    Shell app;
};

// Each iteration times the bare page first, then the push of the whole window. Closing the window
// and running a frame stay outside both timings.
void BM_OpenMessageBoxCold(benchmark::State& state)
{
    WindowBench bench;
    CUIWindowManager* pManager = CUIWindowManager::shared();
    cc_params args;
    args.push_back(3);
    args.push_back("The connection was lost. Play on without the network?");
    // The layout record is parsed once for the process; "cold" is a window and page not yet made.
    pManager->pushUIWnd(E_UIWND_DialogConfirm, &args);
    // The path is read from the open window, so the bare page is built from the same layout the
    // window uses. It is copied into a string because the window is closed on the next line.
    const std::string file = pManager->FetchUIWnd(E_UIWND_DialogConfirm, false)->getUIInterface()->getUIFilePath();
    pManager->popUIWnd(E_UIWND_DialogConfirm);
    bench.h.step(1);

    std::vector<double> pageOnly, open;
    for (auto _ : state) {
        // With false as the second argument the caller owns a reference, so the page needs the
        // release as well as the removal from its parent. Taking the page down is therefore part
        // of this timing, while the window's timing covers its opening alone.
        pageOnly.push_back(timeMs([&] {
            KelvoUI::CUIInterface* pPage = KelvoUI::CUIInterface::createUIInterface(file.c_str(), false);
            pManager->getUIRootLayer()->addChild(pPage);
            pPage->removeFromParent();
            pPage->release();
        }));
        open.push_back(timeMs([&] { pManager->pushUIWnd(E_UIWND_DialogConfirm, &args); }));
        pManager->popUIWnd(E_UIWND_DialogConfirm);
        bench.h.step(1);
    }
    // A window left on the stack would mean that later pushes were not fresh openings, so the run
    // is marked as an error instead of reporting a misleading figure.
    if (pManager->getUIWndStack().size() != 0) state.SkipWithError("the box did not close between openings");
    double openMs = medianMs(open), pageMs = medianMs(pageOnly);
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["page_only_budget_share"] = pageMs / kBudgetMs;
    state.counters["ratio_to_page_only"] = pageMs > 0 ? openMs / pageMs : 0;
}

// Cold: the page is built from its layout inside the opening. Warm: the page cache already holds
// it (as when another part of the program fetched it first). The floor is the page built alone.
void openHub(benchmark::State& state, bool bWarm)
{
    // The cold and warm runs share this body and differ only in the fetch before the timed push,
    // so their figures can be compared directly.
    WindowBench bench;
    // The player record is loaded before the hub is first pushed, so each opening finds the same
    // player data.
    const char* szPlayer =
        "{\"info\":{\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\","
        "\"UserPhoto\":\"playerhead_1.png\",\"UserID\":10001,\"Level\":14,\"VIPLevel\":12,"
        "\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,\"AntsCurrency\":56,\"GameCurrency\":1234,"
        "\"SkillResetTimes\":0,\"MaxSkillResetTimes\":3,\"PhysicalPower\":40,\"TotalPhysicalPower\":60,"
        "\"PhyReEveryNeedTime\":360,\"PhyReRemainingTime\":\"\",\"FriendsTeamLastUsed\":\"\","
        "\"FriendsHeroUsage\":0,\"FriendsHeroLastUsed\":\"\",\"LastViewEmailTime\":\"\",\"AILevel\":1,"
        "\"MoveDuration\":4,\"LastSyncTime\":\"\",\"GeneralTNWorldMapID\":1,\"EssenceTNWorldMapID\":1,"
        "\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,\"LastLoginTime\":\"\",\"CreateTime\":\"\"}}";
    if (!CUserInfo::shared()->parseJsonData_UserInfo(szPlayer)) state.SkipWithError("no player record");
    CUIWindowManager* pManager = CUIWindowManager::shared();
    pManager->pushUIWnd(E_UIWND_MainScene_V2);
    CUIWindow* pHub = pManager->FetchUIWnd(E_UIWND_MainScene_V2, false);
    // With no window there is no page to take the layout path from, so the run ends here rather
    // than follow a null pointer.
    if (!pHub) {
        state.SkipWithError("the hub did not open");
        return;
    }
    const std::string file = pHub->getUIInterface()->getUIFilePath();
    pManager->popUIWnd(E_UIWND_MainScene_V2);
    bench.h.step(1);

    std::vector<double> pageOnly, open;
    for (auto _ : state) {
        pageOnly.push_back(timeMs([&] {
            KelvoUI::CUIInterface* pPage = KelvoUI::CUIInterface::createUIInterface(file.c_str(), false);
            pManager->getUIRootLayer()->addChild(pPage);
            pPage->removeFromParent();
            pPage->release();
        }));
        // Done again in each round and outside the timing, so the cost of filling the page cache
        // does not count towards the warm opening.
        if (bWarm) KelvoUI::CUIInterfaceManager::shared()->getUIInterface(file.c_str());
        open.push_back(timeMs([&] { pManager->pushUIWnd(E_UIWND_MainScene_V2); }));
        pManager->popUIWnd(E_UIWND_MainScene_V2);
        bench.h.step(1);
    }
    if (pManager->getUIWndStack().size() != 0) state.SkipWithError("the hub did not close between openings");
    CUserInfo::purgeShared();
    double openMs = medianMs(open), pageMs = medianMs(pageOnly);
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["page_only_budget_share"] = pageMs / kBudgetMs;
    state.counters["ratio_to_page_only"] = pageMs > 0 ? openMs / pageMs : 0;
}

void BM_OpenHubCold(benchmark::State& state)
{
    openHub(state, false);
}

void BM_OpenHubWarm(benchmark::State& state)
{
    openHub(state, true);
}

// No frame is stepped inside the loop, so the scheduler adds no manager updates of its own between
// the two timed ones. The windows stay open until the manager is purged in teardown.
void BM_ManagerUpdateTenWindows(benchmark::State& state)
{
    WindowBench bench;
    CUIWindowManager* pManager = CUIWindowManager::shared();
    std::vector<CUIWindow*> windows;
    // Ids 19 to 28, ten in all. The pointers are gathered here so that the direct side makes
    // nothing but the update calls.
    for (int nId = 19; nId < 29; ++nId) {
        pManager->pushUIWnd(static_cast<E_UIWindowId>(nId));
        windows.push_back(pManager->FetchUIWnd(static_cast<E_UIWindowId>(nId), false));
    }
    const float dt = 1.0f / 60;
    std::vector<double> direct, update;
    for (auto _ : state) {
        direct.push_back(timeMs([&] {
            for (CUIWindow* pWindow : windows) pWindow->update(dt);
        }));
        update.push_back(timeMs([&] { pManager->update(dt); }));
    }
    double updateMs = medianMs(update), directMs = medianMs(direct);
    // Taken from the stack rather than written as a constant, so the report shows how many windows
    // were really open.
    state.counters["windows"] = static_cast<double>(pManager->getUIWndStack().size());
    state.counters["update_budget_share"] = updateMs / kBudgetMs;
    state.counters["direct_calls_budget_share"] = directMs / kBudgetMs;
}

}  // namespace

// The counters are the figures to read: the time the library prints for an iteration takes in both
// sides together with the closing and the frame between rounds. The fixed counts set how many
// samples each median has.
BENCHMARK(BM_OpenMessageBoxCold)->Iterations(100);
BENCHMARK(BM_OpenHubCold)->Iterations(100);
BENCHMARK(BM_OpenHubWarm)->Iterations(100);
BENCHMARK(BM_ManagerUpdateTenWindows)->Iterations(1000);
BENCHMARK_MAIN();
