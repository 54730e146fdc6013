#ifndef TARNELS_LOGIN_TEST_ENV_H
#define TARNELS_LOGIN_TEST_ENV_H

// The client launched in the harness and held in the login state with the channel store's
// login not opened, so that each test chooses its own road into the login window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameServerEnvironment.h"
#include "launch_env.h"

namespace logintest {

// Every plain file below the folder, as paths relative to it.
void listFiles(const std::string& strDir, const std::string& strRel, std::vector<std::string>& out);
bool holds(const std::vector<std::string>& files, const std::string& strPart);
// The rows of the remembered accounts' table below the storage root, read with SQLite itself,
// as "user|key|account|digest".
std::vector<std::string> accountRows(const std::string& strRoot);
// The text of the string table's row.
std::string str(const char* szKeyword);
// The confirm box's text while it is on the window stack, else "".
std::string boxText();

class LoginTest : public ::testing::Test
{
protected:
    LoginTest();
    ~LoginTest() override;

    // A fresh client (the previous one torn down as at program end), launched; on pRoot as its
    // writable folder when given, else on the environment's own.
    void launch(const std::string* pRoot = nullptr);
    // launch, then into the login state with the channel store's login not opened.
    void start(const std::string* pRoot = nullptr);
    launchtest::LaunchEnv& env() { return *m_pEnv; }
    // One frame after the HTTP worker and the file writer have finished what they were doing.
    void frame();
    // Frames until the predicate holds; false when it does not within the seconds of real time.
    bool runUntil(const std::function<bool()>& done, double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // The same, failing the test with what was awaited when the time passes (BackgroundWait.h).
    bool stepUntil(const std::function<bool()>& done, const std::string& what,
                   double seconds = cocos2d::testkit::Harness::kWaitSeconds);
    // Frames until every reply is delivered and nothing more is sent (testwait::settle).
    void settle();
    // The own-account road: login method 1 and event 0 to the login window.
    void postOwnLogin();

    std::vector<gameserver::LogEntry> log() { return gameserver::GameServer::shared().log(); }
    // The game requests that reached the server, in order, without the launch's own report.
    std::vector<std::string> methods();
    int requestsOf(const std::string& method);
    // Writes <name>.json into this test's fixture folder and points the server at it.
    void fixture(const std::string& name, const std::string& json);
    // The whole standard output and log captured since the test began.
    static std::string console();
    static bool onStack(int nId);

    std::unique_ptr<launchtest::LaunchEnv> m_pEnv;
    cocos2d::testkit::TempDir fixtures;
};

}  // namespace logintest

#endif
