// Start-up against the frame budget: the client launched in the harness (native start-up, the
// engine application, the logo state) until the first frame of the login state, with the frames
// and the wall time it took (the frames are stepped, so the logo's 2 s of frame time cost no
// wall time), the resource-loading frame as a share of the 16.7 ms budget beside the same loads
// called directly, and the resident memory once the login state is reached.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

#include "Audio/AudioManager.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/TNDataManager.h"
#include "GameState/GameStateManager.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "frame_budget.h"
#include "launch_env.h"
#include "platform/KVResManager.h"
#include "sdk/DesktopChannelStore.h"

USING_NS_CC;
using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

namespace {

double residentMegabytes()
{
    long pages = 0, resident = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
    return resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

void BM_LaunchToLoginState(benchmark::State& state)
{
    std::vector<double> total, loadFrame, direct;
    int frames = 0;
    double rss = 0;
    for (auto _ : state) {
        launchtest::LaunchEnv env(false);
        // No publisher here: the store's login hands back no token.
        CDesktopChannelStore::shared()->setLoginOutcome(CDesktopChannelStore::eLogin_NoToken);
        frames = 0;
        double ms = timeMs([&]() { env.launch(); });
        while (env.state() != eGameState_Login && frames < 400) {
            bool loading = !CGameStateManager::shared()->isResLoaded();
            double frameMs = timeMs([&]() { env.step(1); });
            if (loading && CGameStateManager::shared()->isResLoaded()) loadFrame.push_back(frameMs);
            ms += frameMs;
            ++frames;
        }
        total.push_back(ms);
        rss = residentMegabytes();
        // The floor: the same loads called directly, on fresh singletons.
        CKVResManager::purgeShared();
        CTablePool::purgeShared();
        CTableManager::purgeShared();
        CAudioManager::purgeShared();
        direct.push_back(timeMs([&]() {
            CKVResManager* pRes = CKVResManager::shared();
            pRes->setWorkingDirectory(true, CTarnelsConfig::getWorkingDirectory());
            pRes->setResMode(false, CTarnelsConfig::getResPathFileName(), CTarnelsConfig::getPackageFileName(),
                             CTarnelsConfig::getPackageKey(), CTarnelsConfig::getTexturePListSet());
            pRes->init();
            CTableManager::shared()->init();
            CUIWindowManager::shared()->init();
            CAudioManager::shared()->init();
            CTNDataManager::shared()->initDBConfig_Basic();
        }));
    }
    state.counters["frames_to_login"] = frames;
    state.counters["wall_ms_to_login"] = medianMs(total);
    state.counters["load_frame_of_budget"] = medianMs(loadFrame) / kBudgetMs;
    state.counters["direct_loads_of_budget"] = medianMs(direct) / kBudgetMs;
    state.counters["load_frame_vs_direct"] = medianMs(direct) > 0 ? medianMs(loadFrame) / medianMs(direct) : 0;
    state.counters["resident_mb_at_login"] = rss;
}
BENCHMARK(BM_LaunchToLoginState)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
