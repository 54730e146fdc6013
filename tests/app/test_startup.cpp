#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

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

TEST(ClientStartup, PackageAndFileModeShowTheSameSampleScene)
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
