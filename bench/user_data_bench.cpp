// The user store with a large player: about 300 hero cards, 60 teams of 5 members, 800
// instance records and 200 storage rows, the other sections in proportion. Each figure is
// measured alternately in every iteration against a baseline on the same rows:
//  - BM_FullSync: parseJsonData of the whole reply (parse, records, clears and the INSERT batch
//    in one transaction) over one prepared INSERT per table binding the same rows in one
//    transaction after clearing the same tables;
//  - BM_Write500: an incremental "UserData" object of 500 storage rows (parsed beforehand)
//    written through the store, over clearing the table and binding the same 500 rows to one
//    prepared INSERT in one transaction. "speed_share" is baseline time over ours;
//  - BM_LoadAll: loadDBData(true) of the synced database over a bare prepared SELECT stepping
//    every row of the 25 tables.
// "ratio" is ours over the baseline.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <string>
#include <type_traits>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSchema.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "base/CCAutoreleasePool.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"

using KelvoDB::E_TblUserData;

namespace {

typedef std::chrono::steady_clock Clock;

// One cell as the baseline binds it: a whole number as an integer, anything else as its text
// (reals as the two-decimal text the store keeps), with SQLite's column affinity doing the rest.
struct Cell
{
    std::string text;
    bool bInteger;
    long long nInteger;
};
typedef std::vector<Cell> Row;

// The key field, writable (the schema helper hands it out read-only).
template <typename V>
std::string& userRecordKeyForBench(V& record)
{
    return const_cast<std::string&>(userRecordKey(record));
}

std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Record i of a type with every field set; the key and the team ids are given.
template <typename V>
std::string element(V& record, int i, Row& row)
{
    std::string json;
    int column = 0;
    visitUserColumns(record, [&](const char* name, auto& field, E_UserColumnKind kind) {
        using T = typename std::decay<decltype(field)>::type;
        ++column;
        std::string value;
        if constexpr (std::is_same<T, int>::value) {
            if (kind != UserColumn_Flag) field = i * 7 + column;
            value = std::to_string(field);
            json += (json.empty() ? "{" : ",") + jsonText(name) + ":" + value;
        } else if constexpr (std::is_same<T, float>::value) {
            field = (float)(i % 100) + 0.25f;
            char text[32];
            snprintf(text, sizeof(text), "%0.2f", field);
            value = text;
            json += (json.empty() ? "{" : ",") + jsonText(name) + ":" + value;
        } else {
            if (kind != UserColumn_Key && kind != UserColumn_KeyAny && field.empty())
                field = "2024-05-01 09:" + std::to_string(10 + i % 50) + ":00";
            value = field;
            json += (json.empty() ? "{" : ",") + jsonText(name) + ":" + jsonText(value);
        }
        row.push_back(Cell{value, std::is_same<T, int>::value, std::is_same<T, int>::value ? std::stoll(value) : 0});
    });
    return json + "}";
}

struct Player
{
    std::string reply;                            // the full-sync reply text
    std::vector<std::vector<Row>> rows{25};       // per table, as the database will hold them
    std::string write500;                         // {"TNStorage":[500 rows]}
    std::vector<Row> storage500;
};

template <typename V>
std::string section(Player& p, int count, int firstKey, int flag)
{
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        V record;
        userRecordKeyForBench(record) = std::to_string(firstKey + i);
        if (int* pFlag = userRecordOwnFriendFlag(record)) *pFlag = flag;
        Row row;
        json += (i ? "," : "") + element(record, i, row);
        p.rows[SC_UserRecordOf<V>::eTbl].push_back(row);
    }
    return json + "]";
}

std::string teams(Player& p, int count, int firstKey, int flag, int firstHero)
{
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        SC_TNCardTeam team;
        team.TNCardTeamID = std::to_string(firstKey + i);
        team.CardTeamFlag = flag;
        team.TeamEquipmentID = "";
        Row row;
        std::string text = element(team, i, row);
        p.rows[KelvoDB::TblUserData_TNCardTeam].push_back(row);
        text.pop_back();
        text += ",\"CardTeamMember\":[";
        for (int m = 0; m < 5; ++m) {
            SC_TNCardTeamMember member;
            member.TNCardTeamMemberID = std::to_string((firstKey + i) * 10 + m);
            member.TNCardTeamID = team.TNCardTeamID;
            member.TNUserHeroCardsID = std::to_string(firstHero + (i * 5 + m) % 300);
            Row memberRow;
            text += (m ? "," : "") + element(member, m, memberRow);
            p.rows[KelvoDB::TblUserData_TNCardTeamMember].push_back(memberRow);
        }
        json += (i ? "," : "") + text + "]}";
    }
    return json + "]";
}

