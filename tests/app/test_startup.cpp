#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameServerEnvironment.h"
#include "UIWindow/UIWindowDefine.h"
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
    std::string logFile;  // tarnels.log of the run's writable folder
};

// A bounded headless run of the client with the given options and a screenshot of its last frame.
// env: assignments put before the command ("NAME=value "). Each run writes its local data into a
// fresh folder of its own: test programs run side by side and would otherwise share the user's.
ClientRun runClient(const std::string& options, const std::string& name, const std::string& env = "",
                    bool verbose = true)
{
    std::string base = ::testing::TempDir() + "tarnels_app_" + std::to_string(getpid()) + "_" + name;
    std::string shot = base + ".png", log = base + ".log", data = base + "_data";
    std::system(("rm -rf \"" + data + "\" && mkdir -p \"" + data + "\"").c_str());
    std::string cmd = "TARNELS_WRITABLE_PATH=\"" + data + "\" " + env + "\"" + TARNELS_EXE +
                      "\" --headless " + (verbose ? "--verbose " : "") + "--frames 3 --screenshot \"" + shot + "\" " + options + " >\"" + log + "\" 2>&1";
    int status = std::system(cmd.c_str());
    ClientRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(log), readAll(shot),
                  readAll(data + "/tarnels.log")};
    std::remove(shot.c_str());
    std::remove(log.c_str());
    std::system(("rm -rf \"" + data + "\"").c_str());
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
        // Whole images found on the fallback road are no misses worth a warning.
        EXPECT_EQ(run->output.find("not found"), std::string::npos) << run->output;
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
TEST(ClientStartup, TheStartReachesTheStoreLoginOrRetriesItSpacedOut)
{
    const std::string server = " --server 127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    ClientRun good = runClient("--frames 300" + server, "login");
    ASSERT_EQ(good.exitCode, 0) << good.output;
    size_t at = 0;
    for (const char* step : {"SDK_Init Succeed !!!", "CGameStateManager::initGameRes", "showUserView: login 1",
                             "Verify Login success", "SDK_LoginCB Success: 0, desktop, 70001"}) {
        size_t found = good.output.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << good.output;
        at = found;
    }
    int signedQueries = 0;
    for (const auto& e : gameserver::GameServer::shared().log()) signedQueries += e.path == "/login" && e.signOk == 1;
    EXPECT_EQ(signedQueries, 1);

    ClientRun failing = runClient("--frames 300 --store-login fail" + server, "loginfail");
    ASSERT_EQ(failing.exitCode, 0) << failing.output;
    // 300 frames are 5 s, the logo's 2 s included: attempts 1 and 3 s apart, never one a frame.
    EXPECT_NE(failing.output.find("showUserView: login 2"), std::string::npos) << failing.output;
    EXPECT_EQ(failing.output.find("showUserView: login 5"), std::string::npos) << failing.output;
    EXPECT_NE(failing.output.find("the store login failed, next attempt in 2 s"), std::string::npos);
    EXPECT_EQ(failing.output.find("SDK_LoginCB Success"), std::string::npos);
}

// After the login against the stand-in server with the sample device the hub opens; --open
// pushes its window once the hub is up: the world map, and the team selection for stage 0 of
// the sample scene 101 with the sample player's teams and heroes.
TEST(ClientStartup, TheLoginEndsInTheHubAndOpenPushesAWindowAfterIt)
{
    const std::string server = " --server 127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    const struct
    {
        const char* open;
        const char* window;
        const char* cls;
    } cases[] = {{"24,1,2", "24", "CGuiInstance"}, {"27,1,1,101,0", "27", "CGuiInstanceTeam"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        ClientRun run = runClient(std::string("--frames 900 --open ") + c.open + server, std::string("hub") + c.window,
                                  "TARNELS_DEVICE_ID=TARNELS-DEV-0001 ");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("tarnels: window ") + c.window + " opened after the hub"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("CGuiMainScene_V2::onRegister: no widget"), std::string::npos) << run.output;
        // The window's own complaints (parameters, missing data) would name its class.
        EXPECT_EQ(run.output.find(std::string(c.cls) + "::"), std::string::npos) << run.output;
        EXPECT_FALSE(run.screenshot.empty());
    }
}

