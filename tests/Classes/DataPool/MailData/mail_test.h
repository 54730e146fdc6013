#ifndef __MAIL_TEST_H__
#define __MAIL_TEST_H__

// The mail pool on a real mail database below a temporary storage root, for the sample player
// 10001 of the stand-in server, on the headless window framework so that its requests go out
// through the HTTP engine to this test's session of the server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameServerEnvironment.h"
#include "base/CCObject.h"
#include "testkit/CCTempDir.h"
#include "window_test_env.h"

class CMailData;
struct SC_TNUserEmail;

namespace mailtest {

extern const char* const kUserId;
extern const char* const kUserKey;

// Keeps the replies of requests sent through the HTTP engine.
class ReplySink : public cocos2d::CCObject
{
public:
    void onReply(void* pData) { replies.push_back(pData ? static_cast<const char*>(pData) : "<null>"); }
    std::vector<std::string> replies;
};

class MailTest : public ::testing::Test
{
protected:
    MailTest();
    ~MailTest() override;

    static CMailData* pool();
    // The pool dropped and made again, as after a logout and a new login.
    static CMailData* freshPool();

    // The rows of a mail table through a connection of our own, ordered by its key, each row's
    // cells joined by "|"; "<no table>" alone when the table is not there.
    static std::vector<std::string> rows(const char* szTable);
    // A mail of the pool as one text: its fields in column order and its rewards.
    static std::string dump(const SC_TNUserEmail& mail);
    // Runs statements on the mail database through a connection of our own.
    static bool exec(const std::string& sql);
    static std::string dumpLive();
    static std::string liveIds();
    static std::string flaggedIds();

    // The mail reply envelope around a "TNUserEmail" array text.
    static std::string reply(const std::string& mails, int code = 1, const std::string& errMsg = "");
    // Merges a reply as the town's mail button does after asking for new mails.
    static int merge(const std::string& mails);

    // Steps frames until every request sent so far has been answered and delivered.
    void settle(int frames = 8);
    std::vector<gameserver::LogEntry> log() { return gameserver::GameServer::shared().log(); }
    // Writes <name>.json into this test's fixture folder and points the server at it.
    void fixture(const std::string& name, const std::string& json);
    static bool logged(const std::string& text);

    wndtest::WindowEnv env;
    cocos2d::testkit::TempDir dir;
    cocos2d::testkit::TempDir fixtures;
    bool m_bFixturesUsed = false;
};

// One mail element of a reply.
std::string mailJson(const std::string& id, int readFlag, const std::string& date, const std::string& extra = "");
// The three mails of the round trip: "m1" with two rewards (the second naming another mail),
// "m2" with a quote, a comma and a backquote in title and message and its numbers as texts, and
// the deposit notice "m3".
std::string threeMails();

}  // namespace mailtest

#endif
