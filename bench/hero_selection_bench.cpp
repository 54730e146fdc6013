// Window 62 (team formation) against the 16.7 ms frame budget, headless, on the window-test kit:
// opening it over a five-member card team with 300 own hero cards (the hero list model rebuilt and
// the list's entries in view built in the push; the rest follow over the next frames, whose worst
// and median are reported too), beside the floor of building the window's page and one list item
// page per hero from their layouts alone. Every repetition opens over the same team and
// closes again, so the store and the model start each one alike.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameServerEnvironment.h"
#include "UIWindow/TeamInstance/GuiHeroSelection.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kOwnCards = 300;
const int kHeroes = 40;

std::string heroes()
{
    std::string rows;
    for (int i = 0; i < kHeroes; ++i)
        rows += std::string(i ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(9000 + i) + R"(,"HeroNum":)" +
                std::to_string(i + 1) + R"(,"HeroName":"Hero)" + std::to_string(i) + R"(","Porperty":)" +
                std::to_string(i % 5 + 1) + R"(,"SkillDefinitionID":4001,"SmallIcon":"littlecard0001.png"})";
    return "[" + rows + "]";
}

// 300 own cards and one team holding the first five.
std::string userData()
{
    std::string cards;
    for (int i = 0; i < kOwnCards; ++i)
        cards += std::string(i ? "," : "") + R"({"TNUserHeroCardsID":"c)" + std::to_string(i) + R"(","HeroDefinitionID":)" +
                 std::to_string(9000 + (i * 7) % kHeroes) + R"(,"Porperty":)" + std::to_string(i % 5 + 1) +
                 R"(,"Stars":)" + std::to_string(2 + i % 4) + R"(,"CardLevel":)" + std::to_string(1 + i % 30) +
                 R"(,"HP":1000,"AttackPower":300,"RestoreHP":90,"DefensePower":150,"SkillDefinitionID":4001,)"
                 R"("SkillLevel":2,"HeroPower":)" + std::to_string(100 + i) + R"(,"Used":)" + (i < 5 ? "1" : "0") + "}";
    std::string members;
    for (int m = 0; m < 5; ++m)
        members += std::string(m ? "," : "") + R"({"TNCardTeamMemberID":"m)" + std::to_string(m) +
                   R"(","TNCardTeamID":"T1","TNUserHeroCardsID":"c)" + std::to_string(m) + R"(","Position":)" +
                   std::to_string(m + 1) + "}";
    return R"({"TNUserHeroCards":[)" + cards +
           R"(],"UserCardTeam":[{"TNCardTeamID":"T1","TeamNum":1,"Usage":1,"TeamSkillID":0,"TeamPower":0,)"
           R"("TeamEquipmentID":"","CardTeamMember":[)" + members + "]}]}";
}

void BM_HeroSelectionOpen(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    d.definitions("HeroDefinition", heroes());
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":4001,"SkillName":"Spark"}])");
    d.userRecords(userData());
    CGuiTeamModel::purgeShared();
    CGuiTeamModel::shared()->setCurCardTeamForTeamNum(1);
    auto open = [&d]() { return d.push<CGuiHeroSelection>(E_UIWND_HeroSelection); };
    auto close = [&d]() {
        d.manager()->popUIWnd(E_UIWND_HeroSelection);
        d.step(1);
    };
    CGuiHeroSelection* pFirst = open();
    const int nOpened = pFirst ? windowkit::WindowDriver::listItems(pFirst, "UIList_HeroSelection_List") : 0;
    // The queued entries follow, a few per frame.
    std::vector<double> filling;
    for (int f = 0; pFirst && f < 4 * kOwnCards &&
                    windowkit::WindowDriver::listItems(pFirst, "UIList_HeroSelection_List") < kOwnCards;
         ++f)
        filling.push_back(timeMs([&] { d.step(1); }));
    const int nItems = pFirst ? windowkit::WindowDriver::listItems(pFirst, "UIList_HeroSelection_List") : 0;
    if (nItems != kOwnCards) {
        state.SkipWithError("window 62 did not open with the whole list");
        return;
    }
    close();
    std::vector<double> opening, pages;
    for (auto _ : state) {
        CGuiHeroSelection* pWindow = nullptr;
        opening.push_back(timeMs([&] { pWindow = open(); }));
        if (!pWindow) {
            state.SkipWithError("window 62 did not open");
            return;
        }
        close();
        // The floor: the same layouts built, nothing bound or filled.
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroSelection.uii", false));
            for (int i = 0; i < kOwnCards; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("HeroSelectionItem.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
        // The allocator sorts the floor's thousands of freed nodes on its next large request;
        // done here, so the next opening is not charged for the floor's garbage.
        malloc_trim(0);
    }
    const double openMs = medianMs(opening), pagesMs = medianMs(pages);
    state.counters["list_items"] = nItems;
    state.counters["items_at_open"] = nOpened;
    state.counters["fill_frames"] = (double)filling.size();
    state.counters["fill_worst_budget_share"] = filling.empty() ? 0 : *std::max_element(filling.begin(), filling.end()) / kBudgetMs;
    state.counters["fill_median_budget_share"] = filling.empty() ? 0 : medianMs(filling) / kBudgetMs;
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
    CGuiTeamModel::purgeShared();
}

BENCHMARK(BM_HeroSelectionOpen)->Iterations(20)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("hero_selection_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
