/*
 * Supplies the fixture and the JSON builders for the mail tests. Mail text reaches the pool either
 * as a fixture file served by the test server or, through merge(), straight into the parser. The
 * results come back as plain strings: the dump and id helpers render the lists in memory, while
 * rows() reads the tables over its own connection. The pool, the user info and the databases are
 * shared objects, so the constructor sets them up in order and the destructor drains the network
 * before purging them.
 */
#include "mail_test.h"

#include <sqlite3.h>

#include <cstdlib>
#include <memory>

#include "DataPool/MailData/MailData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/TarnelsDelegate.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "modules/network/KVNetwork.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"
#include "Config/TarnelsConfig.h"

using gameserver::GameServer;

namespace mailtest {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

// The writable path is set before the databases are initialised. EXPECT is used because a fatal
// ASSERT cannot return from a constructor. The console is cleared last, so logged() does not see
// lines from the setup.
MailTest::MailTest()
{
    dir.useAsWritablePath();
    EXPECT_TRUE(kvdbtest::initBasicAsShell());
    EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
    CTarnelsConfig::setHttpTimeout(10);
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    CMailData::purgeShared();
    cocos2d::CCConsoleCapture::clear();
}

MailTest::~MailTest()
{
    // Nothing of this test may be delivered into the next one.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    // These frames hand out the answers the worker has finished while their receivers still exist;
    // the purges come after.
    env.step(4);
    CMailData::purgeShared();
    CUserInfo::purgeShared();
    CTarnelsDelegate::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    CTarnelsConfig::setHttpTimeout(0);
    GameServer::shared().clearSwitches();
}

CMailData* MailTest::pool()
{
    return CMailData::shared();
}

// What the new pool knows cannot come from the old object's memory, and pointers taken from the
// old one must not be used again.
CMailData* MailTest::freshPool()
{
    CMailData::purgeShared();
    return CMailData::shared();
}

// Opening read-only keeps a missing file from being created. The two markers separate a missing
// database or table from an empty one, which gives an empty vector. A row with m1 and NULL reads
// "m1|<null>".
std::vector<std::string> MailTest::rows(const char* szTable)
{
    std::vector<std::string> out;
    std::string file = KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_MailData);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<no database>"};
    }
    std::string sql = std::string("SELECT * FROM ") + szTable + " ORDER BY 1";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<no table>"};
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row += (i ? "|" : "") + std::string(text ? (const char*)text : "<null>");
        }
        out.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

bool MailTest::exec(const std::string& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_MailData).c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Rewards follow in brackets, each ended by a semicolon; r1 of threeMails() has the form
// "r1:m1:1:6001:5:1:2;".
std::string MailTest::dump(const SC_TNUserEmail& m)
{
    std::string text = m.TNUserEmailID + "|" + m.SenderId + "|" + m.SenderName + "|" + m.Date + "|" + m.Title + "|" +
                       std::to_string(m.EmailType) + "|" + m.Message + "|" + std::to_string(m.ReadFlag) + "|" +
                       std::to_string(m.RewardFlag) + "|" + std::to_string(m.DeleteFlag) + "|" +
                       m.DepositDefinitionID + " [";
    for (const SC_TNEmailReward& r : m.vecTNEmailReward) {
        text += r.TNEmailRewardID + ":" + r.TNUserEmailID + ":" + std::to_string(r.GoodsType) + ":" +
                std::to_string(r.GoodsID) + ":" + std::to_string(r.Amount) + ":" + std::to_string(r.GoodsStar) + ":" +
                std::to_string(r.GoodsLevel) + ";";
    }
    return text + "]";
}

std::string MailTest::dumpLive()
{
    std::string text;
    for (const auto& p : pool()->m_vecTNUserEmail) text += dump(*p) + "\n";
    return text;
}

namespace {
std::string ids(const VecTNUserEmail& vec)
{
    std::string text;
    for (const auto& p : vec) text += (text.empty() ? "" : ",") + p->TNUserEmailID;
    return text;
}
}  // namespace

std::string MailTest::liveIds()
{
    return ids(pool()->m_vecTNUserEmail);
}

std::string MailTest::flaggedIds()
{
    return ids(pool()->m_vecDeletedTNUserEmail);
}

