// Window 21 (hero level-up) against the 16.7 ms frame budget, headless, on the window-test kit:
// - one frame of the level-up animation (six particle flights, the card pulse, the bar running
//   through the levels gained), beside the floor of one frame of the same window standing idle;
// - one preview recomputation after a list tap (a card placed, the target level, bars and gold
//   text redrawn), beside the same idle frame;
// - opening the window with 100 stacks of experience cards (the rows in view built, the rest
//   queued), beside the floor of building its page and 100 list item pages from their layouts
//   alone; the frames that follow, each building one queued row, as shares of the budget;
// - opening the hero college (window 19) with 300 hero cards (the rows in view built, the rest
//   following over the next frames, see long_list_bench), beside the floor of its page and 300 row pages built from their layouts alone.
// Every repetition starts from the same state: the hero and the stacks are stored anew (outside
// the timed part) and the same stand-in reply answers each start. The kit draws through its
// recording renderer, so the frame figures are the window's logic and node work, not pixels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerEnvironment.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/Hero/GuiHeroCollege.h"
#include "UIWindow/Hero/GuiHeroUpgrade.h"
#include "UIWindow/UIWindowManager.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kManyStacks = 100;
const int kManyHeroes = 300;

// n stacks of 100-exp cards, five cards each.
std::string stacks(int n)
{
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += std::string(i ? "," : "") + R"({"TNUserExpCardsID":"s)" + std::to_string(i) +
                R"(","ExpCardNum":1,"Amount":5})";
    return "[" + rows + "]";
}

// The kit's driver with the player, hero 101 and the exp card of 100 experience.
struct UpgradeBench
{
    UpgradeBench()
    {
        CGUIHeroUpgradeData::purgeShared();
        d.player("\"Level\":10,\"GameCurrency\":100000");
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,
          "MinStars":1,"MaxStars":5,"MinLevel":1,"MaxLevel":30,"LevelStepExp":100,"SmallIcon":"hero_s_1.png"}])");
        d.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":20,"TotalExp":0}])");
        d.definitions("ExpCardDefinition",
                      R"([{"ExpCardDefinitionID":1,"ExpCardName":"Small","BaseExperience":100,"SmallIcon":"expcard_1.png"}])");
    }
    ~UpgradeBench()
    {
        d.manager()->clearAllUIWnd();
        d.step(2);
        CGUIHeroUpgradeData::purgeShared();
    }
    // Hero "h1" at level 3 with the stacks, made current; the window opened over it.
    CGuiHeroUpgrade* open(int nStacks)
    {
        return prepare(nStacks) ? push() : nullptr;
    }
    // The stored hero and stacks the window reads (written through to the user store).
    bool prepare(int nStacks)
    {
        d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Porperty":2,"Stars":2,)"
                      R"("CardLevel":3,"TotalExp":250,"Used":1}],"TNUserExpCards":)" + stacks(nStacks) + "}");
        CGUIHeroUpgradeData* pData = CGUIHeroUpgradeData::shared();
        if (!pData->setHeroData("h1")) return false;
        pData->m_nTargetLevel = 20;
        pData->fillDataToVec_UserExpCard();
        pData->sort_vec_UserExpCard_ByExperience();
        return true;
    }
    CGuiHeroUpgrade* push() { return d.push<CGuiHeroUpgrade>(E_UIWND_HeroUpgrade); }
    void close()
    {
        d.manager()->popUIWnd(E_UIWND_HeroUpgrade);
        d.step(1);
    }
    static bool tapRow(CGuiHeroUpgrade* pWindow, int nRow)
    {
        auto* pList = pWindow->getUINodeAs<KelvoUI::CUINode_List>("List_ExpCard");
        KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nRow) : nullptr;
        auto* pButton = pItem ? dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")) : nullptr;
        if (!pButton || !pButton->getMenuItem()) return false;
        pButton->getMenuItem()->activate();
        return true;
    }

    windowkit::WindowDriver d;
};

void BM_HeroUpgradeAnimationFrame(benchmark::State& state)
{
    UpgradeBench bench;
    std::vector<double> frames, idle;
    for (auto _ : state) {
        CGuiHeroUpgrade* pWindow = bench.open(6);
        bench.d.step(1);
        bool bPlaced = pWindow != nullptr;
        for (int nRow = 0; bPlaced && nRow < 6; ++nRow) bPlaced = UpgradeBench::tapRow(pWindow, nRow);
        if (!bPlaced || CGUIHeroUpgradeData::shared()->getFillExpCardPosCount() != 6) {
            state.SkipWithError("six slots were not filled");
            return;
        }
        bench.d.step(1);
        bench.d.fire(pWindow, "Button_Start_Upgrade");
        if (!bench.d.pump() || !pWindow->isPending()) {
            state.SkipWithError("the level-up did not start its animation");
            return;
        }
        for (int nFrame = 0; pWindow->isPending() && nFrame < 120; ++nFrame)
            frames.push_back(timeMs([&] { bench.d.step(1); }));
        // The floor: the same window standing idle.
        for (int nFrame = 0; nFrame < 10; ++nFrame) idle.push_back(timeMs([&] { bench.d.step(1); }));
        bench.close();
    }
    const double frameMs = medianMs(frames), idleMs = medianMs(idle);
    state.counters["animation_frame_budget_share"] = frameMs / kBudgetMs;
    state.counters["idle_frame_budget_share"] = idleMs / kBudgetMs;
    state.counters["ratio_to_idle"] = idleMs > 0 ? frameMs / idleMs : 0;
}

