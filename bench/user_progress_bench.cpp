// The user store's queries that windows make while drawing, as a share of the 16.7 ms frame
// budget, each measured alternately in every iteration against a plain floor doing the same
// work:
//  - BM_TotalStars: getTotalStarsObtain over 20 world maps x 10 scenes x 10 stages with 2,000
//    server instance records and every scene's stages in the instance pool (the world map
//    window's star count); the floor sums the same records over plain vectors of the same
//    stage ids.
//  - BM_HeroCollege: the hero-college list of 300 own cards with Chinese hero names, in 20
//    groups equal on Used, Stars and TotalExp so that names decide within each; the floor
//    converts the same names with the same converter and stable-sorts plain structs by the same
//    keys.
// "ratio" is ours over the floor; "frame_fraction" our median over the frame budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "base/CCAutoreleasePool.h"
#include "base_inc/KVMethod.h"
#include "frame_budget.h"
#include "modules/json/KVJsonEngine.h"

namespace {

const int kMaps = 20;
const int kScenesPerMap = 10;
const int kStagesPerScene = 10;
const int kRecords = 2000;
const int kCards = 300;

std::string stageId(int nScene, int nStage)
{
    return "i" + std::to_string(nScene) + "-" + std::to_string(nStage);
}

int sceneId(int nMap, int nScene)
{
    return nMap * 100 + nScene;
}

// The store, the scene table and the pool filled for the star count; the floor's plain copies.
struct StarsWorld
{
    std::vector<std::vector<std::string>> stagesOfScene;  // scenes of maps 1 to 20 in order
    std::vector<std::pair<std::string, int>> records;
};

StarsWorld buildStarsWorld()
{
    StarsWorld world;
    std::string scenes = R"({"TNInstanceScene":[)";
    bool bFirst = true;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    for (int nMap = 1; nMap <= kMaps; ++nMap) {
        for (int nScene = 0; nScene < kScenesPerMap; ++nScene) {
            const int nId = sceneId(nMap, nScene);
            scenes += std::string(bFirst ? "" : ",") + R"({"TNWorldMapID":)" + std::to_string(nMap) +
                      R"(,"TNInstanceSceneID":)" + std::to_string(nId) + R"(,"InstanceType":1})";
            bFirst = false;
            std::string stages;
            std::vector<std::string> ids;
            for (int nStage = 1; nStage <= kStagesPerScene; ++nStage) {
                ids.push_back(stageId(nId, nStage));
                stages += std::string(stages.empty() ? "" : ",") + R"({"TNInstance":{"TNInstanceID":")" + ids.back() +
                          R"(","TNInstanceSceneID":)" + std::to_string(nId) + R"(,"InstanceNum":)" +
                          std::to_string(nStage) + R"(,"PassFlag":1},"TNInstanceAward":[],"TNAttackBoss":{},)"
                          R"("TNBossTeamMember":[]})";
            }
            world.stagesOfScene.push_back(ids);
            std::string scene = R"({"attackBoss":[)" + stages + R"(],"attackZQ":[]})";
            KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(scene.c_str());
            if (pEngine) CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson());
        }
    }
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    CDefinitionData::shared()->parseJson_TNInstanceScene((scenes + "]}").c_str());

    // Every stage of the first 2,000 in table order has a record with 1 to 3 stars.
    CUserData* pStore = CUserData::shared();
    for (int i = 0; i < kRecords; ++i) {
        const std::vector<std::string>& ids = world.stagesOfScene[i / kStagesPerScene];
        SC_TNInstanceRecord* pRecord = new SC_TNInstanceRecord();
        pRecord->TNInstanceRecordID = std::to_string(100000 + i);
        pRecord->TNInstanceID = ids[i % kStagesPerScene];
        pRecord->StarsObtained = 1 + i % 3;
        pStore->m_mapTNInstanceRecord[pRecord->TNInstanceRecordID] = pRecord;
        world.records.emplace_back(pRecord->TNInstanceID, pRecord->StarsObtained);
    }
    CUserInfo::shared()->m_pUserInfo.reset(new SC_UserInfo());
    CUserInfo::shared()->m_pUserInfo->m_nGeneralTNWorldMapID = kMaps;
    return world;
}

int plainTotalStars(const StarsWorld& world)
{
    std::unordered_map<std::string, int> stars;
    stars.reserve(world.records.size());
    for (const auto& record : world.records) stars[record.first] += record.second;
    int nTotal = 0;
    for (const std::vector<std::string>& scene : world.stagesOfScene) {
        for (const std::string& id : scene) {
            auto found = stars.find(id);
            if (found != stars.end()) nTotal += found->second;
        }
    }
    return nTotal;
}