Player makePlayer()
{
    Player p;
    std::string info;
    auto add = [&](const char* key, const std::string& array) {
        info += (info.empty() ? "" : ",") + jsonText(key) + ":" + array;
    };
    add("TNUserHeroCards", section<SC_TNUserHeroCards>(p, 300, 100000, 0));
    add("TNFriendHeroCards", section<SC_TNUserHeroCards>(p, 60, 900000, 1));
    add("TNUserEquipment", section<SC_TNUserEquipment>(p, 200, 200000, 0));
    add("TNFriendEquipment", section<SC_TNUserEquipment>(p, 40, 920000, 1));
    add("UserCardTeam", teams(p, 60, 3000, 0, 100000));
    add("FriendCardTeam", teams(p, 12, 9300, 1, 900000));
    add("TNUserExpCards", section<SC_TNUserExpCards>(p, 20, 400000, -1));
    add("TNUserSkillCards", section<SC_TNUserSkillCards>(p, 40, 500000, -1));
    add("TNInstanceRecord", section<SC_TNInstanceRecord>(p, 800, 600000, -1));
    add("TNActInstanceRecord", section<SC_TNActInstanceRecord>(p, 60, 700000, -1));
    add("TNStarAwardPickup", section<SC_TNStarAwardPickup>(p, 100, 800000, -1));
    add("TNFriendCard", section<SC_TNFriendCard>(p, 60, 810000, -1));
    add("TNUserLoginBonus", section<SC_TNUserLoginBonus>(p, 12, 820000, -1));
    add("TNUserOperationRec", section<SC_TNUserOperationRec>(p, 100, 830000, -1));
    add("TNDailyRewardRec", section<SC_TNDailyRewardRec>(p, 60, 840000, -1));
    add("TNAchievementRec", section<SC_TNAchievementRec>(p, 80, 850000, -1));
    add("TNWorshipRec", section<SC_TNWorshipRec>(p, 40, 860000, -1));
    add("TNStorage", section<SC_TNStorage>(p, 200, 870000, -1));
    add("TNFriends", section<SC_TNFriends>(p, 60, 880000, -1));
    add("TNUserSymbol", section<SC_TNUserSymbol>(p, 30, 890000, -1));
    add("Monthcard_log", section<SC_Monthcard_log>(p, 1, 10001, -1));
    add("TNNewUserTasksRec", section<SC_TNNewUserTasksRec>(p, 30, 910000, -1));
    add("TN7DayGiftPickupRec", section<SC_TN7DayGiftPickupRec>(p, 1, 930000, -1));
    add("UserPickupGiftRec", section<SC_UserPickupGiftRec>(p, 20, 940000, -1));
    add("TNStarBoxAwardPickup", section<SC_TNStarBoxAwardPickup>(p, 40, 950000, -1));
    p.reply = "{\"code\":1,\"info\":{" + info + "},\"errMsg\":\"\"}";

    Player scratch;
    p.write500 = "{\"TNStorage\":" + section<SC_TNStorage>(scratch, 500, 970000, -1) + "}";
    p.storage500 = scratch.rows[KelvoDB::TblUserData_TNStorage];
    return p;
}

// The plain road: one prepared statement per table, every row bound, in one transaction.
bool plainInsert(sqlite3* db, const std::vector<int>& tables, const std::vector<std::vector<Row>>& rows)
{
    bool ok = sqlite3_exec(db, "BEGIN;", NULL, NULL, NULL) == SQLITE_OK;
    for (int t : tables) {
        std::string name = KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, t);
        ok = ok && sqlite3_exec(db, ("DELETE FROM " + name).c_str(), NULL, NULL, NULL) == SQLITE_OK;
        if (rows[t].empty()) continue;
        std::string sql = "INSERT INTO " + name + " VALUES(?";
        for (size_t c = 1; c < rows[t][0].size(); ++c) sql += ",?";
        sql += ")";
        sqlite3_stmt* stmt = NULL;
        ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, NULL) == SQLITE_OK;
        for (const Row& row : rows[t]) {
            if (!ok) break;
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c].bInteger) {
                    sqlite3_bind_int64(stmt, (int)c + 1, row[c].nInteger);
                } else {
                    sqlite3_bind_text(stmt, (int)c + 1, row[c].text.data(), (int)row[c].text.size(), SQLITE_STATIC);
                }
            }
            ok = sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }
    return sqlite3_exec(db, ok ? "COMMIT;" : "ROLLBACK;", NULL, NULL, NULL) == SQLITE_OK && ok;
}