namespace {

// A copy of the build's resource folder in a fresh temporary folder, removed with the object.
struct ResourceCopy
{
    std::string dir;
    explicit ResourceCopy(const std::string& name)
    {
        dir = ::testing::TempDir() + "tarnels_res_" + std::to_string(getpid()) + "_" + name;
        std::system(("rm -rf \"" + dir + "\" && cp -r \"" TARNELS_RESOURCE_DIR "\" \"" + dir + "\"").c_str());
    }
    ~ResourceCopy() { std::system(("rm -rf \"" + dir + "\"").c_str()); }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    bool write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out << bytes;
        return bool(out);
    }
};

}  // namespace

// Without --verbose the console keeps warnings and errors; the writable folder's tarnels.log
// holds the whole log of the login, and neither holds a sign, the session or its token.
TEST(ClientStartup, TheConsoleShowsWarningsAndTheFileTheWholeLog)
{
    const std::string server = " --server 127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    ClientRun run = runClient("--frames 400" + server, "quiet", "TARNELS_DEVICE_ID=TARNELS-DEV-0001 ", false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"SDK_Init Succeed !!!", "MyResult onInitSuccess", "SDK_LoginCB Success"}) {
        EXPECT_EQ(run.output.find(line), std::string::npos) << line << "\n" << run.output;
        EXPECT_NE(run.logFile.find(line), std::string::npos) << line << "\n" << run.logFile;
    }
    EXPECT_EQ(run.output.find("Get data from file("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("tarnels: headless run finished"), std::string::npos) << run.output;
    for (const std::string* text : {&run.output, &run.logFile}) {
        for (const char* secret : {"sign=", "sessionid=", "\"sign\"", "Session\":", "EncryptionKey"}) {
            EXPECT_EQ(text->find(secret), std::string::npos) << secret;
        }
        size_t first = text->find("no sound card");
        EXPECT_TRUE(first == std::string::npos || text->find("no sound card", first + 1) == std::string::npos);
    }
}

// A fight scene neither stored nor known to the server ends the run with its message.
TEST(ClientStartup, AnUnknownFightStageEndsWithStatusOne)
{
    const std::string server = " --server 127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    ClientRun run = runClient("--frames 3000 --fight-stage 999999" + server, "nofight",
                              "TARNELS_DEVICE_ID=TARNELS-DEV-0001 ");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("tarnels: --fight-stage 999999: neither the stored data nor the server holds"),
              std::string::npos)
        << run.output;
}

