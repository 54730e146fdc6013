// Seeded runs of the client: the same seed plays the sample fight the same way twice (trace,
// synced record, fight-relative screenshot), whichever way the autoplay chooses its drags; another
// seed, or none, gives another fight.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "GameServerEnvironment.h"

namespace {

const char* const kSyncMethod = "syncUserInstancePassedAwardData";

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct FightRun
{
    int exitCode = -1;
    std::string output;
    std::string trace;
    std::string screenshot;
};

// Headless runs of the sample fight stage with a trace and a fight-relative screenshot, side by
// side, each in a fresh writable folder of its own; the results in the order of the option lines.
std::vector<FightRun> runFights(const std::vector<std::string>& vecOptions, const std::string& name, bool bSideBySide)
{
    const std::string server = "127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    // A seed from the caller's environment would make the unseeded runs repeat.
    std::string script = "unset TARNELS_SEED; ";
    std::vector<std::string> bases;
    for (size_t i = 0; i < vecOptions.size(); ++i) {
        const std::string base =
            ::testing::TempDir() + "tarnels_replay_" + std::to_string(getpid()) + "_" + name + std::to_string(i);
        bases.push_back(base);
        std::system(("rm -rf \"" + base + "_data\" && mkdir -p \"" + base + "_data\" && rm -f \"" + base +
                     ".jsonl\" \"" + base + ".png\"")
                        .c_str());
        const std::string run = "TARNELS_WRITABLE_PATH=\"" + base + "_data\" TARNELS_DEVICE_ID=TARNELS-DEV-0001 \"" +
                                TARNELS_EXE + "\" --headless --server " + server +
                                " --fight-stage 1001 --trace \"" + base + ".jsonl\" --screenshot \"" + base +
                                ".png\" " + vecOptions[i] + " >\"" + base + ".log\" 2>&1; echo $? >\"" + base +
                                ".status\"";
        script += "(" + run + ")" + (bSideBySide ? " & " : "; ");
    }
    script += "wait";
    std::system(script.c_str());
    std::vector<FightRun> runs;
    for (const std::string& base : bases) {
        FightRun run;
        const std::string status = readAll(base + ".status");
        run.exitCode = status.empty() ? -1 : std::atoi(status.c_str());
        run.output = readAll(base + ".log");
        run.trace = readAll(base + ".jsonl");
        run.screenshot = readAll(base + ".png");
        runs.push_back(run);
        for (const char* suffix : {".status", ".log", ".jsonl", ".png"}) std::remove((base + suffix).c_str());
        std::system(("rm -rf \"" + base + "_data\"").c_str());
    }
    return runs;
}

// The records the stand-in server was sent after the fights of this test, as sent.
std::vector<std::string> syncedRecords()
{
    std::vector<std::string> records;
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log()) {
        if (entry.method == kSyncMethod) records.push_back(entry.paramText);
    }
    return records;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The board before the fight's first drag, as the trace's first line gives it; "" without one.
std::string firstBoard(const std::string& trace)
{
    std::smatch m;
    return std::regex_search(trace, m, std::regex("\"board\":(\\[\\[[0-9,\\[\\]]*\\]\\])")) ? m[1].str() : "";
}

struct Path
{
    const char* name;
    const char* option;
    // A seed with which the sample fight ends in a win (with 12 the board AI chooses one of the
    // drags), and the frames that take with the login's and the result window's to spare.
    const char* seed;
    int frames;
};

void PrintTo(const Path& p, std::ostream* os)
{
    *os << p.name;
}

class SeededFight : public ::testing::TestWithParam<Path>
{
};

}  // namespace

// Both runs go side by side: their order of arrival at the server cannot matter, since a seeded
// run depends on its own frames only.
TEST_P(SeededFight, TheSameSeedPlaysTheSameFightTwice)
{
    const Path& p = GetParam();
    const std::string options = std::string(p.option) + " --seed " + p.seed + " --screenshot-fight-frame 420 --frames " +
                                std::to_string(p.frames);
    const std::vector<FightRun> runs = runFights({options, options}, p.name, true);
    ASSERT_EQ(2u, runs.size());
    for (const FightRun& run : runs) {
        ASSERT_EQ(0, run.exitCode) << run.output;
        EXPECT_NE(run.output.find("screenshot of frame"), std::string::npos) << run.output;
    }

    const std::vector<std::string> trace = lines(runs[0].trace);
    ASSERT_GE(trace.size(), 2u) << runs[0].trace;
    EXPECT_EQ(0u, trace.front().find("{\"round\":1,\"turns\":[{\"side\":\"heroes\",\"board\":[[")) << trace.front();
    EXPECT_EQ(0u, trace.back().find("{\"end\":\"won\",\"rounds\":")) << trace.back();
    EXPECT_NE(trace.back().find("\"stars\":"), std::string::npos);
    EXPECT_EQ(runs[0].trace, runs[1].trace);

    // Both runs start from an empty folder under the one device id, so both send their battle
    // under the same record id: when their entry seconds differ, the server holds that id for the
    // first, and the second goes again under the next id.
    const std::vector<std::string> records = syncedRecords();
    ASSERT_TRUE(records.size() == 2u || records.size() == 3u) << records.size() << "\n" << runs[0].output;
    EXPECT_NE(records[0].find("\"Winer\":1"), std::string::npos) << records[0];
    EXPECT_NE(records[0].find("\"RandomNum\""), std::string::npos) << records[0];
    // PlayTime is the wall clock at the battle's entry, which no seed fixes; the rest must agree.
    const std::regex playTime("\"PlayTime\":[0-9]+");
    const std::regex fileId("\"FileID\":\"[0-9_]+\"");
    EXPECT_NE(records[0].find("\"PlayTime\":"), std::string::npos) << records[0];
    auto battle = [&](const std::string& record) {
        return std::regex_replace(std::regex_replace(record, playTime, "\"PlayTime\":T"), fileId, "\"FileID\":F");
    };
    for (size_t i = 1; i < records.size(); ++i) EXPECT_EQ(battle(records[0]), battle(records[i])) << i;

    ASSERT_FALSE(runs[0].screenshot.empty());
    EXPECT_TRUE(runs[0].screenshot == runs[1].screenshot) << "the fight-relative screenshots differ";
}

