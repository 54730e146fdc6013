// Window 27 (team selection) against the 16.7 ms frame budget, headless, on the window-test kit:
// - opening it for a boss stage with 300 own hero cards and 30 friend cards: the hero list model
//   rebuilt and the own list's items in view built in the push (the rest follow over the next
//   frames; the worst of those frames is reported too), beside the floor of building the window's
//   page and one list item page per own hero from their layouts alone;
// - one Fight press: the battle team with its equipment, the drop rolls, the fight state entered
//   with its level, the battle record and the player record written; beside the floor of the
//   press's two durable writes (the same record bytes and player-record bytes committed plainly).
// Every repetition starts from the same state: the generator's state is fixed, the record and the
// stamina are put back and the game goes back from the fight to the town between presses.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/GameState_Fight.h"
#include "Game/TNMathMethod.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Instance/GuiInstanceTeam.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "WindowDriver.h"
#include "analytics/AnalyticsService.h"
#include "base_inc/KVDBConfig.h"
#include "base_inc/KVDBDefine.h"
#include "frame_budget.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/json/KVJsonEngine.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kOwnCards = 300;
const int kFriendCards = 30;
const int kHeroes = 40;

std::string heroes()
{
    std::string rows;
    for (int i = 0; i < kHeroes; ++i)
        rows += std::string(i ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(9000 + i) + R"(,"HeroNum":)" +
                std::to_string(i + 1) + R"(,"HeroName":"Hero)" + std::to_string(i) + R"(","Porperty":)" +
                std::to_string(i % 5 + 1) +
                R"(,"MinLevel":1,"MaxLevel":40,"BaseHP":1000,"HPStep":0,"BaseAttackPower":200,"AttackPowerStep":0,)"
                R"("BaseRestoreHP":80,"RestoreHPStep":0,"BaseDefensePower":50,"DefensePowerStep":0,"MinStars":2,)"
                R"("BulletFlyingTime":9,"BulletDefinitionID":2,"ShootPointX":90,"ShootPointY":70,"HeroAnimation":"hero1",)"
                R"("MeleeUnit":1,"ShrinkRatio":100})";
    return "[" + rows + "]";
}

// 300 own cards, three teams (the first with five members and 10 % equipment) and 30 friend cards.
std::string userData()
{
    std::string cards;
    for (int i = 0; i < kOwnCards; ++i)
        cards += std::string(i ? "," : "") + R"({"TNUserHeroCardsID":"c)" + std::to_string(i) + R"(","HeroDefinitionID":)" +
                 std::to_string(9000 + (i * 7) % kHeroes) + R"(,"Porperty":)" + std::to_string(i % 5 + 1) +
                 R"(,"Stars":)" + std::to_string(2 + i % 4) + R"(,"CardLevel":)" + std::to_string(1 + i % 30) +
                 R"(,"HP":1000,"AttackPower":300,"RestoreHP":90,"DefensePower":150,"SkillDefinitionID":4001,)"
                 R"("SkillLevel":2,"HeroPower":)" + std::to_string(100 + i) + R"(,"Used":0})";
    std::string teams;
    for (int t = 1; t <= 3; ++t) {
        std::string members;
        for (int m = 0; m < (t == 1 ? 5 : 1); ++m)
            members += std::string(m ? "," : "") + R"({"TNCardTeamMemberID":"m)" + std::to_string(t * 10 + m) +
                       R"(","TNCardTeamID":"T)" + std::to_string(t) + R"(","TNUserHeroCardsID":"c)" + std::to_string(t * 10 + m) +
                       R"(","Position":)" + std::to_string(m + 1) + "}";
        teams += std::string(t > 1 ? "," : "") + R"({"TNCardTeamID":"T)" + std::to_string(t) + R"(","TeamNum":)" +
                 std::to_string(t) + R"(,"Usage":1,"TeamSkillID":0,"TeamPower":0,"TeamEquipmentID":")" +
                 (t == 1 ? "e10" : "") + R"(","CardTeamMember":[)" + members + "]}";
    }
    std::string friends;
    for (int i = 0; i < kFriendCards; ++i)
        friends += std::string(i ? "," : "") + R"({"TNFriendCardID":"F)" + std::to_string(i) + R"(","TNUserHeroCardsID":")" +
                   std::to_string(9100 + i) + R"(","FriendID":")" + std::to_string(10100 + i) + R"(","FriendName":"Friend)" +
                   std::to_string(i) + R"(","Usage":0,"LastUseTime":"","Level":14,"HeroDefinitionID":)" +
                   std::to_string(9000 + i % kHeroes) +
                   R"(,"HP":800,"AttackPower":390,"RestoreHP":130,"DefensePower":210,"HeroPower":2100,"Stars":4,)"
                   R"("CardLevel":30,"SkillDefinitionID":4003,"SkillLevel":3})";
    return R"({"TNUserHeroCards":[)" + cards +
           R"(],"TNUserEquipment":[{"TNUserEquipmentID":"e10","GoodsID":1,"EquipLevel":1,"UsageFlag":1,"EquipName":"Ten",)"
           R"("TotalCredit":0,"TeamSkillID":0,"HP":10.0,"Attack":0.0,"Defense":0.0,"Restore":0.0,"Skill":0.0}],)"
           R"("UserCardTeam":[)" + teams + R"(],"TNFriendCard":[)" + friends + "]}";
}