// Both texts are inserted unescaped: mails must be a complete JSON value such as "[]", and errMsg
// must not contain a bare quote.
std::string MailTest::reply(const std::string& mails, int code, const std::string& errMsg)
{
    return "{\"code\":" + std::to_string(code) +
           ",\"info\":{\"LastViewEmailTime\":\"2024-05-02 10:00:00\",\"TNUserEmail\":" + mails +
           "},\"errMsg\":\"" + errMsg + "\"}";
}

// Building the post data comes first, as it would for a request; its result is dropped and no
// network is involved.
int MailTest::merge(const std::string& mails)
{
    pool()->getPostData(false);
    return pool()->parseJsonData(reply(mails).c_str(), false);
}

// Each turn waits for the worker and then runs one frame to deliver what it finished. A request
// started by such a delivery is waited for in the next turn, so a chain of requests needs at least
// as many frames.
void MailTest::settle(int frames)
{
    for (int i = 0; i < frames; ++i) {
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        env.step(1);
    }
}

void MailTest::fixture(const std::string& name, const std::string& json)
{
    ASSERT_TRUE(fixtures.write(name + ".json", json));
    // The folder is registered once; later calls only add files to it.
    if (!m_bFixturesUsed) {
        ASSERT_TRUE(GameServer::shared().useFixtureFolder(fixtures.path()));
    }
    m_bFixturesUsed = true;
}

bool MailTest::logged(const std::string& text)
{
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The extra text goes in directly after DeleteFlag, so it must begin with its own comma.
std::string mailJson(const std::string& id, int readFlag, const std::string& date, const std::string& extra)
{
    return "{\"TNUserEmailID\":\"" + id + "\",\"SenderId\":\"0\",\"SenderName\":\"Guild hall\",\"Date\":\"" + date +
           "\",\"Title\":\"Title " + id + "\",\"EmailType\":1,\"Message\":\"Body " + id +
           "\",\"ReadFlag\":" + std::to_string(readFlag) + ",\"RewardFlag\":0,\"DeleteFlag\":0" + extra + "}";
}

// The mails differ on purpose: m1 has no DeleteFlag and a reward naming another mail, m2 gives
// numbers as text, carries quotes and backquotes and has no reward list, and m3 has an empty one.
// By date the order would be m3, m1, m2.
std::string threeMails()
{
    return "["
           "{\"TNUserEmailID\":\"m1\",\"SenderId\":\"0\",\"SenderName\":\"Guild hall\",\"Date\":\"2024-05-01 10:00\","
           "\"Title\":\"Two gifts\",\"EmailType\":1,\"Message\":\"For you.\",\"ReadFlag\":0,\"RewardFlag\":1,"
           "\"DepositDefinitionID\":\"\",\"TNEmailReward\":["
           "{\"TNEmailRewardID\":\"r1\",\"TNUserEmailID\":\"m1\",\"GoodsType\":1,\"GoodsID\":6001,\"Amount\":5,"
           "\"GoodsStar\":1,\"GoodsLevel\":2},"
           "{\"TNEmailRewardID\":\"r2\",\"TNUserEmailID\":\"elsewhere\",\"GoodsType\":4,\"GoodsID\":501,\"Amount\":10,"
           "\"GoodsStar\":3,\"GoodsLevel\":1}]},"
           "{\"TNUserEmailID\":\"m2\",\"SenderId\":\"10002\",\"SenderName\":\"Bren'na\",\"Date\":\"2024-05-02 09:00\","
           "\"Title\":\"It's here, `odd`\",\"EmailType\":\"2\",\"Message\":\"a 'quote', a comma, a `tick`\","
           "\"ReadFlag\":\"1\",\"RewardFlag\":\"0\",\"DeleteFlag\":0,\"DepositDefinitionID\":\"\"},"
           "{\"TNUserEmailID\":\"m3\",\"SenderId\":\"0\",\"SenderName\":\"Treasury\",\"Date\":\"2024-04-30 08:00\","
           "\"Title\":\"Deposit received\",\"EmailType\":3,\"Message\":\"Diamonds arrived.\",\"ReadFlag\":0,"
           "\"RewardFlag\":0,\"DeleteFlag\":0,\"DepositDefinitionID\":\"D60\",\"TNEmailReward\":[]}"
           "]";
}

}  // namespace mailtest
