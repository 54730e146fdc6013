// Window 85 (the hero resolve list) against the 16.7 ms frame budget, headless on the window-test
// kit with the recording renderer: opening it with 200 own hero cards, none in use (every row is
// added at once and filled), beside the floor of building the window's page and 200 item pages
// from their layouts alone. The cards stay in the store and no request is sent, so every
// repetition opens the same list.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameServerEnvironment.h"
#include "UIWindow/HeroResolve/GuiHeroResolve.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kCards = 200;

std::string heroCards()
{
    std::string rows;
    for (int i = 0; i < kCards; ++i) {
        rows += std::string(i ? "," : "") + R"({"TNUserHeroCardsID":"h)" + std::to_string(1000 + i) +
                R"(","HeroDefinitionID":)" + std::to_string(101 + i % 3) + R"(,"Porperty":)" + std::to_string(1 + i % 5) +
                R"(,"Stars":)" + std::to_string(1 + i % 7) + R"(,"CardLevel":)" + std::to_string(1 + i % 40) +
                R"(,"TotalExp":)" + std::to_string(i * 37 % 5000) + R"(,"SkillDefinitionID":)" + std::to_string(7 + i % 2) +
                R"(,"SkillLevel":1,"Used":0})";
    }
    return R"({"TNUserHeroCards":[)" + rows + "]}";
}

void BM_HeroResolveOpen(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    d.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Mira","MinStars":1,"MaxStars":7,"SmallIcon":"hero_s_1.png"},
      {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Tamsin","MinStars":1,"MaxStars":7,"SmallIcon":"hero_s_2.png"},
      {"HeroDefinitionID":103,"HeroNum":3,"HeroName":"Orwen","MinStars":1,"MaxStars":7,"SmallIcon":"hero_s_3.png"}])");
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png"},
                                          {"SkillDefinitionID":8,"SkillName":"Ember","SkillIcon":"skill_2.png"}])");
    d.userRecords(heroCards());
    CGuiHeroResolve* pFirst = d.push<CGuiHeroResolve>(E_UIWND_HeroResolve);
    const int nItems = pFirst ? windowkit::WindowDriver::listItems(pFirst, "UIList_list") : 0;
    if (nItems != kCards || !d.methods().empty()) {
        state.SkipWithError("the resolve list did not open with every card");
        return;
    }
    d.manager()->popUIWnd(E_UIWND_HeroResolve);
    d.step(1);
    std::vector<double> open, pages;
    for (auto _ : state) {
        CGuiHeroResolve* pWindow = nullptr;
        open.push_back(timeMs([&] { pWindow = d.push<CGuiHeroResolve>(E_UIWND_HeroResolve); }));
        if (!pWindow) {
            state.SkipWithError("the resolve list did not open");
            return;
        }
        d.manager()->popUIWnd(E_UIWND_HeroResolve);
        d.step(1);
        // The floor: the same layouts built, nothing bound or filled.
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroResolve.uii", false));
            for (int i = 0; i < kCards; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroResolveItem.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    const double openMs = medianMs(open), pagesMs = medianMs(pages);
    state.counters["list_items"] = nItems;
    state.counters["open_ms"] = openMs;
    state.counters["pages_ms"] = pagesMs;
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
}
BENCHMARK(BM_HeroResolveOpen)->Iterations(20)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("hero_resolve_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
