// The relief refresh request and its reply on their own: the body, what the reply leaves in the
// user store (map and SQLite rows), and replies that must change nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Instance/GuiInsReliefRefreshData.h"
#include "WindowDriver.h"
#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"

using windowkit::WindowDriver;

namespace {

// The state before a reply: one card, key "901", named Brisa. A reply that must change nothing is
// recognised by this name still being there, and one that succeeds by its being gone, so no
// accepted fixture may bring back a card of this name.
const char* const kBrisa =
    R"({"TNFriendCard":[{"TNFriendCardID":"901","TNUserHeroCardsID":"9101","FriendID":"10002","FriendName":"Brisa",)"
    R"("Usage":1,"LastUseTime":"2024-04-30 21:00:00","Level":14,"HeroDefinitionID":1020,"HP":1330,"AttackPower":390,)"
    R"("RestoreHP":130,"DefensePower":210,"HeroPower":2100,"Stars":4,"CardLevel":30,"SkillDefinitionID":4020,"SkillLevel":3}]})";

std::string variantText(const std::string& variant)
{
    // An empty variant reads the default reply in the data folder itself, while "relief-empty"
    // reads variants/relief-empty/refreshFriendCards.json. A file that cannot be opened yields an
    // empty string, which the caller has to check before taking the address of its first
    // character.
    std::string path = std::string(TARNELS_SERVER_DATA) + (variant.empty() ? "" : "variants/" + variant + "/") +
                       "refreshFriendCards.json";
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Friend names of the stored rows, by key, read with SQLite itself.
std::vector<std::string> storedFriendNames()
{
    // A second, read-only connection sees what has been committed to the file, not what the store
    // holds in memory or in an open transaction. That is what lets the tests tell a rollback from
    // a half-written table.
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    std::string path = KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_UserData);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The order is fixed by key so the result can be compared as a list: "951" (O'Neil) comes
        // before "952" (Marek), the same order in which mappedFriendNames asks for its keys.
        std::string sql = "SELECT FriendName FROM " +
                          KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TNFriendCard) +
                          " ORDER BY TNFriendCardID";
        sqlite3_stmt* stmt = nullptr;
        // The column text belongs to the statement and is gone after the next step, so each name
        // is copied into a string at once.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // The statement has to be finalized before the connection is closed, as sqlite3_close
        // refuses while one is still open. After a failed prepare the pointer is null and
        // finalizing it does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return names;
}

std::vector<std::string> mappedFriendNames()
{
    // Asks the in-memory map for the key of the starting card and the two keys of the default
    // reply. A card under another key would not show up here, which is why the failed-insert test
    // asks for "953" by itself.
    std::vector<std::string> names;
    for (const char* key : {"901", "951", "952"})
        if (SC_TNFriendCard* pCard = CUserData::shared()->getSCTNFriendCard(key)) names.push_back(pCard->FriendName);
    return names;
}

// Stands in for the window's reply handler, which only forwards the text.
class ReplyTarget : public cocos2d::CCObject
{
public:
    // Keeps the parser's answer for each call, so a result list of exactly {1} shows both that the
    // reply came once and that it was accepted.
    void onReply(void* pReply) { results.push_back(CGUIInsReliefRefreshData::shared()->parseServerReturnInsReliefRefreshData(pReply)); }
    std::vector<int> results;
};

class ReliefRefreshTest : public ::testing::Test
{
protected:
    ReliefRefreshTest()
    {
        // The driver d is a member and is already built when this body runs. The singletons are
        // dropped before the player and the starting card are put in, so that no state of an
        // earlier test is carried over.
        KelvoDB::CKVSqliteMgr::purgeShared();
        CGUIInsReliefRefreshData::purgeShared();
        d.player();
        d.userRecords(kBrisa);
    }
    ~ReliefRefreshTest() override { CGUIInsReliefRefreshData::purgeShared(); }

    WindowDriver d;
};

}  // namespace

TEST_F(ReliefRefreshTest, TheRequestOverLoopbackAndItsReplyReplaceTheFriendCards)
{
    ASSERT_EQ((std::vector<std::string>{"Brisa"}), storedFriendNames());
    // The target lives on this stack frame and the request keeps its address, so the reply has to
    // be pumped before the test returns.
    ReplyTarget target;
    std::string body = CGUIInsReliefRefreshData::shared()->getInsReliefRefreshPostData();
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body, httpengine_selector(ReplyTarget::onReply), &target,
                                       nullptr, true));
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(1u, d.requests().size());
    EXPECT_EQ("refreshFriendCards", d.requests()[0].method);
    EXPECT_EQ(R"({"TNUserID":"10001"})", d.requests()[0].paramText);
    EXPECT_EQ(std::vector<int>{1}, target.results);
    // The quote in "O'Neil" went through the store's escaped statements and came back whole.
    EXPECT_EQ((std::vector<std::string>{"O'Neil", "Marek"}), storedFriendNames());
    EXPECT_EQ((std::vector<std::string>{"O'Neil", "Marek"}), mappedFriendNames());
    SC_TNFriendCard* pCard = CUserData::shared()->getSCTNFriendCard("951");
    ASSERT_NE(nullptr, pCard);
    // Two figures besides the name show that the whole card was taken over, not just its key and
    // name.
    EXPECT_EQ(1500, pCard->HP);
    EXPECT_EQ(4, pCard->SkillLevel);
}