long plainSelectAll(sqlite3* db)
{
    long cells = 0;
    for (int t = 0; t < 25; ++t) {
        std::string sql = "SELECT * FROM " + KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, t);
        sqlite3_stmt* stmt = NULL;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, NULL) != SQLITE_OK) return -1;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) cells += sqlite3_column_bytes(stmt, c) >= 0;
        }
        sqlite3_finalize(stmt);
    }
    return cells;
}

class Setup
{
public:
    Setup()
    {
        m_dir.useAsWritablePath();
        m_ok = kvdbtest::initBasicAsShell() && kvdbtest::initUserAsShell("10001", "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8");
        // The baseline's own connection to the same file, opened as the store opens its own
        // (without SQLite's per-call lock: both are used on one thread).
        m_ok = m_ok && sqlite3_open_v2(KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_UserData).c_str(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       NULL) == SQLITE_OK;
        m_ok = m_ok && CUserData::shared()->parseJsonData((void*)player().reply.c_str()) == 1;
        // The store's own durability: its write-ahead log, synced at checkpoints only.
        m_ok = m_ok && sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", NULL, NULL, NULL) == SQLITE_OK;
    }
    ~Setup()
    {
        sqlite3_close(m_db);
        CUserData::purgeShared();
        KelvoDB::CKVSqliteMgr::purgeShared();
        KelvoDB::CKVDBConfig::clearUserRelated();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    bool ok() const { return m_ok; }
    sqlite3* db() const { return m_db; }
    static const Player& player()
    {
        static const Player s_player = makePlayer();
        return s_player;
    }

private:
    cocos2d::testkit::TempDir m_dir;
    sqlite3* m_db = NULL;
    bool m_ok = false;
};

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
                if (!base()) state.SkipWithError("baseline failed");
                baseTotal += std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                if (!ours()) state.SkipWithError("store failed");
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
            }
        }
        baseFirst = !baseFirst;
        oursTotal += oursNow;
        state.SetIterationTime(oursNow);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["ratio"] = oursTotal / baseTotal;
    state.counters["speed_share"] = baseTotal / oursTotal;
    state.counters["baseline_ms"] = baseTotal * 1000 / state.iterations();
}

void BM_FullSync(benchmark::State& state)
{
    Setup setup;
    if (!setup.ok()) return state.SkipWithError("setup");
    const Player& p = Setup::player();
    std::vector<int> tables;
    for (int t = 0; t < 25; ++t) {
        if (t != KelvoDB::TblUserData_TMP_TNInstanceRecord && t != KelvoDB::TblUserData_TMP_TNActInstanceRecord)
            tables.push_back(t);
    }
    alternate(
        state, [&] { return CUserData::shared()->parseJsonData((void*)p.reply.c_str()) == 1; },
        [&] { return plainInsert(setup.db(), tables, p.rows); });
    state.counters["rows"] = 0;
    for (int t : tables) state.counters["rows"] += p.rows[t].size();
}

void BM_Write500(benchmark::State& state)
{
    Setup setup;
    if (!setup.ok()) return state.SkipWithError("setup");
    const Player& p = Setup::player();
    KelvoHelper::KVJsonEngine* engine = KelvoHelper::KVJsonEngine::create(p.write500.c_str());
    if (!engine) return state.SkipWithError("json");
    engine->retain();
    std::vector<std::vector<Row>> rows(25);
    rows[KelvoDB::TblUserData_TNStorage] = p.storage500;
    alternate(
        state, [&] { return CUserData::shared()->parseJsonValue_UserData(engine, engine->getRootJson()) == 1 &&
                            CUserData::shared()->m_mapTNStorage.size() == 500; },
        [&] { return plainInsert(setup.db(), {KelvoDB::TblUserData_TNStorage}, rows); });
    engine->release();
}

void BM_LoadAll(benchmark::State& state)
{
    Setup setup;
    if (!setup.ok()) return state.SkipWithError("setup");
    alternate(
        state, [&] { return CUserData::shared()->loadDBData(true); }, [&] { return plainSelectAll(setup.db()) > 0; });
}

}  // namespace

BENCHMARK(BM_FullSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_Write500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_LoadAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK_MAIN();