void BM_HeroUpgradePreviewAfterTap(benchmark::State& state)
{
    UpgradeBench bench;
    CGuiHeroUpgrade* pWindow = bench.open(6);
    if (!pWindow) {
        state.SkipWithError("window 21 did not open");
        return;
    }
    bench.d.step(1);
    std::vector<double> taps, idle;
    for (auto _ : state) {
        bool bTapped = false;
        taps.push_back(timeMs([&] { bTapped = UpgradeBench::tapRow(pWindow, 0); }));
        if (!bTapped || CGUIHeroUpgradeData::shared()->getFillExpCardPosCount() != 1) {
            state.SkipWithError("the tap placed no card");
            return;
        }
        bench.d.step(1);
        // Back to the empty slots: the card taken back.
        bench.d.fire(pWindow, "Button_ExpCard1");
        bench.d.step(1);
        idle.push_back(timeMs([&] { bench.d.step(1); }));
    }
    const double tapMs = medianMs(taps), idleMs = medianMs(idle);
    state.counters["preview_budget_share"] = tapMs / kBudgetMs;
    state.counters["idle_frame_budget_share"] = idleMs / kBudgetMs;
    state.counters["ratio_to_idle"] = idleMs > 0 ? tapMs / idleMs : 0;
}

void BM_HeroUpgradeOpen(benchmark::State& state)
{
    UpgradeBench bench;
    CGuiHeroUpgrade* pFirst = bench.open(kManyStacks);
    const int nOpened = pFirst ? windowkit::WindowDriver::listItems(pFirst, "List_ExpCard") : 0;
    // The rows past the view follow, one per frame; the first frame after the opening, which
    // also draws the window anew, is timed on its own in the loop below.
    std::vector<double> filling;
    if (pFirst) bench.d.step(1);
    for (int f = 0; pFirst && f < 4 * kManyStacks && windowkit::WindowDriver::listItems(pFirst, "List_ExpCard") < kManyStacks;
         ++f)
        filling.push_back(timeMs([&] { bench.d.step(1); }));
    const int nItems = pFirst ? windowkit::WindowDriver::listItems(pFirst, "List_ExpCard") : 0;
    if (nItems != kManyStacks) {
        state.SkipWithError("window 21 did not build the whole list");
        return;
    }
    bench.close();
    std::vector<double> open, first, pages;
    for (auto _ : state) {
        CGuiHeroUpgrade* pWindow = nullptr;
        if (!bench.prepare(kManyStacks)) {
            state.SkipWithError("the stacks were not stored");
            return;
        }
        open.push_back(timeMs([&] { pWindow = bench.push(); }));
        if (!pWindow) {
            state.SkipWithError("window 21 did not open");
            return;
        }
        first.push_back(timeMs([&] { bench.d.step(1); }));
        bench.close();
        // The floor: the same layouts built, nothing bound or filled.
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroUpgrade_16_9.uii", false));
            for (int i = 0; i < kManyStacks; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroExpCardItem.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    const double openMs = medianMs(open), pagesMs = medianMs(pages);
    state.counters["list_items"] = nItems;
    state.counters["items_at_open"] = nOpened;
    state.counters["first_frame_budget_share"] = medianMs(first) / kBudgetMs;
    state.counters["fill_frames"] = (double)filling.size();
    state.counters["fill_worst_budget_share"] = filling.empty() ? 0 : *std::max_element(filling.begin(), filling.end()) / kBudgetMs;
    state.counters["fill_median_budget_share"] = filling.empty() ? 0 : medianMs(filling) / kBudgetMs;
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
}

void BM_HeroCollegeOpen(benchmark::State& state)
{
    UpgradeBench bench;
    std::string rows;
    for (int i = 0; i < kManyHeroes; ++i)
        rows += std::string(i ? "," : "") + R"({"TNUserHeroCardsID":"c)" + std::to_string(i) +
                R"(","HeroDefinitionID":101,"Porperty":)" + std::to_string(1 + i % 5) + R"(,"Stars":)" +
                std::to_string(1 + i % 5) + R"(,"CardLevel":3,"TotalExp":)" + std::to_string(250 + i) + R"(,"Used":)" +
                (i % 7 == 0 ? "1" : "0") + "}";
    bench.d.userRecords(R"({"TNUserHeroCards":[)" + rows + R"(],"TNUserExpCards":)" + stacks(3) + "}");
    std::vector<double> open, pages;
    for (auto _ : state) {
        CGuiHeroCollege* pWindow = nullptr;
        open.push_back(timeMs([&] { pWindow = bench.d.push<CGuiHeroCollege>(E_UIWND_HeroCollege); }));
        // Rows past the view follow over the next frames.
        for (int f = 0; pWindow && f < 60 && windowkit::WindowDriver::listItems(pWindow, "UIList_list") < kManyHeroes; ++f)
            bench.d.step(1);
        if (!pWindow || windowkit::WindowDriver::listItems(pWindow, "UIList_list") != kManyHeroes) {
            state.SkipWithError("window 19 did not open with every hero");
            return;
        }
        bench.d.manager()->popUIWnd(E_UIWND_HeroCollege);
        bench.d.step(1);
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroCollege_16_9.uii", false));
            for (int i = 0; i < kManyHeroes; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroCollegeItem.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    const double openMs = medianMs(open), pagesMs = medianMs(pages);
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
}

BENCHMARK(BM_HeroUpgradeAnimationFrame)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_HeroUpgradePreviewAfterTap)->Iterations(50)->Repetitions(3);
BENCHMARK(BM_HeroUpgradeOpen)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_HeroCollegeOpen)->Iterations(10)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("hero_upgrade_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
