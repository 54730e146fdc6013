// The mail pool merging a reply of 200 mails with two rewards each into an empty mail database:
// every mail and reward is saved as the pool saves it (an existence select, then an insert or
// update), the reply's rows in one transaction. Measured alternately in every iteration against
// the same 600 rows inserted by a connection of its own through two prepared INSERTs in one
// transaction; both sides start from emptied tables, emptied outside the timing.
// "frames" is ours in 16.7 ms frame budgets, "ratio" ours over the baseline.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "DataPool/MailData/MailData.h"
#include "DataPool/MailData/MailDataSql.h"
#include "base/CCAutoreleasePool.h"
#include "base_inc/KVDBConfig.h"
#include "frame_budget.h"
#include "kvdb_shell_maps.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"

namespace {

typedef std::chrono::steady_clock Clock;
typedef std::vector<std::string> Row;

const int kMails = 200;

struct Reply
{
    std::string text;
    std::vector<Row> mails;  // as the table will hold them, integers as text
    std::vector<Row> rewards;
};

Reply makeReply()
{
    Reply r;
    std::string list;
    for (int i = 0; i < kMails; ++i) {
        std::string id = std::to_string(500000 + i);
        std::string date = "2024-05-" + std::to_string(10 + i % 20) + " 09:" + std::to_string(10 + i % 50);
        std::string title = "Season reward, week " + std::to_string(i % 12);
        std::string message = "Thanks for playing! Your rewards for rank " + std::to_string(i) + " are attached.";
        std::string rewards;
        for (int k = 0; k < 2; ++k) {
            std::string rid = std::to_string(900000 + i * 2 + k);
            rewards += std::string(k ? "," : "") + "{\"TNEmailRewardID\":\"" + rid + "\",\"TNUserEmailID\":\"" + id +
                       "\",\"GoodsType\":" + std::to_string(1 + k) + ",\"GoodsID\":" + std::to_string(6001 + i) +
                       ",\"Amount\":" + std::to_string(5 + k) + ",\"GoodsStar\":1,\"GoodsLevel\":1}";
            r.rewards.push_back(
                {rid, id, std::to_string(1 + k), std::to_string(6001 + i), std::to_string(5 + k), "1", "1"});
        }
        list += std::string(i ? "," : "") + "{\"TNUserEmailID\":\"" + id +
                "\",\"SenderId\":\"0\",\"SenderName\":\"Guild hall\",\"Date\":\"" + date + "\",\"Title\":\"" + title +
                "\",\"EmailType\":1,\"Message\":\"" + message +
                "\",\"ReadFlag\":0,\"RewardFlag\":1,\"DeleteFlag\":0,\"DepositDefinitionID\":\"\",\"TNEmailReward\":[" +
                rewards + "]}";
        r.mails.push_back({id, "0", "Guild hall", date, title, "1", message, "0", "1", "0", ""});
    }
    r.text = "{\"code\":1,\"info\":{\"LastViewEmailTime\":\"2024-05-01 09:00:00\",\"TNUserEmail\":[" + list +
             "]},\"errMsg\":\"\"}";
    return r;
}

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, NULL, NULL, NULL) == SQLITE_OK;
}

bool insertAll(sqlite3* db, const char* sql, const std::vector<Row>& rows)
{
    sqlite3_stmt* stmt = NULL;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, NULL) != SQLITE_OK) return false;
    bool ok = true;
    for (const Row& row : rows) {
        for (size_t c = 0; c < row.size(); ++c)
            sqlite3_bind_text(stmt, (int)c + 1, row[c].c_str(), (int)row[c].size(), SQLITE_STATIC);
        ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool plainInsert(sqlite3* db, const Reply& r)
{
    if (!exec(db, "BEGIN;")) return false;
    bool ok = insertAll(db, "INSERT INTO TBL_TNUserEmail VALUES(?,?,?,?,?,?,?,?,?,?,?);", r.mails) &&
              insertAll(db, "INSERT INTO TBL_TNEmailReward VALUES(?,?,?,?,?,?,?);", r.rewards);
    return exec(db, ok ? "COMMIT;" : "ROLLBACK;") && ok;
}

class Setup
{
public:
    Setup()
    {
        m_dir.useAsWritablePath();
        m_ok = kvdbtest::initBasicAsShell() && kvdbtest::initUserAsShell("10001", "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8");
        // The tables exist from the start, as after a first mail, so both sides only fill them.
        m_ok = m_ok && CMailDataSql::createTblIfNotExist(KelvoDB::TblMailData_TNUserEmail) &&
               CMailDataSql::createTblIfNotExist(KelvoDB::TblMailData_TNEmailReward);
        m_ok =
            m_ok && sqlite3_open(KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_MailData).c_str(), &m_db) == SQLITE_OK;
    }
    ~Setup()
    {
        sqlite3_close(m_db);
        CMailData::purgeShared();
        KelvoDB::CKVSqliteMgr::purgeShared();
        KelvoDB::CKVDBConfig::clearUserRelated();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    bool ok() const { return m_ok; }
    sqlite3* db() const { return m_db; }
    // Empty tables and a new pool, so every run merges the same 200 new mails.
    bool empty()
    {
        CMailData::purgeShared();
        return exec(m_db, "DELETE FROM TBL_TNUserEmail;") && exec(m_db, "DELETE FROM TBL_TNEmailReward;");
    }

private:
    cocos2d::testkit::TempDir m_dir;
    sqlite3* m_db = NULL;
    bool m_ok = false;
};

void BM_MergeMailReply(benchmark::State& state)
{
    Setup setup;
    if (!setup.ok()) return state.SkipWithError("setup");
    static const Reply s_reply = makeReply();
    double oursTotal = 0, baseTotal = 0;
    bool baseFirst = true;
    for (auto _ : state) {
        double oursNow = 0;
        for (int side = 0; side < 2; ++side) {
            if (!setup.empty()) state.SkipWithError("emptying failed");
            if ((side == 0) == baseFirst) {
                Clock::time_point t0 = Clock::now();
                bool ok = plainInsert(setup.db(), s_reply);
                baseTotal += std::chrono::duration<double>(Clock::now() - t0).count();
                if (!ok) state.SkipWithError("baseline failed");
            } else {
                CMailData::shared()->getPostData(false);
                Clock::time_point t0 = Clock::now();
                bool ok = CMailData::shared()->parseJsonData(s_reply.text.c_str(), false) == 1;
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
                if (!ok || CMailData::shared()->m_vecTNUserEmail.size() != (size_t)kMails)
                    state.SkipWithError("merge failed");
            }
        }
        baseFirst = !baseFirst;
        oursTotal += oursNow;
        state.SetIterationTime(oursNow);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    double oursMs = oursTotal * 1000 / state.iterations();
    state.counters["frames"] = oursMs / benchutil::kBudgetMs;
    state.counters["ratio"] = oursTotal / baseTotal;
    state.counters["baseline_ms"] = baseTotal * 1000 / state.iterations();
    state.counters["rows"] = kMails * 3;
}

}  // namespace

BENCHMARK(BM_MergeMailReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK_MAIN();
