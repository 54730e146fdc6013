#ifndef __LOTTERY_TEST_ENV_H__
#define __LOTTERY_TEST_ENV_H__

// The sample player (user 10001 of the stand-in server) on the headless window framework, with
// real storage (user database, cache store, player record) in a temporary folder, the zone
// fixed at UTC+8, the engine's clock virtual, and requests going to this test's session of the
// stand-in server over loopback through the real HTTP engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameServerEnvironment.h"
#include "Liveness/Liveness.h"
#include "base/CCObject.h"
#include "testkit/CCTempDir.h"
#include "window_test_env.h"

namespace lotterytest {

extern const char* const kUserId;
extern const char* const kUserKey;
// The virtual clock's "now", in seconds of the epoch.
extern const long kNow;

// Keeps the replies the HTTP engine hands it.
class ReplyOwner : public cocos2d::CCObject
{
public:
    ReplyOwner();
    ~ReplyOwner() override;
    void onReply(void* pData);
    std::vector<std::string> replies;

private:
    CLiveToken m_liveToken;
};

class LotteryTest : public ::testing::Test
{
protected:
    LotteryTest();
    ~LotteryTest() override;

    // Posts the body through the HTTP engine and returns the reply text it delivered ("" when
    // none came within the frame budget).
    std::string send(const std::string& strBody);
    // Writes <name>.json into this test's fixture folder and points the server at it.
    void fixture(const std::string& name, const std::string& json);
    std::vector<gameserver::LogEntry> log() { return gameserver::GameServer::shared().log(); }
    // Loads the sample profile with the two currencies given.
    static void loadProfile(int nAntsCurrency, int nGameCurrency);
    // The text of the latest floating prompt on the UI root layer; "" when none is shown.
    static std::string promptText();
    // The position of the latest floating prompt.
    static cocos2d::CCPoint promptPosition();
    // The captured log lines that contain the text.
    static int logLinesWith(const std::string& strText);
    // The cache value of a key, or "-" when it holds none.
    static std::string cached(int nKey);
    // Keys 8 to 13 as "a,b,c,d,e,f" ("-" for a key without a value).
    static std::string cachedLottery();

    wndtest::WindowEnv env;
    cocos2d::testkit::TempDir dir;
    cocos2d::testkit::TempDir fixtures;

private:
    std::string m_strZone;
    bool m_bHadZone = false;
};

}  // namespace lotterytest

#endif