INSTANTIATE_TEST_SUITE_P(BothAutoplayPaths, SeededFight,
                         ::testing::Values(Path{"BoardAI", "--autoplay", "12", 3200},
                                           Path{"FirstSwap", "--autoplay-first-swap", "6", 2600}),
                         [](const ::testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

// Short runs, to the end of the first round: another seed deals another first board, and so does
// the clock without a seed, run after run (so nothing fixed the game's randomness by accident).
TEST(SeededFightBoards, AnotherSeedOrNoSeedDealsAnotherFirstBoard)
{
    const std::string shortRun = "--autoplay --screenshot-fight-frame 0 --frames 1000";
    const std::vector<FightRun> seeded =
        runFights({shortRun + " --seed 6", shortRun + " --seed 7"}, "seeds", true);
    // One after the other: the clock seeds in whole seconds, and each run takes longer than one.
    const std::vector<FightRun> unseeded = runFights({shortRun, shortRun}, "clock", false);
    std::vector<std::string> boards;
    for (const FightRun& run : {seeded[0], seeded[1], unseeded[0], unseeded[1]}) {
        ASSERT_EQ(0, run.exitCode) << run.output;
        boards.push_back(firstBoard(run.trace));
        ASSERT_FALSE(boards.back().empty()) << run.output << run.trace;
    }
    EXPECT_NE(boards[0], boards[1]);
    EXPECT_NE(boards[2], boards[3]);
}

// The won window's texts are made ahead in the fight's last frames; a run that ends after they are
// made and before the window shows them releases them with the other caches (under the leak
// checker, a picture left to the exit fails the run).
TEST(RunEnds, BetweenTheWinAndItsWindowLeavesNoPictureBehind)
{
    const std::string server = "127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    const std::string base = ::testing::TempDir() + "tarnels_ending_" + std::to_string(getpid());
    std::system(("rm -rf \"" + base + "_data\" && mkdir -p \"" + base + "_data\"").c_str());
    // Seed 6 wins the stage's fight shortly before frame 1700, while the won window is being prepared.
    const std::string run = "unset TARNELS_SEED; TARNELS_WRITABLE_PATH=\"" + base + "_data/\" TARNELS_DEVICE_ID=TARNELS-DEV-0001 \"" +
                            TARNELS_EXE + "\" --headless --server " + server +
                            " --fight-stage 1001 --autoplay --seed 6 --frames 1700 >\"" + base + ".log\" 2>&1";
    const int status = std::system(run.c_str());
    const std::string output = readAll(base + ".log");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::remove((base + ".log").c_str());
    std::system(("rm -rf \"" + base + "_data\"").c_str());
}

// A game server that sends numbers as their texts and leaves empty sections out (the stand-in
// server's variant "numbers-as-text": the profile's numbers, the record set's counts and the
// battle sync's as texts, three sections left out, a symbol stack pushed with the sync): the
// login road reaches the hub, the sample fight is won, its record synced, the reply kept (the
// record file gone) and nothing the client read refused.
TEST(LenientServer, NumbersAsTextAndSectionsLeftOutStillLogInAndSyncAFight)
{
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(std::string(TARNELS_SOURCE_DIR) +
                                                                   "tools/server/data/variants/numbers-as-text"));
    const std::string server = "127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    const std::string base = ::testing::TempDir() + "tarnels_lenient_" + std::to_string(getpid());
    const std::string data = base + "_data";
    std::system(("rm -rf \"" + data + "\" && mkdir -p \"" + data + "\"").c_str());
    const std::string run = "unset TARNELS_SEED; TARNELS_WRITABLE_PATH=\"" + data + "/\" TARNELS_DEVICE_ID=TARNELS-DEV-0001 \"" +
                            TARNELS_EXE + "\" --headless --server " + server +
                            " --fight-stage 1001 --autoplay --seed 12 --frames 3200 --trace \"" + base + ".jsonl\" >\"" +
                            base + ".log\" 2>&1";
    const int status = std::system(run.c_str());
    const std::string output = readAll(base + ".log");
    const std::string trace = readAll(base + ".jsonl");
    const std::string clientLog = readAll(data + "/tarnels.log");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(trace.find("{\"end\":\"won\""), std::string::npos) << output;

    std::string served;
    int nSyncs = 0;
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log()) {
        served += entry.method + "=" + std::to_string(entry.code) + " ";
        if (entry.method == kSyncMethod && entry.code == 1) ++nSyncs;
    }
    EXPECT_NE(served.find("getUserInfo=1"), std::string::npos) << served;
    EXPECT_NE(served.find("getUserDataInfo=1"), std::string::npos) << served;
    EXPECT_EQ(1, nSyncs) << served;
    // The sync's reply was kept: its record file is gone.
    std::vector<std::string> waiting;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), std::regex("1_[0-9]+")))
            waiting.push_back(entry.path().string());
    }
    EXPECT_TRUE(waiting.empty()) << waiting.front() << "\n" << clientLog;
    for (const char* szRefusal : {"is refused", "is out of range", "could not be saved", "is not a whole number"})
        EXPECT_EQ(std::string::npos, clientLog.find(szRefusal)) << szRefusal << "\n" << clientLog;

    for (const char* suffix : {".log", ".jsonl"}) std::remove((base + suffix).c_str());
    std::system(("rm -rf \"" + data + "\"").c_str());
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(""));
}

