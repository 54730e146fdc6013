// Long lists against the 16.7 ms frame budget, headless, on the window-test kit: window 27 (team
// selection for a boss stage) and window 19 (the hero college) opened as the game opens them
// over 3,000 own hero cards. Reported: the opening frame (the push and the frame that first draws
// the window; the push alone beside it), the frames after it until the list holds every card,
// the worst and median of those frames, and the floor of building the window's page and one
// item page per card from their layouts alone. Every repetition opens the window afresh and closes it again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/Hero/GuiHeroCollege.h"
#include "UIWindow/Instance/GuiInstanceTeam.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/json/KVJsonEngine.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kCards = 3000;
const int kHeroKinds = 40;
// Far past the goal of 60; an unpaged list would take one frame per card.
const int kMaxFillFrames = kCards + 100;

std::string heroKinds()
{
    std::string rows;
    for (int i = 0; i < kHeroKinds; ++i)
        rows += std::string(i ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(9000 + i) + R"(,"HeroNum":)" +
                std::to_string(i + 1) + R"(,"HeroName":"Hero)" + std::to_string(i) + R"(","Porperty":)" +
                std::to_string(i % 5 + 1) +
                R"(,"MinLevel":1,"MaxLevel":40,"BaseHP":1000,"HPStep":0,"BaseAttackPower":200,"AttackPowerStep":0,)"
                R"("BaseRestoreHP":80,"RestoreHPStep":0,"BaseDefensePower":50,"DefensePowerStep":0,"MinStars":2,)"
                R"("MaxStars":6,"LevelStepExp":100,"SkillDefinitionID":4001,"SmallIcon":"littlecard0001.png",)"
                R"("HeroAnimation":"hero1","MeleeUnit":1,"ShrinkRatio":100})";
    return "[" + rows + "]";
}

// 3,000 own cards and one card team of five.
std::string userData()
{
    std::string cards;
    for (int i = 0; i < kCards; ++i)
        cards += std::string(i ? "," : "") + R"({"TNUserHeroCardsID":"c)" + std::to_string(i) + R"(","HeroDefinitionID":)" +
                 std::to_string(9000 + (i * 7) % kHeroKinds) + R"(,"Porperty":)" + std::to_string(i % 5 + 1) +
                 R"(,"Stars":)" + std::to_string(2 + i % 4) + R"(,"CardLevel":)" + std::to_string(1 + i % 30) +
                 R"(,"TotalExp":)" + std::to_string(100 + i * 3) +
                 R"(,"HP":1000,"AttackPower":300,"RestoreHP":90,"DefensePower":150,"SkillDefinitionID":4001,)"
                 R"("SkillLevel":2,"HeroPower":)" + std::to_string(100 + i) + R"(,"Used":)" + (i < 5 ? "1" : "0") + "}";
    std::string members;
    for (int m = 0; m < 5; ++m)
        members += std::string(m ? "," : "") + R"({"TNCardTeamMemberID":"m)" + std::to_string(m) +
                   R"(","TNCardTeamID":"T1","TNUserHeroCardsID":"c)" + std::to_string(m) + R"(","Position":)" +
                   std::to_string(m + 1) + "}";
    return R"({"TNUserHeroCards":[)" + cards +
           R"(],"UserCardTeam":[{"TNCardTeamID":"T1","TeamNum":1,"Usage":1,"TeamSkillID":0,"TeamPower":0,)"
           R"("TeamEquipmentID":"","CardTeamMember":[)" + members + R"(]}],"TNUserExpCards":[]})";
}

const char* const kStages = R"({
 "attackBoss":[{"TNInstance":{"TNInstanceID":"4-1","TNInstanceSceneID":4,"InstanceNum":1,"ExpEarn":35,
   "InitialStamina":6,"StaminaNeeded":6},
   "TNInstanceAward":[],
   "TNAttackBoss":{"FireBeadProb":1,"WaterBeadProb":1,"WoodBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1},
   "TNBossTeamMember":[{"HeroDefinitionID":9001,"HeroLevel":1,"Position":1}]}],
 "attackZQ":[]})";

// Counted by the list's own tally: walking 3,000 items by index would cost more than the frames.
int itemCount(CUIWindow* pWindow, const char* szList)
{
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    return pList && pList->getListLayer() ? pList->getListLayer()->getItemCount() : 0;
}

// Pages this thread touched for the first time (minor faults): a cold frame pays for each.
long freshPages()
{
    struct rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// glibc keeps small freed blocks unmerged until a request of a kilobyte or more merges them all;
// one such request and its free do it now, keeping the memory (trimming it would charge the
// next frames for fresh pages).
void settleAllocator()
{
    void* volatile p = std::malloc(4096);
    std::free(p);
}

struct LongLists
{
    LongLists()
    {
        CGUIHeroUpgradeData::purgeShared();
        d.player("\"Level\":20,\"GameCurrency\":100000");
        d.definitions("HeroDefinition", heroKinds());
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":4001,"SkillName":"Spark","SkillIcon":"skill_1.png"}])");
        d.definitions("TNInstanceScene", R"([{"TNWorldMapID":1,"TNInstanceSceneID":4,"InstanceType":2,"BossIntelligence":1}])");
        d.userRecords(userData());
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kStages);
        bOk = pEngine && CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()) > 0;
        CGuiTeamModel::purgeShared();
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
        // The same for what reading the records freed.
        settleAllocator();
    }
    ~LongLists()
    {
        d.manager()->clearAllUIWnd();
        d.step(1);
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGuiTeamModel::purgeShared();
        CGUIHeroUpgradeData::purgeShared();
    }

    windowkit::WindowDriver d;
    bool bOk = false;
};

