// Saving the player record, as every profile setter does, measured alternately in each
// iteration against a baseline that makes the same number of durable writes of the record's
// plain JSON text (CKVFileCommit: temporary file, flush, rename) without serialising, deflating
// or enciphering:
//  - once (saveData_UserInfo);
//  - fourteen times in a row, as a battle sync applies its fourteen profile setters.
// "frame_fraction" is our time over the 16.7 ms frame budget; "ratio" ours over the baseline.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "DataPool/UserInfo/UserInfo.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "local/KVFileCommit.h"
#include "testkit/CCTempDir.h"

namespace {

typedef std::chrono::steady_clock Clock;

const double kFrameBudget = 1.0 / 60.0;

const char* const kProfile =
    "{\"info\":{\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\",\"UserPhoto\":\"3\",\"UserID\":10001,"
    "\"Level\":12,\"VIPLevel\":1,\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,\"AntsCurrency\":85,"
    "\"GameCurrency\":15400,\"SkillResetTimes\":0,\"MaxSkillResetTimes\":3,\"PhysicalPower\":42,"
    "\"TotalPhysicalPower\":72,\"PhyReEveryNeedTime\":300,\"PhyReRemainingTime\":\"2024-05-01 09:30:00\","
    "\"FriendsTeamLastUsed\":\"\",\"FriendsHeroUsage\":2,\"FriendsHeroLastUsed\":\"2024-05-01 09:10:00\","
    "\"LastViewEmailTime\":\"2024-05-01 08:00:00\",\"AILevel\":1,\"MoveDuration\":4,"
    "\"LastSyncTime\":\"2024-05-01 09:12:44\",\"GeneralTNWorldMapID\":2,\"EssenceTNWorldMapID\":1,"
    "\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,\"LastLoginTime\":\"2024-05-01 09:00:05\","
    "\"CreateTime\":\"2024-04-20 18:22:10\"}}";

// The fourteen setters of a battle sync, in the order of the record.
bool applySyncSetters(CUserInfo* u, int n)
{
    bool ok = u->setLevel(12 + n % 2);
    ok = u->setCurrentLevelExp(340 + n) && ok;
    ok = u->setUpgradeNeedExp(1200) && ok;
    ok = u->setAntsCurrency(85 + n) && ok;
    ok = u->setGameCurrency(15400 + n) && ok;
    ok = u->setPhysicalPower(42 - n % 2) && ok;
    ok = u->setTotalPhysicalPower(72) && ok;
    ok = u->setPhyReRemainingTime("2024-05-01 09:30:00") && ok;
    ok = u->setFriendsTeamLastUsed("") && ok;
    ok = u->setFriendsHeroUsage(2 + n % 2) && ok;
    ok = u->setFriendsHeroLastUsed("2024-05-01 09:10:00") && ok;
    ok = u->setLastSyncTime("2024-05-01 09:12:44") && ok;
    ok = u->setGeneralTNWorldMapID(2) && ok;
    return u->setEssenceTNWorldMapID(1) && ok;
}

void saveRecord(benchmark::State& state, int saves)
{
    cocos2d::testkit::TempDir dir;
    dir.useAsWritablePath();
    if (!kvdbtest::initBasicAsShell() || !kvdbtest::initUserAsShell("10001", "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8") ||
        !CUserInfo::shared()->parseJsonData_UserInfo(kProfile) || !CUserInfo::shared()->saveData_UserInfo()) {
        state.SkipWithError("setup");
        return;
    }
    const std::string plainPath = KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_UserInfo) + "baseline";
    const std::string plain = kProfile;
    double ours = 0, base = 0;
    bool baseFirst = true;
    int n = 0;
    for (auto _ : state) {
        double oursNow = 0;
        for (int side = 0; side < 2; ++side) {
            Clock::time_point t0 = Clock::now();
            if ((side == 0) == baseFirst) {
                for (int i = 0; i < saves; ++i) KelvoDB::CKVFileCommit::commit(plainPath, plain.data(), plain.size());
                base += std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                bool ok = saves == 1 ? CUserInfo::shared()->saveData_UserInfo()
                                     : applySyncSetters(CUserInfo::shared(), ++n);
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
                if (!ok) state.SkipWithError("save failed");
            }
        }
        baseFirst = !baseFirst;
        ours += oursNow;
        state.SetIterationTime(oursNow);
    }
    state.counters["frame_fraction"] = ours / state.iterations() / kFrameBudget;
    state.counters["ratio"] = ours / base;
    state.counters["baseline_ms"] = base * 1000 / state.iterations();
    state.counters["saves"] = saves;
    CUserInfo::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
}

void BM_SaveUserInfoOnce(benchmark::State& state) { saveRecord(state, 1); }
void BM_SaveUserInfoSyncSetters14(benchmark::State& state) { saveRecord(state, 14); }

}  // namespace

BENCHMARK(BM_SaveUserInfoOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK(BM_SaveUserInfoSyncSetters14)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);
BENCHMARK_MAIN();
