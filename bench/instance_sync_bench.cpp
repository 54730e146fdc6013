// The handling of a battle-record sync reply, which runs inside one frame after a battle:
//  - BM_SyncReply50: a reply answering 10 record files and carrying 50 records across the
//    holders plus a fourteen-member "TNUser": the reply read, the rows written in one
//    transaction, the player record saved once, the 10 files removed. Floor, measured
//    alternately in each iteration: the same 50 rows as prepared literal upserts in one bare
//    SQLite transaction, one durable write of the record file's bytes (CKVFileCommit) and the
//    same 10 unlinks. "frame_fraction" is ours over the 16.7 ms frame budget; "ratio" ours over
//    the floor.
//  - BM_ApplyTNUser: the apply step of a reply holding only the fourteen profile members (read
//    into the holders before timing), against one durable write of the record file's own bytes
//    (written, synced, renamed), the two alternating which goes first; "ratio" is the median
//    of ours over the median of the floor. The target is a ratio of at most 1.5.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"
#include "Network/NetLocalPool.h"
#include "local/KVFileCommit.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"

namespace {

// steady_clock is monotonic, so a change of the system time during a run can't make a measured
// interval negative or too long.
typedef std::chrono::steady_clock Clock;
// In seconds, as are the durations it divides: an interval of 0.005 s gives 0.005 * 60 = 0.3 of a
// frame.
const double kFrameBudget = 1.0 / 60.0;
// Shared by the reply's statuses, the record files written before timing and the floor's unlinks.
// These must cover the same IDs, or the two sides would remove different numbers of files.
const int kFiles = 10;

// The starting player record. Setup parses and saves it, so the record file exists before a
// benchmark reads its bytes. Its GameCurrency of 15400 is the base that tnUser() adds n to and
// BM_ApplyTNUser checks against.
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

// n moves some of the values, so successive replies really change the player. For n = 3 it gives
// AntsCurrency 88, GameCurrency 15403, CurrentLevelExp 343 and PhysicalPower 41.
std::string tnUser(int n)
{
    return "{\"AntsCurrency\":" + std::to_string(85 + n) + ",\"GameCurrency\":" + std::to_string(15400 + n) +
           ",\"Level\":12,\"CurrentLevelExp\":" + std::to_string(340 + n % 50) +
           ",\"UpgradeNeedExp\":1200,\"PhysicalPower\":" + std::to_string(40 + n % 2) +
           ",\"TotalPhysicalPower\":72,\"PhyReRemainingTime\":\"2024-05-01 09:30:00\",\"FriendsTeamLastUsed\":\"\","
           "\"FriendsHeroUsage\":2,\"FriendsHeroLastUsed\":\"2024-05-01 09:10:00\",\"LastSyncTime\":\"2024-05-01 "
           "09:12:44\",\"GeneralTNWorldMapID\":2,\"EssenceTNWorldMapID\":1,\"LevelUpgradeFlag\":0}";
}

// Turns a zero-based index into a record file name: 0 gives "1_0001" and 9 gives "1_0010". The
// reply and both sets of files take their names from here, so they match.
std::string fileID(int i)
{
    char id[16];
    snprintf(id, sizeof id, "1_%04d", i + 1);
    return id;
}

// 50 records: 10 instance records, 10 storage goods, 8 achievements, 6 daily rewards, 4 each of
// hero cards, exp cards, skill cards and symbols.
std::string recordSections(int n)
{
    // Writes one named JSON array, calling one(i) for each element and putting a comma before all
    // but the first. The commas between arrays are left to the caller.
    auto array = [](const char* key, int count, const std::function<std::string(int)>& one) {
        std::string out = std::string("\"") + key + "\":[";
        for (int i = 0; i < count; ++i) out += (i ? "," : "") + one(i);
        return out + "]";
    };
    std::string v = std::to_string(n);
    // The record IDs depend on i alone and n goes into a value, here TotalTimes. Each later reply
    // therefore replaces the same 50 rows instead of adding new ones, and the tables keep their
    // size over the iterations.
    std::string s = array("TNInstanceRecord", 10, [&](int i) {
        return "{\"TNInstanceRecordID\":\"IR-" + std::to_string(i) + "\",\"TNInstanceSceneID\":101,\"TNInstanceID\":\"1010" +
               std::to_string(i) + "\",\"FirstTimePass\":\"2024-05-01 12:00:00\",\"ChallengeDate\":\"2024-05-01 12:00:00\","
               "\"TotalTimes\":" + v + ",\"StarsObtained\":3}";
    });
    s += "," + array("TNAchievementRec", 8, [&](int i) {
        return "{\"TNAchievementRecID\":\"ACH-" + std::to_string(i) + "\",\"AchievementType\":" + std::to_string(i) +
               ",\"AchievementStage\":" + v + ",\"PickupStage\":1}";
    });
    s += "," + array("TNDailyRewardRec", 6, [&](int i) {
        return "{\"TNDailyRewardRecID\":\"DR-" + std::to_string(i) + "\",\"DailyActivityDefinitionID\":5,\"ActivityType\":" +
               std::to_string(i) + ",\"ActivityAmount\":" + v + ",\"ActivityTime\":\"2024-05-01 12:00:00\",\"PickupTime\":\"\"}";
    });
    // Opens the nested "Goods" object. The storage, hero card, exp card, skill card and symbol
    // arrays all go inside it, and the brace added at the return closes it.
    s += ",\"Goods\":{" + array("TNStorage", 10, [&](int i) {
        return "{\"TNStorageID\":\"ST-" + std::to_string(i) + "\",\"GoodsType\":3,\"GoodsID\":" + std::to_string(i) +
               ",\"Amount\":" + v + "}";
    });
    s += "," + array("TNUserHeroCards", 4, [&](int i) {
        return "{\"TNUserHeroCardsID\":\"HC-" + std::to_string(i) + "\",\"HeroDefinitionID\":1001,\"Stars\":3,\"TotalExp\":" + v + "}";
    });
    s += "," + array("TNUserExpCards", 4, [&](int i) {
        return "{\"TNUserExpCardsID\":\"EX-" + std::to_string(i) + "\",\"ExpCardNum\":2,\"Amount\":" + v + "}";
    });
    s += "," + array("TNUserSkillCards", 4, [&](int i) {
        return "{\"TNUserSkillCardsID\":\"SK-" + std::to_string(i) + "\",\"SkillDefinitionID\":12,\"Amount\":" + v + "}";
    });
    s += "," + array("TNUserSymbol", 4, [&](int i) {
        return "{\"TNUserSymbolID\":\"SY-" + std::to_string(i) + "\",\"SymbolDefinitionID\":4,\"Amount\":" + v + "}";
    });
    return s + "}";
}

// Builds the whole reply text. Without records the status array stays empty and the sections are
// left out, so "TNUser" is the one part that carries data.
std::string reply(int n, bool withRecords)
{
    std::string statuses = "\"SyncStatus\":[";
    for (int i = 0; withRecords && i < kFiles; ++i)
        statuses += (i ? "," : "") + std::string("{\"FileID\":\"") + fileID(i) + "\",\"SyncResult\":1}";
    statuses += "]";
    return "{\"code\":1,\"info\":{" + statuses + (withRecords ? "," + recordSections(n) : std::string()) +
           ",\"TNUser\":" + tnUser(n) + "},\"errMsg\":\"\"}";
}

// Prepares a logged-in user with a saved player record in a temporary folder, and tears the
// singletons down again so that the next repetition starts afresh.
struct Setup
{
    cocos2d::testkit::TempDir dir;
    // Stays false unless every step of the constructor's chain succeeds. The benchmarks must test
    // it before they touch the pools.
    bool ok = false;
    Setup()
    {
        // Must come before the initialisation below, so that the stores' files are made in the
        // temporary folder.
        dir.useAsWritablePath();
        // The steps run in order and stop at the first failure: the stores are set up first, then
        // the account, then the profile is read and saved.
        ok = kvdbtest::initBasicAsShell() && kvdbtest::initUserAsShell("10001", "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8") &&
             CUserInfo::shared()->setAccountInfo("10001", "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8") &&
             CUserInfo::shared()->parseJsonData_UserInfo(kProfile) && CUserInfo::shared()->saveData_UserInfo();
    }
    ~Setup()
    {
        // Members are destroyed after this body, so the temporary folder object is still alive
        // while the singletons are purged.
        CInstanceSyncData::purgeShared();
        CUIWindowManager::purgeShared();
        CUserData::purgeShared();
        CUserInfo::purgeShared();
        KelvoDB::CKVSqliteMgr::purgeShared();
        KelvoDB::CKVDBConfig::clearUserRelated();
    }
};

// Takes a copy, so the caller's samples keep their order. With an even count it picks the upper of
// the two middle values: for 100 samples, index 50, the 51st smallest. No samples give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Reads a file exactly as it lies on disk, so the floor writes the same number of bytes as the
// stored file has. A file that can't be opened gives an empty string, the same as an empty file.
std::string rawBytes(const std::string& path)
{
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

// Makes one file per ID on each side, so that both the reply and the floor have ten real files to
// remove. The pool writes its own through saveRecord_Instance; the floor's are empty.
void writeRecordFiles(const std::string& folder, const std::string& floorFolder)
{
    SC_InstanceSync_FightRecord record;
    record.TNInstanceID = "10101";
    record.HeroFlag = 0;
    record.Winer = 1;
    record.PlayTime = 1714564800;
    for (int i = 0; i < kFiles; ++i) {
        CInstanceSyncData::shared()->saveRecord_Instance(&record, fileID(i).c_str());
        FILE* f = fopen((floorFolder + fileID(i)).c_str(), "wb");
        if (f) fclose(f);
    }
    (void)folder;
}

// The floor's upserts: the same rows as literal INSERT OR REPLACE statements of the store's own
// value lists, built before timing.
std::string floorStatements(const std::string& text)
{
    std::string sql;
    CInstanceSyncData* pPool = CInstanceSyncData::shared();
    // The parser takes a writable buffer, so it works on a copy and the caller's text stays intact
    // for the timed run. This is a full handling of the reply, done so that the pool's maps can be
    // read below.
    std::string copy = text;
    pPool->parseJsonData_Instance(&copy[0]);
    // The statement names no columns, so the value list must follow the table's column order. The
    // floor's tables are copied from the store's own, which keeps the two in step.
    auto add = [&sql](KelvoDB::E_TblUserData eTbl, const void* pRecord) {
        sql += "INSERT OR REPLACE INTO " + KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, eTbl) + " VALUES(" +
               CUserDataTbl::getValuesSql(eTbl, pRecord) + ");";
    };
    for (auto& e : pPool->getMapTNInstanceRecord()) add(KelvoDB::TblUserData_TNInstanceRecord, e.second);
    for (auto& e : pPool->getMapTNAchievementRec()) add(KelvoDB::TblUserData_TNAchievementRec, e.second);
    for (auto& e : pPool->getMapTNDailyRewardRec()) add(KelvoDB::TblUserData_TNDailyRewardRec, e.second);
    for (auto& e : pPool->getMapTNStorage()) add(KelvoDB::TblUserData_TNStorage, e.second);
    for (auto& e : pPool->getMapTNUserHeroCards()) add(KelvoDB::TblUserData_TNUserHeroCards, e.second);
    for (auto& e : pPool->getMapTNUserExpCards()) add(KelvoDB::TblUserData_TNUserExpCards, e.second);
    for (auto& e : pPool->getMapTNUserSkillCards()) add(KelvoDB::TblUserData_TNUserSkillCards, e.second);
    for (auto& e : pPool->getMapTNUserSymbol()) add(KelvoDB::TblUserData_TNUserSymbol, e.second);
    return sql;
}

void BM_SyncReply50(benchmark::State& state)
{
    Setup setup;
    if (!setup.ok) {
        state.SkipWithError("setup");
        return;
    }
    CInstanceSyncData* pPool = CInstanceSyncData::shared();
    const std::string folder = KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_InstanceSyncData);
    const std::string floorFolder = setup.dir.path() + "/floor/";
    ::mkdir(floorFolder.c_str(), 0700);
    // The floor's database: a copy of the store's tables, made by one warm-up reply.
    std::string warm = reply(0, true);
    // Run before the database file is copied, so that the tables and the 50 rows already exist in
    // it. It uses n = 0, while the loop starts at 1.
    pPool->parseJsonData_Instance(&warm[0]);
    const std::string dbFile = KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_UserData);
    // Comes before the file is read: a plain byte copy of an SQLite database is sure to be whole
    // only when no connection has work pending on it.
    KelvoDB::CKVSqliteMgr::purgeShared();
    std::string floorDb = floorFolder + "floor.db";
    {
        std::string bytes = rawBytes(dbFile);
        FILE* f = fopen(floorDb.c_str(), "wb");
        if (f) {
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(floorDb.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("floor database");
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        // Closing a null handle does nothing.
        sqlite3_close(db);
        return;
    }
    const std::string recordPath = KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_UserInfo) +
                                   KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserInfo, KelvoDB::TblUserInfo_UserInfo);
    double ours = 0, base = 0;
    bool baseFirst = true;
    int n = 0;
    for (auto _ : state) {
        ++n;
        std::string text = reply(n, true);
        // Must stay ahead of writeRecordFiles: it handles the same reply once, untimed, and that
        // reply names the ten files as synced. Files written earlier would be gone before the
        // clock starts.
        std::string statements = floorStatements(text);
        std::string recordBytes = rawBytes(recordPath);
        writeRecordFiles(folder, floorFolder);
        CUIWindowManager::shared()->ClearUIWndCommand();
        double oursNow = 0;
        for (int side = 0; side < 2; ++side) {
            Clock::time_point t0 = Clock::now();
            // Chooses the side to run. With baseFirst true, side 0 is the floor and side 1 is
            // ours; with it false, side 0 is ours and side 1 the floor. Each side thus runs once
            // per iteration.
            if ((side == 0) == baseFirst) {
                // BEGIN and COMMIT make the 50 upserts one transaction. Without them SQLite would
                // commit each statement by itself and the floor would pay for 50 commits.
                sqlite3_exec(db, ("BEGIN;" + statements + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
                KelvoDB::CKVFileCommit::commit(floorFolder + "record", recordBytes.data(), recordBytes.size());
                for (int i = 0; i < kFiles; ++i) ::remove((floorFolder + fileID(i)).c_str());
                base += std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                pPool->parseJsonData_Instance(&text[0]);
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
            }
        }
        // Proves that the timed call really removed the record files; a reply that was not handled
        // would otherwise pass as a very fast one.
        if (pPool->getRecordNum(false) != 0) state.SkipWithError("files left");
        baseFirst = !baseFirst;
        ours += oursNow;
        // The benchmark is registered with manual time, so this is the time it reports. The floor
        // and the preparation stay out of it.
        state.SetIterationTime(oursNow);
    }
    sqlite3_close(db);
    state.counters["frame_fraction"] = ours / state.iterations() / kFrameBudget;
    // A ratio of sums, which equals the ratio of the means because both sides run once per
    // iteration.
    state.counters["ratio"] = ours / base;
    state.counters["floor_ms"] = base * 1000 / state.iterations();
}

void BM_ApplyTNUser(benchmark::State& state)
{
    Setup setup;
    if (!setup.ok) {
        state.SkipWithError("setup");
        return;
    }
    CInstanceSyncData* pPool = CInstanceSyncData::shared();
    const std::string recordPath = KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_UserInfo) +
                                   KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserInfo, KelvoDB::TblUserInfo_UserInfo);
    // Lies beside the real record file, so both durable writes go to the same folder and the same
    // file system.
    const std::string floorPath = recordPath + "-floor";
    std::vector<double> ours, base;
    bool baseFirst = true;
    int n = 0;
    for (auto _ : state) {
        ++n;
        // Lives for one iteration: it is set up before the JSON engine is created and ends after
        // the timing, so its clean-up is not measured.
        CNetLocalPool pool;
        std::string text = reply(n, false);
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.c_str());
        // Reads the reply's "info" part into the holders without applying it. That step is left to
        // updateCurrentData, the one call timed on our side.
        if (!pEngine || !pPool->parseJson_fromInterface_Instance(
                            pEngine, KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info"))) {
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            state.SkipWithError("reply");
            break;
        }
        std::string recordBytes = rawBytes(recordPath);
        double oursNow = 0;
        for (int side = 0; side < 2; ++side) {
            Clock::time_point t0 = Clock::now();
            if ((side == 0) == baseFirst) {
                KelvoDB::CKVFileCommit::commit(floorPath, recordBytes.data(), recordBytes.size());
                base.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            } else {
                pPool->updateCurrentData();
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
            }
        }
        // Checks that the apply step reached the player: in the third iteration GameCurrency must
        // be 15403.
        if (CUserInfo::shared()->m_pUserInfo->m_nGameCurrency != 15400 + n) state.SkipWithError("not applied");
        baseFirst = !baseFirst;
        ours.push_back(oursNow);
        state.SetIterationTime(oursNow);
    }
    // Medians: a durable write now and then waits long on a shared disk, on either side.
    state.counters["frame_fraction"] = median(ours) / kFrameBudget;
    state.counters["ratio"] = median(ours) / median(base);
    state.counters["floor_ms"] = median(base) * 1000;
    state.counters["ours_ms"] = median(ours) * 1000;
}

}  // namespace

// An even, fixed iteration count lets each side go first equally often, here 20 times each. Each
// repetition calls the function anew, with its own Setup and temporary folder.
BENCHMARK(BM_SyncReply50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3);
BENCHMARK(BM_ApplyTNUser)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);
BENCHMARK_MAIN();
