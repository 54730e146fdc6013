#ifndef __SESSION_TEST_ENV_H__
#define __SESSION_TEST_ENV_H__

// A signed-in sample player (user 10001 of the stand-in server) on the headless window
// framework, with real storage in a temporary folder and requests going to this test's session
// of the stand-in server over loopback.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameServerEnvironment.h"
#include "Liveness/Liveness.h"
#include "base/CCObject.h"
#include "testkit/CCTempDir.h"
#include "window_test_env.h"

namespace CocosDenshion {
class CDRecordingAudioBackend;
}

namespace sessiontest {

extern const char* const kUserId;
extern const char* const kUserKey;

// A reply owner as a data pool is: enrolled, so a reply reaching it after it went is a fault.
class ReplyOwner : public cocos2d::CCObject
{
public:
    // Held by the caller (one reference), not autoreleased.
    static ReplyOwner* create();
    ~ReplyOwner() override;
    void onReply(void* pData);
    std::vector<std::string> replies;
    std::vector<unsigned int> frames;  // the frame of each reply

private:
    ReplyOwner();
    CLiveToken m_liveToken;
};

class SessionTest : public ::testing::Test
{
protected:
    SessionTest();
    ~SessionTest() override;

    // Steps frames (waiting for the HTTP worker and the file writer before each) until the
    // predicate holds; false when it does not within the seconds of real time.
    bool runUntil(const std::function<bool()>& done, double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // The same, failing the test with what was awaited when the time passes (BackgroundWait.h).
    bool stepUntil(const std::function<bool()>& done, const std::string& what,
                   double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // Lets every request sent so far be answered and delivered: at least `frames` frames, and on
    // until every reply is delivered and nothing more is sent (testwait::settle).
    void settle(int frames = 8);
    // Requests of this test's session that reached the server, by method.
    int requestsOf(const std::string& method);
    std::vector<gameserver::LogEntry> log() { return gameserver::GameServer::shared().log(); }
    // The profile text of "info" for the sample player with the given members changed.
    static std::string profileJson(const std::string& overrides);
    // Loads a profile into the record (which saves it).
    static void loadProfile(const std::string& overrides);
    // Writes <name>.json into this test's fixture folder and points the server at it.
    void fixture(const std::string& name, const std::string& json);
    CocosDenshion::CDRecordingAudioBackend* audio();
    // A reply owner that lives until the end of the test.
    ReplyOwner* owner();

    std::vector<ReplyOwner*> m_vecOwners;

    wndtest::WindowEnv env;
    cocos2d::testkit::TempDir dir;
    cocos2d::testkit::TempDir fixtures;
    bool m_bFixturesUsed = false;
};

}  // namespace sessiontest

#endif