void report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& floor)
{
    const double oursMs = benchutil::medianMs(ours);
    const double floorMs = benchutil::medianMs(floor);
    state.counters["ours_ms"] = oursMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
    state.counters["frame_fraction"] = oursMs / benchutil::kBudgetMs;
}

void BM_TotalStars(benchmark::State& state)
{
    const StarsWorld world = buildStarsWorld();
    CUserData* pStore = CUserData::shared();
    const int nExpected = plainTotalStars(world);
    std::vector<double> ours, floor;
    for (auto _ : state) {
        int nOurs = 0, nFloor = 0;
        ours.push_back(benchutil::timeMs([&] { nOurs = pStore->getTotalStarsObtain(1); }));
        floor.push_back(benchutil::timeMs([&] { nFloor = plainTotalStars(world); }));
        if (nOurs != nExpected || nFloor != nExpected) state.SkipWithError("the star counts differ");
        state.SetIterationTime((ours.back() + floor.back()) / 1000.0);
    }
    report(state, ours, floor);
    CUserData::purgeShared();
    CInstanceData::purgeShared();
    CDefinitionData::purgeShared();
    CUserInfo::purgeShared();
}

struct PlainCard
{
    int nUsed, nStars, nExp, nDefinition;
};

void BM_HeroCollege(benchmark::State& state)
{
    // Names of two or three common characters from the unified block, all of them in GBK.
    std::string heroes = R"({"HeroDefinition":[)";
    std::vector<std::string> names;
    for (int i = 0; i < kCards; ++i) {
        std::string name;
        for (int c : {0x4E00 + (i * 37) % 0x4000, 0x4E00 + (i * 91 + 5) % 0x4000, 0x5000 + i % 7}) {
            name += (char)(0xE0 | (c >> 12));
            name += (char)(0x80 | ((c >> 6) & 0x3F));
            name += (char)(0x80 | (c & 0x3F));
        }
        names.push_back(name);
        heroes += std::string(i ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(1000 + i) +
                  R"(,"HeroName":")" + name + R"("})";
    }
    CDefinitionData::shared()->parseJson_HeroDefinition((heroes + "]}").c_str());
    CUserData* pStore = CUserData::shared();
    std::vector<PlainCard> plain;
    for (int i = 0; i < kCards; ++i) {
        SC_TNUserHeroCards* pCard = new SC_TNUserHeroCards();
        pCard->TNUserHeroCardsID = std::to_string(i);
        pCard->HeroDefinitionID = 1000 + (i * 7) % kCards;
        pCard->Used = i % 5 == 0 ? 1 : 0;
        pCard->Stars = 1 + i % 5;
        pCard->TotalExp = (i % 4) * 100;
        pStore->m_mapTNUserHeroCards[pCard->TNUserHeroCardsID] = pCard;
    }
    // The floor walks the cards in the same (key) order.
    for (const auto& entry : pStore->m_mapTNUserHeroCards)
        plain.push_back(PlainCard{entry.second->Used, entry.second->Stars, entry.second->TotalExp,
                                  entry.second->HeroDefinitionID - 1000});

    std::vector<double> ours, floor;
    for (auto _ : state) {
        size_t nOurs = 0;
        ours.push_back(benchutil::timeMs([&] { nOurs = pStore->getVecSCTNUserHeroCards_UseInHeroCollege().size(); }));
        floor.push_back(benchutil::timeMs([&] {
            std::vector<std::string> gbk(plain.size());
            for (size_t i = 0; i < plain.size(); ++i) KelvoHelper::CKVMethod::utf8_to_mbcs(names[plain[i].nDefinition], gbk[i]);
            std::vector<size_t> order(plain.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                if (plain[a].nUsed != plain[b].nUsed) return plain[a].nUsed > plain[b].nUsed;
                if (plain[a].nStars != plain[b].nStars) return plain[a].nStars > plain[b].nStars;
                if (plain[a].nExp != plain[b].nExp) return plain[a].nExp > plain[b].nExp;
                return gbk[a] < gbk[b];
            });
            benchmark::DoNotOptimize(order.data());
        }));
        if (nOurs != (size_t)kCards) state.SkipWithError("cards missing from the list");
        state.SetIterationTime((ours.back() + floor.back()) / 1000.0);
    }
    report(state, ours, floor);
    CUserData::purgeShared();
    CDefinitionData::purgeShared();
}

}  // namespace

BENCHMARK(BM_TotalStars)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK(BM_HeroCollege)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK_MAIN();
