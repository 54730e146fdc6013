#ifndef __GAME_SERVER_ENVIRONMENT_H__
#define __GAME_SERVER_ENVIRONMENT_H__

// The stand-in game server (tools/server) for client tests. Under CTest one server runs for the
// whole run (the "game_server" fixture, found through TARNELS_GAME_SERVER_INFO); a test program
// run by hand starts its own. Either way every test gets its own session of the server on a
// loopback port of its own, handed to the client's configuration before the test starts: fresh
// fixtures, user table and switches, and only its own lines in the log.

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace gameserver {

// One line of the server's request log.
struct LogEntry
{
    int seq = 0;
    std::string path;
    std::string methodName;
    std::string method;      // "" for a batch
    std::string param;       // the parsed parameter written back compactly; "" when it was no JSON
    std::string paramText;   // the parameter exactly as sent
    std::vector<std::pair<std::string, std::string>> batch;  // (method, parameter as sent)
    std::string userId;
    std::string deviceId;
    std::string version;
    int signOk = -1;  // 1 checked, 0 failed, -1 not checked (malformed body)
    int code = INT_MIN;
    std::string errMsg;
    std::string misbehaviour;  // the switch applied, "" for none
    std::string body;          // a publisher report's posted body; "" for game requests
    std::string line;          // the whole JSON line
};

class GameServer
{
public:
    // The server of this test program; started by the environment before the first test.
    static GameServer& shared();

    bool running() const { return m_port > 0; }
    // The current test's session port.
    int port() const { return m_sessionPort; }
    const std::string& logPath() const { return m_logPath; }

    // The game endpoint of the current test's session, as the client's configuration has it.
    std::string endpointUrl();
    // Misbehave on the next count calls of the method (0: until cleared); "*" matches any.
    // Modes: http500, empty, plain, garbage, delay (ms), drop, gzip, blank, noinfo (tools/server/README.md).
    bool setSwitch(const std::string& method, const std::string& mode, int count = 0, int ms = 0);
    bool clearSwitches();
    // Fixtures (and users.json) from this folder first, then the server's own.
    bool useFixtureFolder(const std::string& folder);
    // The accounts this session holds now (the server's "users" control), as the JSON text of
    // its reply: {"users":[{"TNUserID":..,"UserInfo":{..},"UserData":{..}},..]}; "" on failure.
    std::string users();
    // This session's log lines, in order.
    std::vector<LogEntry> log();

    // A server process of this test's own that keeps its players in the folder, as tools/run.sh
    // starts it, answers in place of the test's session (the client is pointed at it; users(),
    // log() and the controls reach it). Stopping it and starting it again on the same folder
    // is a restart of the server. endSession stops it.
    bool startKeptServer(const std::string& playersFolder);
    void stopKeptServer();

    // Used by the environment and its test listener.
    bool start();
    void stop();
    bool beginSession(const std::string& testName);
    void endSession();

private:
    GameServer();
    ~GameServer();
    bool control(const std::string& command, const std::string& jsonBody, std::string* pReply = nullptr);

    struct OwnServer;
    std::unique_ptr<OwnServer> m_own;
    struct KeptServer;
    std::unique_ptr<KeptServer> m_kept;
    int m_nSessionPortBeforeKept = 0;
    std::string m_logPathBeforeKept;
    bool m_curl;
    int m_port;
    std::string m_logPath;
    int m_sessionCount;
    std::string m_session;
    int m_sessionPort;
};

// Registered for every program that links the helper.
class GameServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace gameserver

#endif
