// The friend screen's refresh against the 16.7 ms frame budget, headless, on the window-test kit:
// a batched reply of 100 friends, 20 requests and 20 recommendations parsed by the friend data
// (the friends written to the user store's SQLite file in one transaction) and window 64's first
// build from it. The floor, in the same iteration: rapidjson parses the same text, one prepared
// INSERT per friend writes the same 100 rows to a database of its own in one transaction, and the
// window's page with one item page per friend and per recommendation is built from its layouts
// alone. Every iteration starts with no friend stored, so each one does the same work.
// "ratio" is ours over the floor; the budget shares are the medians over the frame budget.

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <string>
#include <vector>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "GameServerEnvironment.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/Friend/GuiFriend.h"
#include "WindowDriver.h"
#include "base_inc/KVDBConfig.h"
#include "base_inc/KVDBDefine.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"
#include "sqlite/KVSqliteMgr.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kFriends = 100;
const int kRequests = 20;
const int kRecommended = 20;

std::string batchReply()
{
    std::string friends, requests, recommended;
    for (int i = 0; i < kFriends; ++i)
        friends += std::string(i ? "," : "") + R"({"TNFriendsID":"F)" + std::to_string(1000 + i) + R"(","TNUserID":"u)" +
                   std::to_string(2000 + i) + R"(","UserID":)" + std::to_string(30000 + i) + R"(,"GuildName":"Guild )" +
                   std::to_string(i % 7) + R"(","Level":)" + std::to_string(1 + i % 40) + R"(,"UserName":"Friend )" +
                   std::to_string(i) + R"(","UserPhoto":"playerhead_)" + std::to_string(1 + i % 3) + R"(.png"})";
    for (int i = 0; i < kRequests; ++i)
        requests += std::string(i ? "," : "") + R"({"TNFriendRequestID":"R)" + std::to_string(100 + i) +
                    R"(","Applicant":"a)" + std::to_string(i) +
                    R"(","RequestDate":"2026-01-01 10:00:00","UserName":"Asker","Level":5,"UserPhoto":"playerhead_1.png"})";
    for (int i = 0; i < kRecommended; ++i)
        recommended += std::string(i ? "," : "") + R"({"TNUserID":"r)" + std::to_string(100 + i) + R"(","UserID":)" +
                       std::to_string(40000 + i) + R"(,"GuildName":"","UserName":"Stranger","Level":9,"UserPhoto":"playerhead_2.png"})";
    return R"([{"method":"getIncreaseFriends","result":{"code":1,"errMsg":"","info":{"TNFriends":[)" + friends +
           R"(]}}},{"method":"getFriendRequestList","result":{"code":1,"errMsg":"","info":{"TNFriendRequest":[)" + requests +
           R"(]}}},{"method":"getRecommendFriend","result":{"code":1,"errMsg":"","info":{"TNFriends":[)" + recommended +
           "]}}}]";
}

// The friends table emptied and its map too, so the next refresh inserts every row again.
void forgetFriends()
{
    const std::string sql = "DELETE FROM " + KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData,
                                                                              KelvoDB::TblUserData_TNFriends) + ";";
    KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, sql.c_str(), nullptr, nullptr, nullptr);
    CUserData::shared()->clear_map(CUserData::shared()->m_mapTNFriends);
}

// The floor's store: the same columns, written with one prepared statement in one transaction.
struct FloorStore
{
    explicit FloorStore(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return;
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS friends (TNFriendsID TEXT PRIMARY KEY, TNUserID TEXT, Level INT, "
                     "UserID INT, GuildName TEXT, UserName TEXT, UserPhoto TEXT);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO friends VALUES (?,?,?,?,?,?,?);", -1, &insert, nullptr);
    }
    ~FloorStore()
    {
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    bool write(const rapidjson::Value& friends)
    {
        if (!insert || !friends.IsArray()) return false;
        sqlite3_exec(db, "DELETE FROM friends;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        for (const rapidjson::Value& f : friends.GetArray()) {
            sqlite3_bind_text(insert, 1, f["TNFriendsID"].GetString(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, f["TNUserID"].GetString(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 3, f["Level"].GetInt());
            sqlite3_bind_int(insert, 4, f["UserID"].GetInt());
            sqlite3_bind_text(insert, 5, f["GuildName"].GetString(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 6, f["UserName"].GetString(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 7, f["UserPhoto"].GetString(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE) return false;
            sqlite3_reset(insert);
        }
        return sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
};

void BM_FriendRefreshAndFirstBuild(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player("\"Level\":12");
    d.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":20,"NumOfFriend":120}])");
    CGUIFriendData::purgeShared();
    const std::string reply = batchReply();
    FloorStore floorStore(d.userFolder() + "/floor.db");
    std::vector<double> ours, floor;
    int nItems = 0;
    for (auto _ : state) {
        forgetFriends();
        CGUIFriendData* pData = CGUIFriendData::shared();
        pData->getMultiPostData();
        CGuiFriend* pWindow = nullptr;
        int nParsed = 0;
        ours.push_back(timeMs([&] {
            nParsed = pData->parseMultiJsonData(const_cast<char*>(reply.c_str()));
            pWindow = d.push<CGuiFriend>(E_UIWND_Friends);
        }));
        nItems = pWindow ? windowkit::WindowDriver::listItems(pWindow, "UIList_list") : 0;
        if (nParsed != 1 || nItems != kFriends) {
            state.SkipWithError("the refresh did not fill window 64");
            return;
        }
        d.manager()->popUIWnd(E_UIWND_Friends);
        d.step(1);

        std::vector<KelvoUI::CUIInterface*> made;
        bool bWritten = false;
        floor.push_back(timeMs([&] {
            rapidjson::Document doc;
            doc.Parse(reply.c_str());
            bWritten = !doc.HasParseError() && floorStore.write(doc[0]["result"]["info"]["TNFriends"]);
            made.push_back(KelvoUI::CUIInterface::createUIInterface("Friends.uii", false));
            for (int i = 0; i < kFriends; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("FriendsItem.uii", false));
            for (int i = 0; i < kRecommended; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("FriendsRecommendItem.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
        if (!bWritten) {
            state.SkipWithError("the floor did not write its rows");
            return;
        }
    }
    CGUIFriendData::purgeShared();
    const double oursMs = medianMs(ours), floorMs = medianMs(floor);
    state.counters["list_items"] = nItems;
    state.counters["budget_share"] = oursMs / kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / kBudgetMs;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
}

BENCHMARK(BM_FriendRefreshAndFirstBuild)->Iterations(20)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("friend_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