TEST_F(ReliefRefreshTest, RepliesByKind)
{
    struct Case
    {
        const char* variant;  // "" the default fixture
        // A result of 1 goes with the reply's own list of cards, which may be empty, and 0 goes
        // with Brisa left as she was.
        int nResult;
        std::vector<std::string> names;
        const char* log;  // a line the reply logs, or ""
    };
    const std::vector<Case> cases = {
        {"relief-number", 1, {"O'Neil", "Marek"}, ""},
        {"relief-empty", 1, {}, ""},
        // A success that leaves the array out names no card: none is left.
        {"relief-no-cards", 1, {}, "no friend-card array, no cards left"},
        {"relief-refused", 0, {"Brisa"}, "Error UIWindow!!!(现在没有在线的好友)"},
        {"relief-refused-bare", 0, {"Brisa"}, "Error UIWindow!!!()"},
        {"relief-code-text", 0, {"Brisa"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // The case before may have left other cards or none, so the map is cleared and the
        // starting card stored again before the next reply.
        CUserData::shared()->clearRecTNFriendCard();
        d.userRecords(kBrisa);
        std::string text = variantText(c.variant);
        ASSERT_FALSE(text.empty());
        // The log runs on through the cases, so the count is taken before the reply and compared
        // after it: a code given as text must add no refusal line.
        int nErrorLines = d.logLines("Error UIWindow!!!");
        EXPECT_EQ(c.nResult, CGUIInsReliefRefreshData::shared()->parseServerReturnInsReliefRefreshData(&text[0]));
        EXPECT_EQ(c.names, storedFriendNames());
        EXPECT_EQ(c.names, mappedFriendNames());
        if (c.log[0]) { EXPECT_GE(d.logLines(c.log), 1); }
        if (std::string(c.variant) == "relief-code-text") { EXPECT_EQ(nErrorLines, d.logLines("Error UIWindow!!!")); }
    }
    // Accepted without "info", or with one of another type: no card is left either, also when
    // "info" is itself a list of cards.
    for (const char* accepted :
         {R"({"code":1,"errMsg":""})", R"({"code":1,"info":[]})", R"({"code":1,"info":{"TNFriendCard":{}}})",
          R"({"code":1,"info":[{"TNFriendCardID":"951","TNUserHeroCardsID":"9501","FriendID":"10002","FriendName":"O'Neil","HP":1500}]})"}) {
        SCOPED_TRACE(accepted);
        // Brisa is put back for each text, otherwise the empty lists below would already hold from
        // the round before.
        d.userRecords(kBrisa);
        std::string text = accepted;
        EXPECT_EQ(1, CGUIInsReliefRefreshData::shared()->parseServerReturnInsReliefRefreshData(&text[0]));
        EXPECT_TRUE(storedFriendNames().empty());
        EXPECT_TRUE(mappedFriendNames().empty());
    }
    // No reply at all (the empty text is passed as a null pointer), broken JSON, and valid JSON
    // whose root is an array instead of an object.
    for (const char* bad : {"", "{code", "[]"}) {
        std::string text = bad;
        EXPECT_EQ(0, CGUIInsReliefRefreshData::shared()->parseServerReturnInsReliefRefreshData(text.empty() ? nullptr : &text[0]));
    }
}

// The clear and the inserts are one transaction: when the third card cannot be written, the
// previous friend cards are still on disk and in memory and the reply answers 0.
TEST_F(ReliefRefreshTest, AFailedInsertKeepsThePreviousFriendCards)
{
    ASSERT_EQ((std::vector<std::string>{"Brisa"}), storedFriendNames());
    const std::string table = KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TNFriendCard);
    // The trigger lets "951" and "952" in and aborts the insert of "953". ABORT undoes just the
    // failing statement, so the clear and the first two inserts would stand unless the store rolls
    // the whole transaction back.
    const std::string trigger = "CREATE TRIGGER refuse_third BEFORE INSERT ON " + table +
                                " WHEN NEW.TNFriendCardID = '953' BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    ASSERT_TRUE(KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, trigger.c_str(), nullptr, nullptr, nullptr));
    std::string reply = R"({"code":1,"errMsg":"","info":{"TNFriendCard":[)";
    for (const char* id : {"951", "952", "953"}) {
        // The third digit tells the first card, which takes no comma before it. For "952" the text
        // gives hero card "9952" and the name "F952".
        reply += std::string(id[2] == '1' ? "" : ",") + R"({"TNFriendCardID":")" + id +
                 R"(","TNUserHeroCardsID":"9)" + id + R"(","FriendID":"10003","FriendName":"F)" + id + R"(","HP":100})";
    }
    reply += "]}}";
    EXPECT_EQ(0, CGUIInsReliefRefreshData::shared()->parseServerReturnInsReliefRefreshData(&reply[0]));
    EXPECT_EQ((std::vector<std::string>{"Brisa"}), storedFriendNames());
    EXPECT_EQ((std::vector<std::string>{"Brisa"}), mappedFriendNames());
    EXPECT_EQ(nullptr, CUserData::shared()->getSCTNFriendCard("953"));
    EXPECT_GE(d.logLines("the friend cards could not be stored"), 1);
}