TEST(ClientStartup, EveryMistakeEndsWithItsMessageAndAFailureStatus)
{
    ResourceCopy noPackage("nopackage");
    std::remove(noPackage.file("data.dat").c_str());
    ResourceCopy nothing("nothing");
    std::system(("rm -rf \"" + nothing.dir + "\" && mkdir -p \"" + nothing.dir + "\"").c_str());
    ResourceCopy junk("junk");
    ASSERT_TRUE(junk.write("data.dat", std::string(4096, 'x')));
    ResourceCopy cut("cut");
    ASSERT_TRUE(cut.write("data.dat", readAll(cut.file("data.dat")).substr(0, 100)));
    ResourceCopy noTree("notree");
    std::remove(noTree.file("ResPath.xml").c_str());
    ResourceCopy half("half");
    const std::string whole = readAll(half.file("data.dat"));
    ASSERT_TRUE(half.write("data.dat", whole.substr(0, whole.size() / 2)));

    const struct
    {
        std::string options, env;
        int exitCode;
        std::string message;
    } cases[] = {
        {"--frames abc", "", 2, "--frames: 'abc' is not a whole number from 1 to"},
        {"--frames -1", "", 2, "--frames: '-1' is not a whole number"},
        {"--frames 0", "", 2, "--frames: '0' is not a whole number"},
        {"--frames 99999999999", "", 2, "--frames: '99999999999' is not a whole number"},
        {"--frames 5x", "", 2, "--frames: '5x' is not a whole number"},
        {"--res-mode bogus", "", 2, "--res-mode: unknown mode 'bogus'"},
        {"--window 2x2", "", 2, "--window: unknown window size '2x2'"},
        {"--server http://host/", "", 2, "--server: 'http://host/' is not HOST[:PORT]"},
        {"--res-dir", "", 2, "--res-dir: needs a value"},
        {"--open " + std::to_string(kUIWindowIdCount), "", 2,
         "--open: '" + std::to_string(kUIWindowIdCount) + "' is not a window id from 0 to " +
             std::to_string(kUIWindowIdCount - 1) + " and ints"},
        {"--open -1", "", 2, "--open: '-1' is not a window id"},
        {"--open 24,x", "", 2, "--open: '24,x' is not a window id"},
        {"--open 24,", "", 2, "--open: '24,' is not a window id"},
        {"--open 24,99999999999", "", 2, "--open: '24,99999999999' is not a window id"},
        {"--fight-stage coin:11:6", "", 2, "--fight-stage: 'coin:11:6' is not coin:DIFFICULTY:WEEK (week 1 to 5)"},
        {"--fight-stage coin:11:1x", "", 2, "--fight-stage: 'coin:11:1x' is not coin:DIFFICULTY:WEEK"},
        {"--fight-stage 101:", "", 2, "--fight-stage: '101:' is not a scene id or SCENE:STAGE"},
        {"--fight-stage 101:0", "", 2, "--fight-stage: '101:0' is not a scene id or SCENE:STAGE"},
        {"--fight-stage 101:3x", "", 2, "--fight-stage: '101:3x' is not a scene id or SCENE:STAGE"},
        {"--fight-stage 101:-3", "", 2, "--fight-stage: '101:-3' is not a scene id or SCENE:STAGE"},
        {"--fight-stage +101", "", 2, "--fight-stage: '+101' is not a scene id or SCENE:STAGE"},
        {"", "TARNELS_SERVER=http://host/ ", 2, "TARNELS_SERVER: 'http://host/' is not HOST[:PORT]"},
        {"--seed -1", "", 2, "--seed: '-1' is not a whole number from 0 to 4294967295"},
        {"--seed 4294967296", "", 2, "--seed: '4294967296' is not a whole number from 0 to 4294967295"},
        {"--seed 1.5", "", 2, "--seed: '1.5' is not a whole number"},
        {"--seed ' 7'", "", 2, "--seed: ' 7' is not a whole number"},
        {"--seed", "", 2, "--seed: needs a value"},
        {"", "TARNELS_SEED=0x10 ", 2, "TARNELS_SEED: '0x10' is not a whole number from 0 to 4294967295"},
        {"--screenshot-fight-frame -3", "", 2, "--screenshot-fight-frame: '-3' is not a whole number from 0 to"},
        {"--trace /nonexistent/folder/fight.jsonl", "", 1,
         "could not write the trace /nonexistent/folder/fight.jsonl: No such file or directory"},
        {"--trace \"\"", "", 2, "--trace: needs a file name"},
        {"--screenshot-fight-frame 0", "", 1, "the run ended before fight frame 0; no screenshot written"},
        {"--seed 4294967295 --trace /dev/null", "TARNELS_SEED=junk ", 0, "headless run finished after 3 frames"},
        {"--screenshot /nonexistent/folder/shot.png", "", 1, "could not write the screenshot"},
        {"--screenshot /dev/full", "", 1, "could not write the screenshot /dev/full"},
        {"--frame-stats /nonexistent/folder/stats.tsv", "", 1,
         "could not write the frame statistics /nonexistent/folder/stats.tsv: No such file or directory"},
        {"--frame-stats /dev/full", "", 1, "could not write the frame statistics /dev/full: No space left on device"},
        {"--frame-stats", "", 2, "--frame-stats: needs a value"},
        {"--res-dir " + noPackage.dir, "", 1, "data.dat does not exist (--res-mode file reads the loose tree)"},
        {"--res-dir " + nothing.dir, "", 1, "data.dat does not exist, and there is no loose tree either"},
        {"--res-dir " + nothing.dir + " --res-mode file", "", 1, "has no loose tree (ResPath.xml is missing)"},
        {"--res-dir " + noTree.dir + " --res-mode file", "", 1, "has no loose tree"},
        {"--res-dir " + junk.dir, "", 1, "cannot be opened: not a resource package (bad signature) (-9)"},
        {"--res-dir " + cut.dir, "", 1, "cannot be opened: the file is too short"},
        {"--res-dir " + half.dir, "", 1, half.dir + "/data.dat cannot be read whole: entity "},
        {"--frames 7 --res-dir " + noPackage.dir + " --res-mode file", "TARNELS_SERVER=127.0.0.1:9 ", 0,
         "headless run finished after 7 frames"},
    };
    for (const auto& c : cases) {
        ClientRun run = runClient(c.options, "mistake", c.env);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.env << c.options << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.env << c.options << "\n" << run.output;
        // A failed start leaves no "finished" line behind that a script could take for success.
        if (c.exitCode == 2) {
            EXPECT_EQ(run.output.find("run finished"), std::string::npos) << c.options;
        }
    }
}

