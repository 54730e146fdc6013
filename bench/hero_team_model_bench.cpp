// The hero list model as window 27 builds it when it opens, as a share of the 16.7 ms frame
// budget: 500 own hero cards (three star counts by four experience values, so most pairs tie on
// both numbers and compare GBK names) and 60 friend cards sorted, then the first own view for a
// team with its element lists. The floor does the same work plainly in the same iteration: the
// store's cards copied into plain records, every name converted to GBK once, std::stable_sort,
// a vector of pointers as the view and five element vectors.
// "ratio" is ours over the floor; "frame_fraction" our median over the frame budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "base/CCAutoreleasePool.h"
#include "base_inc/KVDBConfig.h"
#include "base_inc/KVMethod.h"
#include "frame_budget.h"
#include "kvdb_shell_maps.h"
#include "sqlite/KVSqliteMgr.h"
#include "sqlite/KVSqliteTransaction.h"
#include "testkit/CCTempDir.h"

namespace {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";
const int kOwnCards = 500;
const int kFriendCards = 60;
const int kHeroes = 40;

std::string utf8(unsigned int cp)
{
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

// Forty two-character names over eight first characters, so names share prefixes.
void loadWorld()
{
    std::string rows = "{\"HeroDefinition\":[";
    for (int i = 0; i < kHeroes; ++i) {
        rows += std::string(i ? "," : "") + "{\"HeroDefinitionID\":" + std::to_string(1000 + i) +
                ",\"HeroNum\":" + std::to_string(i + 1) + ",\"HeroName\":\"" + utf8(0x5000 + (i % 8) * 211) +
                utf8(0x6000 + i * 97) + "\",\"Porperty\":" + std::to_string(i % 5 + 1) + "}";
    }
    CDefinitionData::shared()->parseJson_HeroDefinition((rows + "]}").c_str());
    CUserData* pStore = CUserData::shared();
    KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
    for (int i = 0; i < kOwnCards; ++i) {
        SC_TNUserHeroCards card;
        card.TNUserHeroCardsID = "hc" + std::to_string(100000 + i * 7919 % 100000);
        card.HeroDefinitionID = 1000 + (i * 13) % kHeroes;
        card.Porperty = i % 5 + 1;
        card.Stars = 3 + i % 3;
        card.TotalExp = (i / 3 % 4) * 1000;
        card.Used = i < 5 ? 1 : 0;
        pStore->updateRecTNUserHeroCards(&card);
    }
    for (int i = 0; i < kFriendCards; ++i) {
        SC_TNFriendCard card;
        card.TNFriendCardID = "fc" + std::to_string(1000 + i);
        card.HeroDefinitionID = 1000 + (i * 7) % kHeroes;
        card.Stars = 3 + i % 2;
        card.CardLevel = 10 + i % 3;
        pStore->updateRecTNFriendCard(&card);
    }
    transaction.commit();
}

// Ours: the model built and its first own view; the view's length.
size_t oursBuild(const st_TeamInstance_HeroTeam& team, const std::string* pIDs)
{
    CGuiHeroTeamModel::purgeShared();
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    return pModel->getHeroTeamMemberArrayWithCurHeroTeam(&team, pIDs).size() + pModel->getFriendHeroList().size();
}

struct Plain
{
    std::string key;
    int stars;
    int second;
    int element;
    std::string name;
};

void plainSort(std::vector<Plain>& cards)
{
    std::stable_sort(cards.begin(), cards.end(), [](const Plain& a, const Plain& b) {
        if (a.stars != b.stars) return a.stars > b.stars;
        if (a.second != b.second) return a.second > b.second;
        return a.name < b.name;
    });
}

std::string gbkName(int nHeroDefinitionID)
{
    std::string out;
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(nHeroDefinitionID);
    if (pDef) KelvoHelper::CKVMethod::utf8_to_mbcs(pDef->HeroName, out);
    return out;
}

size_t floorBuild()
{
    CUserData* pStore = CUserData::shared();
    std::vector<Plain> own;
    own.reserve(pStore->m_mapTNUserHeroCards.size());
    for (const auto& e : pStore->m_mapTNUserHeroCards)
        own.push_back({e.first, e.second->Stars, e.second->TotalExp, e.second->Porperty, gbkName(e.second->HeroDefinitionID)});
    plainSort(own);
    std::vector<Plain> friends;
    for (const auto& e : pStore->m_mapTNFriendCard)
        friends.push_back({e.first, e.second->Stars, e.second->CardLevel, 0, gbkName(e.second->HeroDefinitionID)});
    plainSort(friends);
    std::vector<Plain*> view;
    std::vector<Plain*> elements[5];
    for (Plain& p : own) {
        view.push_back(&p);
        if (p.element >= 1 && p.element <= 5) elements[p.element - 1].push_back(&p);
    }
    return view.size() + friends.size();
}

void BM_HeroListModelFirstView(benchmark::State& state)
{
    cocos2d::testkit::TempDir dir;
    dir.useAsWritablePath();
    kvdbtest::initBasicAsShell();
    kvdbtest::initUserAsShell(kUserId, kUserKey);
    CUserInfo::shared()->setAccountInfo(kUserId, kUserKey);
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    loadWorld();
    st_TeamInstance_HeroTeam team;
    std::string ids[5];
    for (int i = 0; i < 5; ++i) {
        team.Members[i].SavedTNUserHeroCardsID = "hc" + std::to_string(100000 + i * 7919 % 100000);
        ids[i] = team.Members[i].SavedTNUserHeroCardsID;
    }
    const size_t nExpected = kOwnCards + kFriendCards;
    std::vector<double> ours, floor;
    for (auto _ : state) {
        size_t nOurs = 0, nFloor = 0;
        ours.push_back(benchutil::timeMs([&] { nOurs = oursBuild(team, ids); }));
        floor.push_back(benchutil::timeMs([&] { nFloor = floorBuild(); }));
        if (nOurs != nExpected || nFloor != nExpected) state.SkipWithError("a build lost cards");
        state.SetIterationTime((ours.back() + floor.back()) / 1000.0);
    }
    const double oursMs = benchutil::medianMs(ours);
    const double floorMs = benchutil::medianMs(floor);
    state.counters["ours_ms"] = oursMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
    state.counters["frame_fraction"] = oursMs / benchutil::kBudgetMs;
    CGuiHeroTeamModel::purgeShared();
    CUserData::purgeShared();
    CDefinitionData::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    CUserInfo::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

BENCHMARK(BM_HeroListModelFirstView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK_MAIN();
