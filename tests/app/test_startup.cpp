#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>

#include "GameServerEnvironment.h"
#include "platform/CCImage.h"

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ClientRun
{
    int exitCode;
    std::string output;
    std::string screenshot;
};

// A bounded headless run of the client with the given options and a screenshot of its last frame.
ClientRun runClient(const std::string& options, const std::string& name)
{
    std::string base = ::testing::TempDir() + "tarnels_app_" + std::to_string(getpid()) + "_" + name;
    std::string shot = base + ".png", log = base + ".log";
    std::string cmd = std::string("\"") + TARNELS_EXE + "\" --headless --frames 3 --screenshot \"" + shot + "\" " +
                      options + " >\"" + log + "\" 2>&1";
    int status = std::system(cmd.c_str());
    ClientRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(log), readAll(shot)};
    std::remove(shot.c_str());
    std::remove(log.c_str());
    return run;
}

int registeredFrames(const std::string& output)
{
    std::smatch m;
    return std::regex_search(output, m, std::regex("mode, ([0-9]+) texture-set frames registered")) ? std::stoi(m[1])
                                                                                                       : -1;
}

}  // namespace

TEST(ClientStartup, PackageAndFileModeShowTheSameStart)
{
    ClientRun package = runClient("", "package");
    ClientRun files = runClient("--res-mode file", "file");
    ASSERT_EQ(package.exitCode, 0) << package.output;
    ASSERT_EQ(files.exitCode, 0) << files.output;
    EXPECT_NE(package.output.find("package mode"), std::string::npos) << package.output;
    EXPECT_NE(files.output.find("file mode"), std::string::npos) << files.output;

    EXPECT_GT(registeredFrames(package.output), 0) << package.output;
    EXPECT_EQ(registeredFrames(package.output), registeredFrames(files.output));
    for (const ClientRun* run : {&package, &files}) {
        EXPECT_EQ(run->output.find("Duplicated"), std::string::npos) << run->output;
        EXPECT_EQ(run->output.find("cannot show"), std::string::npos) << run->output;
        EXPECT_EQ(run->output.find("failed!"), std::string::npos) << run->output;
    }
    ASSERT_FALSE(package.screenshot.empty());
    EXPECT_TRUE(package.screenshot == files.screenshot) << "the two modes drew different pictures";
}

TEST(ClientStartup, ABadResourceOptionStopsWithAClearMessage)
{
    ClientRun missing = runClient("--res-dir /nonexistent/tarnels", "missing");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("the resource folder /nonexistent/tarnels does not exist"), std::string::npos)
        << missing.output;
    ClientRun badMode = runClient("--res-mode zip", "badmode");
    EXPECT_EQ(badMode.exitCode, 2);
    EXPECT_NE(badMode.output.find("usage:"), std::string::npos);
}

namespace {

// Width and height from a PNG's header, or (0, 0).
std::pair<unsigned, unsigned> pngSize(const std::string& png)
{
    if (png.size() < 24) return {0, 0};
    auto word = [&png](size_t at) {
        return (unsigned)(unsigned char)png[at] << 24 | (unsigned)(unsigned char)png[at + 1] << 16 |
               (unsigned)(unsigned char)png[at + 2] << 8 | (unsigned)(unsigned char)png[at + 3];
    };
    return {word(16), word(20)};
}

}  // namespace

TEST(ClientStartup, WindowSizesAndServerAddress)
{
    const struct
    {
        const char* options;
        int exitCode;
        unsigned width, height;
    } cases[] = {
        {"", 0, 1136, 640},
        {"--window 960x640", 0, 960, 640},
        {"--window 1024x768 --server 127.0.0.1:18080", 0, 1024, 768},
        {"--window 800x600", 2, 0, 0},
        {"--server http://host/", 2, 0, 0},
    };
    for (const auto& c : cases) {
        ClientRun run = runClient(c.options, "window");
        EXPECT_EQ(c.exitCode, run.exitCode) << c.options << "\n" << run.output;
        EXPECT_EQ(std::make_pair(c.width, c.height), pngSize(run.screenshot)) << c.options;
    }
}

// The real start against the stand-in server: logo, resources, login state, the store's login
// verified by the publisher's service, and event 0 to the login window.
TEST(ClientStartup, TheStartReachesTheStoreLoginOrRetriesItEveryFrame)
{
    const std::string server = " --server 127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    ClientRun good = runClient("--frames 300" + server, "login");
    ASSERT_EQ(good.exitCode, 0) << good.output;
    size_t at = 0;
    for (const char* step : {"SDK_Init Succeed !!!", "CGameStateManager::initGameRes", "showUserView: login 1",
                             "Verify Login success", "SDK_LoginCB Success: 0, desktop, 70001, "}) {
        size_t found = good.output.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << good.output;
        at = found;
    }
    int signedQueries = 0;
    for (const auto& e : gameserver::GameServer::shared().log()) signedQueries += e.path == "/login" && e.signOk == 1;
    EXPECT_EQ(signedQueries, 1);

    ClientRun failing = runClient("--frames 300 --store-login fail" + server, "loginfail");
    ASSERT_EQ(failing.exitCode, 0) << failing.output;
    EXPECT_NE(failing.output.find("showUserView: login 100"), std::string::npos) << "the login is retried each frame";
    EXPECT_EQ(failing.output.find("SDK_LoginCB Success"), std::string::npos);
}
