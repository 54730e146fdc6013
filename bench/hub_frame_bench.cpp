// The town hub's (window 17) per-frame work against the 16.7 ms frame budget, headless on the
// window-test kit with the recording renderer: an ordinary frame (three pickup computations, the
// badges, two events queued to the held world map, three animation queues) and the frame after a
// server reply, which also scans 200 achievement definitions and 300 hero cards for the college
// badge. The second is reported beside its floor: the same walks over the definition and card
// maps, without the window. No request is sent, so every repetition does the same work.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/TarnelsDelegate.h"
#include "WindowDriver.h"
#include "frame_budget.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kAchievements = 200;
const int kCards = 300;
const float kFrame = 1.0f / 60.0f;

void fillData(windowkit::WindowDriver& d)
{
    d.player("\"Level\":25");
    d.definitions("StaminaPickupDefinition",
                  R"([{"StaminaPickupDefinitionID":1,"StartingTime":"12:00:00","EndingTime":"14:00:00","StaminaAmount":30},)"
                  R"({"StaminaPickupDefinitionID":2,"StartingTime":"18:00:00","EndingTime":"20:00:00","StaminaAmount":30}])");
    std::string achievements = "[";
    std::string records = "{\"TNAchievementRec\":[";
    for (int i = 1; i <= kAchievements; ++i) {
        achievements += (i > 1 ? "," : "") + std::string("{\"AchievementDefinitionID\":") + std::to_string(i) +
                        ",\"AchievementID\":" + std::to_string(i) + "}";
        // Every stage collected: the scan walks the whole table.
        records += (i > 1 ? "," : "") + std::string("{\"TNAchievementRecID\":\"a") + std::to_string(i) +
                   "\",\"AchievementType\":" + std::to_string(i) + ",\"AchievementStage\":2,\"PickupStage\":2}";
    }
    d.definitions("AchievementDefinition", achievements + "]");
    std::string heroes = "[";
    for (int i = 1; i <= 30; ++i) {
        heroes += (i > 1 ? "," : "") + std::string("{\"HeroDefinitionID\":") + std::to_string(9000 + i) +
                  ",\"HeroNum\":" + std::to_string(i) + ",\"MinStars\":1,\"MaxStars\":5,\"MaxLevel\":30}";
    }
    d.definitions("HeroDefinition", heroes + "]");
    d.definitions("LevelDefinition", R"([{"Level":25,"MaxLevel":20}])");
    records += "],\"TNUserHeroCards\":[";
    for (int i = 1; i <= kCards; ++i) {
        // Below the hero's maximum level and without pieces: no card qualifies.
        records += (i > 1 ? "," : "") + std::string("{\"TNUserHeroCardsID\":\"c") + std::to_string(i) +
                   "\",\"HeroDefinitionID\":" + std::to_string(9001 + i % 30) + ",\"CardLevel\":5,\"Stars\":1}";
    }
    d.userRecords(records + "]}");
}

// The walks of the reply frame's two long scans, without the window.
bool floorWalk()
{
    bool bAny = false;
    CUserData* pUser = CUserData::shared();
    CDefinitionData* pDefs = CDefinitionData::shared();
    for (const auto& entry : pDefs->m_mmAchievementDefinition) {
        const SC_TNAchievementRec* pRec = pUser->getSCCTNAchievementRec(entry.second->AchievementID);
        bAny = bAny || (pRec && pRec->PickupStage < pRec->AchievementStage);
    }
    const CGUIHeroUpgradeData* pUpgrade = CGUIHeroUpgradeData::shared();
    for (const SC_TNUserHeroCards* pCard : pUser->getVecSCTNUserHeroCards_UseInHeroCollege()) {
        const SC_HeroDefinition* pDef = pDefs->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
        bAny = bAny || (pDef && pUpgrade->isHeroCanEvo(pCard, pDef));
    }
    return bAny;
}

void BM_HubFrames(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.setClock(cocos2d::testkit::Harness::kDefaultClock + 13 * 3600);
    fillData(d);
    CGuiMainScene_V2* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
    if (!pHub || !d.fetch(E_UIWND_Instance)) {
        state.SkipWithError("the hub did not open");
        return;
    }
    d.step(1);
    std::vector<double> ordinary, reply, floor;
    for (auto _ : state) {
        ordinary.push_back(timeMs([&] { pHub->update(kFrame); }));
        CTarnelsDelegate::shared()->setHttpResponseArrived(true);
        reply.push_back(timeMs([&] { pHub->update(kFrame); }));
        floor.push_back(timeMs([&] { benchmark::DoNotOptimize(floorWalk()); }));
        // The queued events are delivered and dropped by the world map.
        d.step(1);
    }
    const double ordinaryMs = medianMs(ordinary), replyMs = medianMs(reply), floorMs = medianMs(floor);
    state.counters["ordinary_ms"] = ordinaryMs;
    state.counters["ordinary_budget_share"] = ordinaryMs / kBudgetMs;
    state.counters["reply_ms"] = replyMs;
    state.counters["reply_budget_share"] = replyMs / kBudgetMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["reply_ratio_to_floor"] = floorMs > 0 ? replyMs / floorMs : 0;
}
BENCHMARK(BM_HubFrames)->Iterations(50)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
