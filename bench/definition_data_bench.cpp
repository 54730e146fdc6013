// The definition store at login, on the sample tables scaled to a realistic set of a few MB
// (500 heroes, 3,000 skill effects, 300 scenes, 1,000 skills, monsters and goods, 100 rows of
// every other table), each side measured alternately in every iteration:
//  - first login: parseJsonData of the whole reply (42 tables rebuilt as texts, read into
//    records, deflated, enciphered and written) against a bare rapidjson parse of the same reply;
//  - every later start: loadLocalJsonData (42 files read, deciphered, inflated and read into
//    records) against a bare rapidjson parse of the 42 table texts.
// "ratio" is ours over the baseline; "reply_mb" the size of the reply text.
//  - one frame of a list window's lookups: 100 whole-table walks (team combinations of a hero
//    and skill, goods of a type, a hero by number and stars) on 500 heroes, 300 combinations and
//    1,000 goods, against the same walks over plain vectors of the same records;
//    "frame_fraction" is ours over the 16.7 ms frame budget.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "base_inc/KVDBConfig.h"
#include "testkit/CCTempDir.h"

namespace {

typedef std::chrono::steady_clock Clock;

int rowsOf(const std::string& name)
{
    if (name == "HeroDefinition") return 500;
    if (name == "SkillEffectDefinition") return 3000;
    if (name == "TNInstanceScene") return 300;
    if (name == "SkillDefinition" || name == "MonsterDefinition" || name == "GoodsDefinition") return 1000;
    return 100;
}

// The sample table's records repeated to the row count, each copy with a key of its own.
std::string scaledTable(const std::string& name)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document sample;
    sample.Parse(text.str().c_str());
    const rapidjson::Value& rows = sample[name.c_str()];
    rapidjson::Document out;
    out.SetObject();
    rapidjson::Value array(rapidjson::kArrayType);
    for (int i = 0; i < rowsOf(name); ++i) {
        rapidjson::Value row(rows[(rapidjson::SizeType)(i % rows.Size())], out.GetAllocator());
        rapidjson::Value& key = row.MemberBegin()->value;
        if (key.IsString()) {
            std::string id = std::to_string(i + 1);
            key.SetString(id.c_str(), (rapidjson::SizeType)id.size(), out.GetAllocator());
        } else if (name != "TNInstanceScene" && name != "SkillEffectDefinition") {
            key.SetInt(i + 1);  // scenes and effects keep their shared keys, as the real tables do
        }
        array.PushBack(row, out.GetAllocator());
    }
    out.AddMember(rapidjson::Value(name.c_str(), out.GetAllocator()), array, out.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    out.Accept(writer);
    return buffer.GetString();
}

struct Set
{
    std::vector<std::string> tables;
    std::string reply;
};

const Set& scaledSet()
{
    static Set set;
    if (set.reply.empty()) {
        set.reply = "{\"code\":1,\"errMsg\":\"\",\"info\":{";
        for (int t = 0; t < 42; ++t) {
            std::string name = ns_DefinitionData::sDefinitionDataFileDB[t].szTblName;
            set.tables.push_back(scaledTable(name));
            const std::string& table = set.tables.back();
            set.reply += (t ? "," : "") + table.substr(1, table.size() - 2);
        }
        set.reply += "}}";
    }
    return set;
}

bool login()
{
    return CTNDataManager::shared()->initDBConfig_Basic() && CUserInfo::shared()->setAccountInfo("7", "K3Y") &&
           CTNDataManager::shared()->initDBConfig_UserRelated();
}

void logout()
{
    CDefinitionData::purgeShared();
    CUserInfo::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
}

template <typename Ours, typename Base>
void alternate(benchmark::State& state, Ours ours, Base base)
{
    double oursTotal = 0, baseTotal = 0;
    bool baseFirst = true;
    for (auto _ : state) {
        double oursNow = 0;
        for (int side = 0; side < 2; ++side) {
            Clock::time_point t0 = Clock::now();
            if ((side == 0) == baseFirst) {
                base();
                baseTotal += std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                if (!ours()) state.SkipWithError("the store refused the set");
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
            }
        }
        baseFirst = !baseFirst;
        oursTotal += oursNow;
        state.SetIterationTime(oursNow);
    }
    state.counters["ratio"] = oursTotal / baseTotal;
    state.counters["baseline_ms"] = baseTotal * 1000 / state.iterations();
}

void BM_FirstLoginFullDownload(benchmark::State& state)
{
    cocos2d::testkit::TempDir dir;
    dir.useAsWritablePath();
    if (!login()) {
        state.SkipWithError("setup");
        return;
    }
    const Set& set = scaledSet();
    alternate(
        state, [&] { return CDefinitionData::shared()->parseJsonData(const_cast<char*>(set.reply.c_str())); },
        [&] {
            rapidjson::Document d;
            d.Parse(set.reply.c_str());
            benchmark::DoNotOptimize(d.IsObject());
        });
    state.counters["reply_mb"] = set.reply.size() / 1e6;
    logout();
}

void BM_LaterStartLocalLoad(benchmark::State& state)
{
    cocos2d::testkit::TempDir dir;
    dir.useAsWritablePath();
    const Set& set = scaledSet();
    if (!login() || !CDefinitionData::shared()->parseJsonData(const_cast<char*>(set.reply.c_str()))) {
        state.SkipWithError("setup");
        return;
    }
    alternate(
        state, [] { return CDefinitionData::shared()->loadLocalJsonData(); },
        [&] {
            for (const std::string& table : set.tables) {
                rapidjson::Document d;
                d.Parse(table.c_str());
                benchmark::DoNotOptimize(d.IsObject());
            }
        });
    state.counters["reply_mb"] = set.reply.size() / 1e6;
    logout();
}

// 500 heroes, 300 combinations and 1,000 goods with spread values, in the store and in vectors.
struct LookupTables
{
    std::vector<SC_HeroDefinition> heroes;
    std::vector<SC_TeamCombDefinition> combs;
    std::vector<SC_GoodsDefinition> goods;
};

void fillLookupTables(CDefinitionData& store, LookupTables& plain)
{
    for (int i = 0; i < 500; ++i) {
        SC_HeroDefinition hero;
        hero.HeroDefinitionID = 1000 + i;
        hero.HeroNum = i / 5;
        hero.MinStars = i % 5 + 1;
        plain.heroes.push_back(hero);
        store.m_mmHeroDefinition.insert(std::make_pair(hero.HeroDefinitionID, new SC_HeroDefinition(hero)));
    }
    for (int i = 0; i < 300; ++i) {
        SC_TeamCombDefinition comb;
        comb.TeamCombDefinitionID = i + 1;
        comb.TeamMember1 = 1000 + (i * 7) % 500;
        comb.Member1Skill = i % 4;
        comb.TeamMember2 = 1000 + (i * 11) % 500;
        comb.Member2Skill = i % 3;
        comb.TeamMember3 = 1000 + (i * 13) % 500;
        comb.Member3Skill = i % 5;
        comb.TeamMember4 = -1;
        comb.TeamMember5 = -1;
        plain.combs.push_back(comb);
        store.m_mmTeamCombDefinition.insert(std::make_pair(comb.TeamCombDefinitionID, new SC_TeamCombDefinition(comb)));
    }
    for (int i = 0; i < 1000; ++i) {
        SC_GoodsDefinition item;
        item.GoodsID = i + 1;
        item.GoodsType = i % 10;
        plain.goods.push_back(item);
        store.m_mmGoodsDefinition.insert(std::make_pair(item.GoodsID, new SC_GoodsDefinition(item)));
    }
}

size_t plainFrame(const LookupTables& t, int n)
{
    size_t found = 0;
    for (int i = 0; i < 34; ++i) {
        const int hero = 1000 + (n + i * 17) % 500, skill = i % 4;
        std::vector<const SC_TeamCombDefinition*> combs;
        for (const SC_TeamCombDefinition& c : t.combs) {
            if ((c.TeamMember1 == hero && c.Member1Skill == skill) || (c.TeamMember2 == hero && c.Member2Skill == skill) ||
                (c.TeamMember3 == hero && c.Member3Skill == skill) || (c.TeamMember4 == hero && c.Member4Skill == skill) ||
                (c.TeamMember5 == hero && c.Member5Skill == skill)) {
                combs.push_back(&c);
            }
        }
        found += combs.size();
    }
    for (int i = 0; i < 33; ++i) {
        std::vector<const SC_GoodsDefinition*> goods;
        for (const SC_GoodsDefinition& g : t.goods) {
            if (g.GoodsType == (n + i) % 10) goods.push_back(&g);
        }
        found += goods.size();
    }
    for (int i = 0; i < 33; ++i) {
        const int num = (n + i * 3) % 100, stars = i % 5 + 1;
        for (const SC_HeroDefinition& h : t.heroes) {
            if (h.HeroNum == num && h.MinStars == stars) {
                ++found;
                break;
            }
        }
    }
    return found;
}

size_t storeFrame(const CDefinitionData& store, int n)
{
    size_t found = 0;
    for (int i = 0; i < 34; ++i) found += store.getSCTeamCombDefinition(1000 + (n + i * 17) % 500, i % 4).size();
    for (int i = 0; i < 33; ++i) found += store.getVecSCGoodsDefinitionByType((n + i) % 10).size();
    for (int i = 0; i < 33; ++i) found += store.getSCHeroDefinitionRecord((n + i * 3) % 100, i % 5 + 1) ? 1 : 0;
    return found;
}

void BM_LookupFrame(benchmark::State& state)
{
    CDefinitionData* store = new CDefinitionData();
    LookupTables plain;
    fillLookupTables(*store, plain);
    int n = 0;
    alternate(
        state,
        [&] {
            benchmark::DoNotOptimize(storeFrame(*store, n));
            return true;
        },
        [&] { benchmark::DoNotOptimize(plainFrame(plain, n++)); });
    state.counters["frame_fraction"] = state.counters["baseline_ms"] * state.counters["ratio"] / 1000.0 / (1.0 / 60.0);
    store->release();
}

}  // namespace

BENCHMARK(BM_LookupFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);
BENCHMARK(BM_FirstLoginFullDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(BM_LaterStartLocalLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK_MAIN();