struct Window
{
    E_UIWindowId id;
    std::function<CUIWindow*(windowkit::WindowDriver&)> open;
    const char* szList;
    const char* szPage;
    const char* szItemPage;
};

void measure(benchmark::State& state, const Window& w)
{
    LongLists lists;
    if (!lists.bOk) {
        state.SkipWithError("the stage did not load");
        return;
    }
    std::vector<double> opening, pushes, pages, filling;
    std::vector<double> fillFrames;
    // LONG_LIST_SLOW=1 lists the fill frames over half the budget (LONG_LIST_SLOW=P, P from 2 up, those over P %)
    // with the fresh pages each touched.
    const char* szSlow = std::getenv("LONG_LIST_SLOW");
    int nSlowShare = szSlow ? std::atoi(szSlow) : 0;
    if (nSlowShare == 1) nSlowShare = 50;
    // Counted across repetitions, so the cold first opening of the run shows as opening 1.
    static int nOpening = 0;
    for (auto _ : state) {
        ++nOpening;
        CUIWindow* pWindow = nullptr;
        const double pushMs = timeMs([&] { pWindow = w.open(lists.d); });
        const double firstMs = timeMs([&] { lists.d.step(1); });
        opening.push_back(pushMs + firstMs);
        pushes.push_back(pushMs);
        if (!pWindow) {
            state.SkipWithError("the window did not open");
            return;
        }
        int nFrames = 0;
        while (nFrames < kMaxFillFrames && itemCount(pWindow, w.szList) < kCards) {
            const int nBefore = itemCount(pWindow, w.szList);
            const long nFreshBefore = freshPages();
            filling.push_back(timeMs([&] { lists.d.step(1); }));
            if (nSlowShare > 0 && filling.back() * 100 > nSlowShare * kBudgetMs)
                std::fprintf(stderr, "%s opening %d, fill frame %d (items %d to %d): %.0f %%, %ld fresh pages\n", w.szPage,
                             nOpening, nFrames, nBefore, itemCount(pWindow, w.szList), filling.back() * 100 / kBudgetMs,
                             freshPages() - nFreshBefore);
            ++nFrames;
        }
        if (itemCount(pWindow, w.szList) != kCards) {
            state.SkipWithError("the list never held every card");
            return;
        }
        fillFrames.push_back(nFrames);
        lists.d.manager()->popUIWnd(w.id);
        lists.d.step(1);
        // The floor: the same layouts built, nothing bound or filled.
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface(w.szPage, false));
            for (int i = 0; i < kCards; ++i) made.push_back(KelvoUI::CUIInterface::createUIInterface(w.szItemPage, false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
        // Their widgets wait in the autorelease pool; a frame drains it, and the allocator
        // merges the freed blocks now (glibc defers that to the next request of a kilobyte or
        // more, which would be the next opening's), so the next opening is not charged for
        // freeing the floor.
        lists.d.step(1);
        settleAllocator();
    }
    const double openMs = medianMs(opening), pagesMs = medianMs(pages);
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["push_budget_share"] = medianMs(pushes) / kBudgetMs;
    state.counters["fill_frames"] = medianMs(fillFrames);
    state.counters["fill_worst_budget_share"] = filling.empty() ? 0 : *std::max_element(filling.begin(), filling.end()) / kBudgetMs;
    state.counters["fill_median_budget_share"] = medianMs(filling) / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["open_ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
}

void BM_TeamSelection3000(benchmark::State& state)
{
    measure(state, Window{E_UIWND_InstanceTeam,
                          [](windowkit::WindowDriver& d) -> CUIWindow* {
                              return d.push<CGuiInstanceTeam>(E_UIWND_InstanceTeam, {2, 1, 4, 0});
                          },
                          "UIList_HeroSelection_List", "InstanceTeam.uii", "InstanceTeam_Item.uii"});
}

void BM_HeroCollege3000(benchmark::State& state)
{
    measure(state, Window{E_UIWND_HeroCollege,
                          [](windowkit::WindowDriver& d) -> CUIWindow* {
                              return d.push<CGuiHeroCollege>(E_UIWND_HeroCollege);
                          },
                          "UIList_list", "HeroCollege_16_9.uii", "HeroCollegeItem.uii"});
}

BENCHMARK(BM_TeamSelection3000)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_HeroCollege3000)->Iterations(3)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("long_list_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