namespace {

// The client's command lines of the README's examples, in the order the README gives them.
std::vector<std::string> readmeExamples()
{
    std::vector<std::string> examples;
    bool bInBlock = false;
    for (const std::string& line : lines(readAll(std::string(TARNELS_SOURCE_DIR) + "README.md"))) {
        if (line.rfind("```", 0) == 0) {
            bInBlock = !bInBlock;
            continue;
        }
        const std::string kRun = "tools/run.sh ";
        if (!bInBlock || line.rfind(kRun, 0) != 0) continue;
        std::string options = line.substr(kRun.size());
        options = options.substr(0, options.find('#'));  // a shell comment
        examples.push_back(options);
    }
    return examples;
}

}  // namespace

// A new player copies the README's examples one after the other into one shell: every run ends
// well, and whatever battle one of them left unfinished or unsent is synced by a later one, so
// the last leaves no record waiting in the writable folder.
TEST(ReadmeExamples, RunInOrderInOneFolderEndWithEveryRecordSynced)
{
    const std::vector<std::string> examples = readmeExamples();
    ASSERT_GE(examples.size(), 3u);
    const std::string server = "127.0.0.1:" + std::to_string(gameserver::GameServer::shared().port());
    const std::string base = ::testing::TempDir() + "tarnels_readme_" + std::to_string(getpid());
    const std::string data = base + "_data";
    const std::string work = base + "_work";
    std::string outputs;
    std::system(("rm -rf \"" + data + "\" \"" + work + "\" && mkdir -p \"" + data + "\" \"" + work + "\"").c_str());
    for (const std::string& options : examples) {
        const std::string log = base + ".log";
        const std::string run = "cd \"" + work + "\" && unset TARNELS_SEED; TARNELS_WRITABLE_PATH=\"" + data +
                                "/\" TARNELS_DEVICE_ID=TARNELS-DEV-0001 \"" + TARNELS_EXE + "\" --headless --server " +
                                server + " " + options + " >\"" + log + "\" 2>&1";
        const int status = std::system(run.c_str());
        const std::string output = readAll(log);
        std::remove(log.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << options << "\n" << output;
        outputs += "$ " + options + "\n" + output;
    }
    std::string methods;
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log()) methods += entry.method + " ";

    // The dungeon family (1_, 2_) is synced at the fights' own moments. A gold-coin round cut short
    // by its frame count leaves an activity record (3_) that only the next activity round sends
    // or drops, so it is not counted here.
    std::vector<std::string> waiting;
    const std::regex recordName("[12]_[0-9]+");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), recordName)) {
            waiting.push_back(entry.path().string());
        }
    }
    EXPECT_TRUE(waiting.empty()) << waiting.size() << " records wait, the first " << waiting.front() << "\n"
                                 << outputs << "\nrequests: " << methods;
    // The fights' records did reach the server: the first example's unfinished one too.
    size_t nSent = 0;
    for (const std::string& record : syncedRecords()) {
        for (size_t at = record.find("\"Winer\":"); at != std::string::npos; at = record.find("\"Winer\":", at + 1)) ++nSent;
    }
    EXPECT_GE(nSent, 2u);
    std::system(("rm -rf \"" + data + "\" \"" + work + "\"").c_str());
}
