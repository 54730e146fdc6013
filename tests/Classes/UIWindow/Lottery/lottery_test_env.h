#ifndef __LOTTERY_TEST_ENV_H__
#define __LOTTERY_TEST_ENV_H__

// The lottery tests on the window-test kit: the sample player (user 10001 of the stand-in
// server) on the headless window framework, real storage in a temporary user folder, the
// engine's clock virtual at kNow, and requests going to this test's session of the stand-in
// server over loopback through the real HTTP engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Liveness/Liveness.h"
#include "WindowDriver.h"
#include "base/CCObject.h"

namespace lotterytest {

// The virtual clock's "now", in seconds of the epoch (2024-06-01 04:00:00 UTC).
extern const long kNow;

// The pattern with the number put in, as the windows name their numbered widgets.
std::string slot(const char* szPattern, int n);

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
    // Writes <name>.json into this test's fixture folder, which the server reads first.
    void fixture(const std::string& name, const std::string& json) { d.serverFixture(name, json); }
    std::vector<gameserver::LogEntry> log() { return d.requests(); }
    // The sample player record with the two currencies given.
    void loadProfile(int nAntsCurrency, int nGameCurrency);
    // Heroes 101 and 102, goods 5001 and 7001, exp cards 1 and 2, skill 501, symbol 301 and
    // sub-goods 4, as the sample draws name them.
    static void loadLotteryDefinitions();
    // The latest floating prompt's text ("" when none is shown) and position.
    std::string promptText();
    cocos2d::CCPoint promptPosition();
    // The cache value of a key, or "-" when it holds none.
    static std::string cached(int nKey);
    // Keys 8 to 13 as "a,b,c,d,e,f" ("-" for a key without a value).
    static std::string cachedLottery();

    windowkit::WindowDriver d;
    wndtest::WindowEnv& env = d.env();
};

}  // namespace lotterytest

#endif
