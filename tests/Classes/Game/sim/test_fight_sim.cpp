// Whole fights of the sample stage, headless: seeded, at exactly 1/60 s a frame, the player's
// drags scripted then chosen, the enemy on the real board AI. Traces and end states are golden
// files in golden/; they change only for a stated reason (TARNELS_UPDATE_GOLDEN=1 rewrites them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "FightSim.h"
#include "Game/GameState_Fight.h"
#include "Game/PZMissileManager.h"
#include "GameState/GameStateManager.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/FightAutoPlay.h"
#include "WindowDriver.h"
#include "analytics/AnalyticsService.h"
#include "director/CCDirector.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "rapidjson/document.h"

using fightsim::SimOptions;
using fightsim::joined;
using fightsim::SimResult;

namespace {

// Each run on its own driver, with every singleton it used purged afterwards.
SimResult simulate(const SimOptions& options)
{
    SimResult result;
    {
        windowkit::WindowDriver d;
        CAnalyticsService::reset();
        result = fightsim::runFight(d, options);
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_Fight::purgeShared();
        CInstanceSyncData::purgeShared();
        PZMissileManager::purgeSharedManager();
        KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
        cocos2d::CCDirector::sharedDirector()->resume();
    }
    CAnalyticsService::reset();
    return result;
}

// The sub-states one after the other, from the trace's "sub" lines: the entered ones, then the
// one the frame ended in (sub-states changed without entry action show only there).
std::vector<int> subStateSequence(const std::vector<std::string>& trace)
{
    std::vector<int> seq;
    auto add = [&seq](int s) {
        if (seq.empty() || seq.back() != s) seq.push_back(s);
    };
    for (const std::string& line : trace) {
        std::istringstream in(line);
        int frame;
        std::string kind, rest;
        in >> frame >> kind >> rest;
        if (kind != "sub") continue;
        const size_t gt = rest.find('>');
        std::istringstream entered(rest.substr(0, gt));
        std::string item;
        while (std::getline(entered, item, ',')) {
            if (!item.empty()) add(std::stoi(item));
        }
        add(std::stoi(rest.substr(gt + 1)));
    }
    return seq;
}

std::string text(const std::vector<int>& seq)
{
    std::string out;
    for (int s : seq) out += std::to_string(s) + " ";
    return out;
}

SimOptions scripted()
{
    SimOptions options;
    options.nSeed = 7;
    // Two drags as a player makes them (one of them off the straight line), then chosen ones.
    options.vecDrags = {{24, 25, 26}, {14, 20, 21, 15}};
    return options;
}

}  // namespace

// A whole fight of the sample stage ends in window 40 or 41, as its golden trace and end state
// say, and the result window's record sync reaches the server.
TEST(FightSim, AWholeFightEndsInItsResultWindow)
{
    const SimResult r = simulate(scripted());
    if (const char* szDump = std::getenv("TARNELS_SIM_DUMP")) {
        std::ofstream(szDump) << joined(r.trace);
    }
    ASSERT_TRUE(r.nResultWindow == 40 || r.nResultWindow == 41) << r.endState;
    const double simulated = r.nFrames / 60.0;
    std::cout << "[ sim      ] " << simulated << " s of fight in " << r.fWallSeconds << " s ("
              << simulated / r.fWallSeconds << " simulated seconds per second)\n";
    int syncs = 0;
    for (const std::string& method : r.vecRequestsAfter) syncs += method == "syncUserInstancePassedAwardData";
    EXPECT_EQ(1, syncs) << "the result window's record sync";
    std::string diff;
    EXPECT_TRUE(fightsim::matchesGolden("seed7.end.txt", r.endState, &diff)) << diff << "\n" << r.endState;
    EXPECT_TRUE(fightsim::matchesGolden("seed7.trace.txt", joined(r.trace), &diff)) << diff;
}

// Two runs with one seed give the same trace and end state; another seed another fight.
TEST(FightSim, TheSameSeedGivesTheSameFight)
{
    const SimResult a = simulate(scripted());
    const SimResult b = simulate(scripted());
    EXPECT_EQ(a.endState, b.endState);
    ASSERT_EQ(a.trace.size(), b.trace.size());
    for (size_t i = 0; i < a.trace.size(); ++i) ASSERT_EQ(a.trace[i], b.trace[i]) << "line " << i + 1;
    SimOptions other = scripted();
    other.nSeed = 8;
    const SimResult c = simulate(other);
    EXPECT_NE(a.trace, c.trace);
}

// Every round runs the sub-states in the round's order: the player's banner, round start, drag,
// combos and cascades, heal, skills, five actions; then the enemy's the same way; round end.
TEST(FightSim, RoundsFollowTheirOrder)
{
    const SimResult r = simulate(scripted());
    const std::string seq = text(subStateSequence(r.trace));
    // Every sub-state of a turn is entered, the skills' ones too, even when nothing acts in them.
    const std::string player = "7 21 3 2 9 10 (13 15 )*5 17 19 27 28 29 30 31 32 ";
    const std::string enemy = "8 4 11 12 (14 16 )*6 18 20 33 34 35 36 37 38 22 ";
    const std::regex oneRound("^(" + player + enemy + ")+");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(seq, m, oneRound)) << seq;
    EXPECT_GT(m.length(0), 0);
    const std::string rest = seq.substr(m.length(0));
    // The last round ends in the mask and the result after either side's actions.
    EXPECT_TRUE(std::regex_match(rest, std::regex("^(7 21 3 2 9 10 .*(32 25 26 |38 23 24 |7 23 24 )|.*(25 26 |23 24 ))$")))
        << rest;
}