// The frame profile: one line per frame with its three times and the window on top, then the
// summary per window and over all frames, the same summary on standard output.
TEST(ClientStartup, FrameStatsListEveryFrameAndSummariseEachWindow)
{
    const std::string path = ::testing::TempDir() + "tarnels_frame_stats_" + std::to_string(getpid()) + ".tsv";
    ClientRun run = runClient("--frames 5 --frame-stats " + path, "stats");
    const std::string text = readAll(path);
    std::remove(path.c_str());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(text);
    std::string line;
    int frame = 0;
    std::vector<std::string> summary;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) == 0) {
            summary.push_back(line);
            continue;
        }
        ++frame;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex("([0-9]+)\t[0-9.]+\t[0-9.]+\t[0-9.]+\t([A-Za-z0-9_]+)"))) << line;
        EXPECT_EQ(std::to_string(frame), m[1].str());
    }
    EXPECT_EQ(5, frame) << text;
    ASSERT_GE(summary.size(), 3u) << text;
    EXPECT_EQ("# frame\tlogic_ms\tdraw_ms\twait_ms\twindow", summary.front());
    EXPECT_EQ(0u, summary.back().rfind("# all\t5\t", 0)) << text;
    EXPECT_NE(run.output.find(summary.back()), std::string::npos) << run.output;
    // The times are read off a wall clock, and the printed header says so.
    EXPECT_NE(run.output.find("(wall-clock ms of logic and drawing per frame)"), std::string::npos) << run.output;
}

TEST(ClientStartup, APackageWithOneDamagedTableByteEndsAtOnceNamingTheEntity)
{
    // Each of these bytes once made a run allocate gigabytes per frame and never get through; the
    // entity they spoil cannot be read, so the start ends with status 1 and says which.
    for (size_t offset : {size_t(205), size_t(650)}) {
        SCOPED_TRACE(offset);
        ResourceCopy copy("damaged" + std::to_string(offset));
        std::string package = readAll(copy.file("data.dat"));
        ASSERT_GT(package.size(), offset);
        package[offset] ^= 0x40;
        ASSERT_TRUE(copy.write("data.dat", package));
        ClientRun run = runClient("--frames 60 --res-dir " + copy.dir, "damaged");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(copy.dir + "/data.dat cannot be read whole: entity "), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("run finished"), std::string::npos) << run.output;
    }
}

TEST(ClientStartup, ADisplayThatCannotBeReachedIsSaidAndTheRunGoesHeadless)
{
    const std::string log = ::testing::TempDir() + "tarnels_app_" + std::to_string(getpid()) + "_display.log";
    // Probing the display makes the system's message-bus library keep a buffer it never frees;
    // that is not ours, so the leak check is off for this one run.
    const std::string cmd =
        std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 ASAN_OPTIONS=detect_leaks=0 \"") +
        TARNELS_EXE + "\" --frames 4 >\"" + log + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string output = readAll(log);
    std::remove(log.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << output;
    EXPECT_NE(output.find("tarnels: no window can be opened on the display :9999; running headless"), std::string::npos)
        << output;
    EXPECT_NE(output.find("headless run finished after 4 frames"), std::string::npos) << output;
}

// A package cut to half in a window run: one message box naming the file, then the run ends with
// status 1, before any table is tried (no box per table) and with no window left black. The box
// cannot show on a display that is not there; it is still asked for once.
TEST(ClientStartup, APackageCutShortInAWindowRunIsOneMessageBoxThenTheEnd)
{
    ResourceCopy half("halfwindow");
    const std::string whole = readAll(half.file("data.dat"));
    ASSERT_TRUE(half.write("data.dat", whole.substr(0, whole.size() / 2)));
    const std::string log = ::testing::TempDir() + "tarnels_app_" + std::to_string(getpid()) + "_halfwindow.log";
    const std::string cmd = std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 ASAN_OPTIONS=detect_leaks=0 \"") +
                            TARNELS_EXE + "\" --frames 4 --res-dir \"" + half.dir + "\" >\"" + log + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string output = readAll(log);
    std::remove(log.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << output;
    const std::string message = "the resource package " + half.dir + "/data.dat cannot be read whole";
    EXPECT_NE(output.find("tarnels: " + message), std::string::npos) << output;
    size_t boxes = 0;
    for (size_t at = output.find("MessageBox ["); at != std::string::npos; at = output.find("MessageBox [", at + 1)) ++boxes;
    EXPECT_EQ(1u, boxes) << output;
    EXPECT_NE(output.find("MessageBox [Tarnels]: " + message), std::string::npos) << output;
    EXPECT_EQ(output.find("Open table"), std::string::npos) << output;
    EXPECT_EQ(output.find("run finished"), std::string::npos) << output;
}