// Scene 4's boss stage "4-1" with a gold drop and a card drop.
const char* const kStages = R"({
 "attackBoss":[{"TNInstance":{"TNInstanceID":"4-1","TNInstanceSceneID":4,"InstanceNum":1,"ExpEarn":35,
   "InitialStamina":6,"StaminaNeeded":6},
   "TNInstanceAward":[{"TNInstanceAwardID":"gold","GoodsType":6,"GoodsID":0,"Amount":120,"ProbilityStart":1,"ProbilityEnd":500},
                      {"TNInstanceAwardID":"card","GoodsType":2,"GoodsID":1001,"Amount":1,"ProbilityStart":1,"ProbilityEnd":1000}],
   "TNAttackBoss":{"FireBeadProb":1,"WaterBeadProb":1,"WoodBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1},
   "TNBossTeamMember":[{"HeroDefinitionID":9001,"HeroLevel":1,"Position":1}]}],
 "attackZQ":[]})";

// The kit's driver with the player, the definitions, the cards and the stage.
struct TeamBench
{
    TeamBench()
    {
        d.player();
        d.definitions("HeroDefinition", heroes());
        d.definitions("TNInstanceScene", R"([{"TNWorldMapID":1,"TNInstanceSceneID":4,"InstanceType":2,"BossIntelligence":1}])");
        d.userRecords(userData());
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kStages);
        bOk = pEngine && CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()) > 0;
        CAnalyticsService::reset();
        CGuiTeamModel::purgeShared();
        // A press leaves the town for the fight.
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
    }
    ~TeamBench()
    {
        dropBattle();
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_Fight::purgeShared();
        CInstanceSyncData::purgeShared();
        CGuiTeamModel::purgeShared();
        CAnalyticsService::reset();
    }
    CGuiInstanceTeam* open() { return d.push<CGuiInstanceTeam>(E_UIWND_InstanceTeam, {2, 1, 4, 0}); }
    void close()
    {
        d.manager()->popUIWnd(E_UIWND_InstanceTeam);
        d.step(1);
    }
    // Back to the town as a battle's end goes there. The state manager stays: purging it takes
    // the tables, resources and window rows of the whole run with it, and the next window 27
    // was then built from freed rows.
    void dropBattle()
    {
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
        d.manager()->clearAllUIWnd();
        d.step(1);
    }

    windowkit::WindowDriver d;
    bool bOk = false;
};

