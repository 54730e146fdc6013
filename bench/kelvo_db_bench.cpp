// Login-time writing of user records, both ways measured in each round:
//  - ours: the owners' road for 2,000 hero-card rows: isTblExist, then one INSERT through
//    CKVSqliteMgr::sql_exec per row, each its own transaction;
//  - baseline: the same rows through one prepared statement inside one transaction, on a second
//    database file in the same folder, timed several times around ours in each round.
// A second run wraps the owners' road in BEGIN and COMMIT through sql_exec. The "ratio" counters
// tell whether owners that write many rows need transactions, and what is left without them;
// each is the median of the rounds' ratios, over enough rounds that repetitions agree.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"

using namespace KelvoDB;

namespace {

typedef std::chrono::steady_clock Clock;

const int kRows = 2000;

const SC_FieldNTConfig kHeroCardColumns[] = {
    {true, "TNUserHeroCardsID", FieldType_Text}, {false, "Porperty", FieldType_Integer},
    {false, "HeroDefinitionID", FieldType_Integer}, {false, "Stars", FieldType_Integer},
    {false, "CardLevel", FieldType_Integer},     {false, "TotalExp", FieldType_Integer},
    {false, "HP", FieldType_Integer},            {false, "AttackPower", FieldType_Integer},
    {false, "RestoreHP", FieldType_Integer},     {false, "DefensePower", FieldType_Integer},
    {false, "SkillDefinitionID", FieldType_Integer}, {false, "SkillLevel", FieldType_Integer},
    {false, "HeroPower", FieldType_Integer},     {false, "Used", FieldType_Integer},
    {false, "HeroFlag", FieldType_Integer},
};
const int kIntColumns = 14;

int cell(int row, int column) { return (row * 131 + column * 17) % 10000; }
std::string cardId(int row) { return "1002340" + std::to_string(row); }

void writeOwnersWay(CKVSqliteMgr* mgr, const std::vector<SC_FieldNT>& fields, bool inTransaction)
{
    if (inTransaction) mgr->sql_exec(LDBT_UserData, "BEGIN;", NULL, NULL, NULL);
    for (int r = 0; r < kRows; ++r) {
        if (!mgr->isTblExist(LDBT_UserData, TblUserData_TNUserHeroCards, fields)) return;
        std::string values = FieldValueStrWithSingleQuote(cardId(r).c_str());
        for (int c = 0; c < kIntColumns; ++c) values += "," + FieldValueStrWithSingleQuote(cell(r, c));
        std::string sql = mgr->getInsertSql(LDBT_UserData, TblUserData_TNUserHeroCards, values.c_str());
        mgr->sql_exec(LDBT_UserData, sql.c_str(), NULL, NULL, NULL);
    }
    if (inTransaction) mgr->sql_exec(LDBT_UserData, "COMMIT;", NULL, NULL, NULL);
}

void writeInOneTransaction(sqlite3* db, sqlite3_stmt* insert)
{
    sqlite3_exec(db, "BEGIN;", NULL, NULL, NULL);
    for (int r = 0; r < kRows; ++r) {
        std::string id = cardId(r);
        sqlite3_bind_text(insert, 1, id.c_str(), (int)id.size(), SQLITE_TRANSIENT);
        for (int c = 0; c < kIntColumns; ++c) sqlite3_bind_text(insert, c + 2, std::to_string(cell(r, c)).c_str(), -1,
                                                                SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT;", NULL, NULL, NULL);
}

int firstInt(void* out, int, char** values, char**)
{
    *static_cast<int*>(out) = values[0] ? atoi(values[0]) : -1;
    return 0;
}

void writeRecords(benchmark::State& state, bool inTransaction)
{
    cocos2d::testkit::TempDir dir;
    dir.useAsWritablePath();
    if (!kvdbtest::initBasicAsShell() || !kvdbtest::initUserAsShell("100234", "bench-key")) {
        state.SkipWithError("layout");
        return;
    }
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    std::vector<SC_FieldNT> fields;
    LoadSCFieldNTConfig(fields, kHeroCardColumns, sizeof kHeroCardColumns / sizeof kHeroCardColumns[0]);
    mgr->createTbl(LDBT_UserData, TblUserData_TNUserHeroCards, fields);

    // The baseline's own database beside the user-data one, with the same table.
    sqlite3* db = NULL;
    sqlite3_open((CKVDBConfig::getDBPath(LDBT_UserData) + "baseline").c_str(), &db);
    std::string create = "CREATE TABLE T (`TNUserHeroCardsID` TEXT NOT NULL PRIMARY KEY";
    for (int c = 1; c <= kIntColumns; ++c) create += ",`" + std::string(kHeroCardColumns[c].szName) + "` INTEGER";
    sqlite3_exec(db, (create + ");").c_str(), NULL, NULL, NULL);
    sqlite3_stmt* insert = NULL;
    sqlite3_prepare_v2(db, "INSERT INTO T VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);", -1, &insert, NULL);

    // The baseline takes a few milliseconds where the owners' road may wait seconds on the disk:
    // each round times it several times, half before and half after ours, and keeps the median.
    const int kBaselineRuns = 6;
    auto timeBaseline = [&] {
        sqlite3_exec(db, "DELETE FROM T;", NULL, NULL, NULL);
        Clock::time_point t0 = Clock::now();
        writeInOneTransaction(db, insert);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double base = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        mgr->sql_exec(LDBT_UserData, "DELETE FROM TBL_TNUserHeroCards;", NULL, NULL, NULL);
        std::vector<double> baseRuns;
        for (int i = 0; i < kBaselineRuns / 2; ++i) baseRuns.push_back(timeBaseline());
        Clock::time_point t0 = Clock::now();
        writeOwnersWay(mgr, fields, inTransaction);
        const double oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
        for (int i = 0; i < kBaselineRuns / 2; ++i) baseRuns.push_back(timeBaseline());
        std::sort(baseRuns.begin(), baseRuns.end());
        const double baseNow = baseRuns[baseRuns.size() / 2];
        base += baseNow;
        if (baseNow > 0) ratios.push_back(oursNow / baseNow);
        state.SetIterationTime(oursNow);
        int baseRows = -1, ourRows = -1;
        sqlite3_exec(db, "SELECT COUNT(*) FROM T;", firstInt, &baseRows, NULL);
        mgr->sql_exec(LDBT_UserData, "SELECT COUNT(*) FROM TBL_TNUserHeroCards;", firstInt, &ourRows, NULL);
        if (baseRows != kRows || ourRows != kRows) state.SkipWithError("row count");
    }
    // The median of the rounds' ratios: one round that waited long on the disk does not move it.
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["baseline_ms"] = base * 1000 / state.iterations();
    state.counters["rows"] = kRows;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    CKVSqliteMgr::purgeShared();
}

void BM_LoginRecordWrite2000(benchmark::State& state) { writeRecords(state, false); }
void BM_LoginRecordWrite2000InTransaction(benchmark::State& state) { writeRecords(state, true); }

}  // namespace

// Each row of the owners' road waits for the disk, so a few iterations take long enough.
BENCHMARK(BM_LoginRecordWrite2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(2);
BENCHMARK(BM_LoginRecordWrite2000InTransaction)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK_MAIN();
