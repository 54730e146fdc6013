// Window 93's opening against the 16.7 ms frame budget, headless, on the window-test kit: 100
// achievements with three reward stages each and a record each (half with a reward waiting), so
// both passes over the table fill rows. The floor, in the same iteration: the window's page and
// 100 item pages built from their layouts alone. Every iteration opens and closes the window the
// same way. "ratio" is ours over the floor; the budget shares are the medians over the budget.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameServerEnvironment.h"
#include "UIWindow/Achievement/GuiAchievement.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kAchievements = 100;

void BM_AchievementListOpening(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    std::string defs, rewards, recs;
    for (int i = 1; i <= kAchievements; ++i) {
        const std::string n = std::to_string(i);
        defs += std::string(i > 1 ? "," : "") + R"({"AchievementDefinitionID":)" + n + R"(,"AchievementID":)" + n +
                R"(,"AchievementName":"Feat )" + n + R"(","TotalStage":3,"AchievementIcon":"achievement_1.png"})";
        for (int s = 1; s <= 3; ++s)
            rewards += std::string(rewards.empty() ? "" : ",") + R"({"AchievRewardDefinitionID":)" +
                       std::to_string(i * 10 + s) + R"(,"AchievementID":)" + n + R"(,"Stage":)" + std::to_string(s) +
                       R"(,"GoodsType":6,"RewardAmount":)" + std::to_string(100 * s) + R"(,"Description":"Stage )" +
                       std::to_string(s) + R"( of feat )" + n + R"(."})";
        recs += std::string(i > 1 ? "," : "") + R"({"TNAchievementRecID":"a)" + n + R"(","AchievementType":)" + n +
                R"(,"AchievementStage":2,"PickupStage":)" + std::to_string(i % 2 ? 1 : 2) + "}";
    }
    d.definitions("AchievementDefinition", "[" + defs + "]");
    d.definitions("AchievRewardDefinition", "[" + rewards + "]");
    d.userRecords(R"({"TNAchievementRec":[)" + recs + "]}");
    std::vector<double> ours, floor;
    int nItems = 0;
    for (auto _ : state) {
        CGuiAchievement* pWindow = nullptr;
        ours.push_back(timeMs([&] { pWindow = d.push<CGuiAchievement>(E_UIWND_achievement); }));
        nItems = pWindow ? windowkit::WindowDriver::listItems(pWindow, "UIList_list") : 0;
        if (nItems != kAchievements) {
            state.SkipWithError("window 93 did not list every achievement");
            return;
        }
        d.manager()->popUIWnd(E_UIWND_achievement);
        d.step(1);

        std::vector<KelvoUI::CUIInterface*> made;
        floor.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("achievement.uii", false));
            for (int i = 0; i < kAchievements; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("achievementItem.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    const double oursMs = medianMs(ours), floorMs = medianMs(floor);
    state.counters["list_items"] = nItems;
    state.counters["budget_share"] = oursMs / kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / kBudgetMs;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
}

BENCHMARK(BM_AchievementListOpening)->Iterations(20)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("achievement_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