// A text table that does not read (emptied in the loose tree, and packed so into the package)
// shows "Open table <name> error!" and the start goes on without it: here str, whose keywords
// then stand for their texts. Only the window table ends the start, with status 1 and one
// message naming its file: no window can be made without it. In a window run that message is
// one more message box (asked for, though the display is not there).
TEST(ClientStartup, ATableThatDoesNotReadShowsItsErrorAndOnlyTheWindowTableEndsTheStart)
{
    for (const char* szTable : {"str", "ui"}) {
        SCOPED_TRACE(szTable);
        const std::string strTable = szTable;
        const bool bEnds = strTable == "ui";
        const std::string name = "emptytable_" + strTable;
        ResourceCopy copy(name);
        ASSERT_TRUE(copy.write("tables/" + strTable + ".tab", ""));
        ASSERT_EQ(0, std::remove(copy.file("data.dat").c_str()));
        ASSERT_EQ(0, std::system(("\"" RESPACK_EXE "\" --time 1767225600 \"" + copy.dir + "\" \"" + copy.file("data.dat") +
                                  "\" >/dev/null 2>&1").c_str()));
        const struct
        {
            const char* mode;
            std::string message;
        } modes[] = {
            {"file", "the table " + strTable + " (" + copy.dir + "/tables/" + strTable + ".tab) cannot be read"},
            {"package", "the table " + strTable + " (" + strTable + ".ent in the resource package " + copy.dir +
                            "/data.dat) cannot be read"},
        };
        const std::string box = "MessageBox [Failed]: Open table " + strTable + " error!";
        for (const auto& m : modes) {
            SCOPED_TRACE(m.mode);
            ClientRun run = runClient(std::string("--frames 60 --res-mode ") + m.mode + " --res-dir " + copy.dir, name);
            EXPECT_NE(run.output.find(box), std::string::npos) << run.output;
            if (!bEnds) {
                EXPECT_EQ(0, run.exitCode) << run.output;
                EXPECT_NE(run.output.find("run finished after 60 frames"), std::string::npos) << run.output;
                EXPECT_EQ(run.output.find("tarnels: the table"), std::string::npos) << run.output;
                continue;
            }
            EXPECT_EQ(1, run.exitCode) << run.output;
            EXPECT_NE(run.output.find("tarnels: " + m.message + "\n"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("run finished"), std::string::npos) << run.output;
            // Ended where it was found, not after the frames asked for.
            EXPECT_EQ(run.output.find("showUserView"), std::string::npos) << run.output;

            const std::string log = ::testing::TempDir() + "tarnels_app_" + std::to_string(getpid()) + "_" + name + "_window.log";
            const std::string data = ::testing::TempDir() + "tarnels_app_" + std::to_string(getpid()) + "_" + name + "_data";
            std::system(("rm -rf \"" + data + "\" && mkdir -p \"" + data + "\"").c_str());
            const std::string cmd = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 ASAN_OPTIONS=detect_leaks=0 "
                                    "TARNELS_WRITABLE_PATH=\"" + data + "\" \"" TARNELS_EXE "\" --frames 60 --res-mode " +
                                    m.mode + " --res-dir \"" + copy.dir + "\" >\"" + log + "\" 2>&1";
            const int status = std::system(cmd.c_str());
            const std::string output = readAll(log);
            std::remove(log.c_str());
            std::system(("rm -rf \"" + data + "\"").c_str());
            EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1) << output;
            size_t boxes = 0;
            for (size_t at = output.find("MessageBox ["); at != std::string::npos; at = output.find("MessageBox [", at + 1))
                ++boxes;
            EXPECT_EQ(2u, boxes) << output;
            EXPECT_NE(output.find(box), std::string::npos) << output;
            EXPECT_NE(output.find("MessageBox [Tarnels]: " + m.message), std::string::npos) << output;
            EXPECT_EQ(output.find("run finished"), std::string::npos) << output;
        }
    }
}