// An enemy team whose slots are all empty still gives the player a turn, then the fight is won.
TEST(FightSim, NoEnemiesWinsAfterThePlayersTurn)
{
    SimOptions options = scripted();
    options.bNoEnemies = true;
    const SimResult r = simulate(options);
    const std::string seq = text(subStateSequence(r.trace));
    EXPECT_TRUE(std::regex_match(seq, std::regex("^7 21 3 2 9 10 .*27 28 29 30 31 32 25 26 $"))) << seq;
    EXPECT_EQ(40, r.nResultWindow);
}

// The autoplay leaves the result as a player does: a short look at the window, then a tap on its
// forward button, which takes the game out of the fight.
TEST(FightSim, AutoplayTapsTheResultWindowsForwardButton)
{
    SimOptions options = scripted();
    options.nFramesAfterResult = 30;
    const SimResult early = simulate(options);
    ASSERT_TRUE(early.nResultWindow == 40 || early.nResultWindow == 41) << early.endState;
    EXPECT_EQ(0, early.nForwardPresses) << "the result is shown for a while first";
    EXPECT_FALSE(early.bLeftFight);

    options.nFramesAfterResult = 30 + (int)(CFightAutoPlay::kResultPause * 60) + 60;
    const SimResult r = simulate(options);
    EXPECT_EQ(1, r.nForwardPresses) << r.endState;
    EXPECT_TRUE(r.bLeftFight);
}

// The synced record's play time is the clock when the battle was entered, not when it ended.
TEST(FightSim, TheSyncedRecordCarriesTheBattlesEntryTime)
{
    SimOptions options = scripted();
    options.nEntryClock = cocos2d::testkit::Harness::kDefaultClock + 86400 + 7;
    const SimResult r = simulate(options);
    ASSERT_GT(r.nFrames, 120) << "the fight lasts long enough for the clock to move on";
    ASSERT_EQ(1u, r.vecSyncParams.size());
    rapidjson::Document param;
    param.Parse(r.vecSyncParams[0].c_str());
    ASSERT_TRUE(param.IsObject() && param.HasMember("TNInstanceSyncData")) << r.vecSyncParams[0];
    const rapidjson::Value& records = param["TNInstanceSyncData"];
    ASSERT_TRUE(records.IsArray() && records.Size() == 1 && records[0].IsObject()) << r.vecSyncParams[0];
    ASSERT_TRUE(records[0].HasMember("PlayTime") && records[0]["PlayTime"].IsInt64()) << r.vecSyncParams[0];
    EXPECT_EQ(options.nEntryClock, records[0]["PlayTime"].GetInt64());
}

// With an earlier battle's record pending the battle's end sends nothing; the forward button
// sends both records behind the waiting text and opens the sync result window.
TEST(FightSim, LeavingTheResultWithAnEarlierRecordPendingShowsTheSync)
{
    SimOptions options = scripted();
    options.bEarlierRecordPending = true;
    options.nFramesAfterResult = 30 + (int)(CFightAutoPlay::kResultPause * 60) + 60;
    const SimResult r = simulate(options);
    EXPECT_EQ(1, r.nForwardPresses) << r.endState;
    ASSERT_EQ(1u, r.vecSyncParams.size()) << "one sync, on leaving the result";
    rapidjson::Document param;
    param.Parse(r.vecSyncParams[0].c_str());
    ASSERT_TRUE(param.IsObject() && param.HasMember("TNInstanceSyncData") && param["TNInstanceSyncData"].IsArray())
        << r.vecSyncParams[0];
    EXPECT_EQ(2u, param["TNInstanceSyncData"].Size());
    EXPECT_TRUE(r.bWaitingShown);
    EXPECT_TRUE(r.bSyncResultShown);
}

// A record sync the server refuses right after the battle is quiet: one log line, no waiting
// text, and the record stays for the next attempt.
TEST(FightSim, ARefusedSyncAfterTheBattleIsLoggedOnceAndTheRecordWaits)
{
    SimOptions options = scripted();
    options.strSyncReply = R"({"code":0,"info":{},"errMsg":"busy"})";
    const SimResult r = simulate(options);
    ASSERT_TRUE(r.nResultWindow == 40 || r.nResultWindow == 41) << r.endState;
    ASSERT_EQ(1u, r.vecSyncParams.size());
    EXPECT_EQ(1, r.nSyncErrorLines);
    EXPECT_FALSE(r.bWaitingShown);
    EXPECT_FALSE(r.bSyncResultShown);
    EXPECT_EQ(1, r.nPendingRecords);
}