void BM_InstanceTeamOpen(benchmark::State& state)
{
    TeamBench bench;
    CGuiInstanceTeam* pFirst = bench.open();
    const int nOpened = pFirst ? windowkit::WindowDriver::listItems(pFirst, "UIList_HeroSelection_List") : 0;
    // The queued items follow, a few per frame.
    std::vector<double> filling;
    for (int f = 0; pFirst && f < 4 * kOwnCards &&
                    windowkit::WindowDriver::listItems(pFirst, "UIList_HeroSelection_List") < kOwnCards;
         ++f)
        filling.push_back(timeMs([&] { bench.d.step(1); }));
    const int nItems = pFirst ? windowkit::WindowDriver::listItems(pFirst, "UIList_HeroSelection_List") : 0;
    if (!bench.bOk || nItems != kOwnCards) {
        state.SkipWithError("window 27 did not open with the whole own list");
        return;
    }
    bench.close();
    std::vector<double> open, pages;
    for (auto _ : state) {
        CGuiInstanceTeam* pWindow = nullptr;
        open.push_back(timeMs([&] { pWindow = bench.open(); }));
        if (!pWindow) {
            state.SkipWithError("window 27 did not open");
            return;
        }
        bench.close();
        // The floor: the same layouts built, nothing bound or filled.
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("InstanceTeam.uii", false));
            for (int i = 0; i < kOwnCards; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("InstanceTeam_Item.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
        // The allocator sorts the floor's thousands of freed nodes on its next large request;
        // done here, so the next opening is not charged for the floor's garbage.
        malloc_trim(0);
    }
    const double openMs = medianMs(open), pagesMs = medianMs(pages);
    state.counters["list_items"] = nItems;
    state.counters["items_at_open"] = nOpened;
    state.counters["fill_frames"] = (double)filling.size();
    state.counters["fill_worst_budget_share"] = filling.empty() ? 0 : *std::max_element(filling.begin(), filling.end()) / kBudgetMs;
    state.counters["fill_median_budget_share"] = filling.empty() ? 0 : medianMs(filling) / kBudgetMs;
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
}

// The plain bytes of a stored file, or "" when it can't be read.
template <class Name>
std::string storedBytes(KelvoDB::E_LocalDBType eDB, Name name)
{
    char* pData = nullptr;
    long nSize = 0;
    if (!KelvoDB::CKVFileAccess::readFile(eDB, name, &pData, &nSize)) return "";
    std::string bytes(pData, (size_t)nSize);
    delete[] pData;
    return bytes;
}

void BM_InstanceTeamFightPress(benchmark::State& state)
{
    TeamBench bench;
    if (!bench.bOk) {
        state.SkipWithError("the stage did not load");
        return;
    }
    const std::string floorFolder = bench.d.userFolder() + "/";
    std::string recordBytes, playerBytes;
    std::vector<double> press, floor;
    for (auto _ : state) {
        CGuiInstanceTeam* pWindow = bench.open();
        if (!pWindow) {
            state.SkipWithError("window 27 did not open");
            return;
        }
        pWindow->changeBookMarkForTeamNumIndex(0);
        CTNMathMethod::setRandomState(12345);
        press.push_back(timeMs([&] { pWindow->onClickBtn_Fight(); }));
        if (CGameStateManager::shared()->getCurrentGameStateType() != eGameState_Fight) {
            state.SkipWithError("the press did not enter the fight");
            return;
        }
        const std::string strFileId = CInstanceSyncData::shared()->getLastestFileID(false);
        if (recordBytes.empty()) {
            recordBytes = storedBytes(KelvoDB::LDBT_InstanceSyncData, strFileId.c_str());
            playerBytes = storedBytes(KelvoDB::LDBT_UserInfo, KelvoDB::TblUserInfo_UserInfo);
        }
        // The floor: the press's two durable writes of the same bytes.
        floor.push_back(timeMs([&] {
            KelvoDB::CKVFileCommit::commit(floorFolder + "record-floor", recordBytes.data(), recordBytes.size());
            KelvoDB::CKVFileCommit::commit(floorFolder + "player-floor", playerBytes.data(), playerBytes.size());
        }));
        // Back to where the press began.
        bench.dropBattle();
        CInstanceSyncData::shared()->removeRecord(strFileId.c_str());
        CUserInfo::shared()->setPhysicalPower(42);
        CAnalyticsService::reset();
    }
    if (recordBytes.empty() || playerBytes.empty()) state.SkipWithError("the press wrote no record");
    const double pressMs = medianMs(press), floorMs = medianMs(floor);
    state.counters["press_budget_share"] = pressMs / kBudgetMs;
    state.counters["two_writes_budget_share"] = floorMs / kBudgetMs;
    state.counters["ratio_to_writes"] = floorMs > 0 ? pressMs / floorMs : 0;
}

BENCHMARK(BM_InstanceTeamOpen)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_InstanceTeamFightPress)->Iterations(20)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("instance_team_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
