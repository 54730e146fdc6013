#ifndef TARNELS_FIGHT_SIM_H
#define TARNELS_FIGHT_SIM_H

// The headless fight: the sample stage from the stand-in server's data started as the stage
// windows start it, run frame by frame at exactly 1/60 s with the C generator seeded once and the
// clock fixed, the player's drags scripted (then chosen as --autoplay chooses them) and injected
// as touches on the drag button, the enemy played by the real board AI. It records a trace of
// the sub-state changes, the battle events handled and the hit-point changes.

#include <string>
#include <vector>

namespace windowkit {
class WindowDriver;
}

namespace fightsim {

struct SimOptions
{
    unsigned int nSeed = 1;
    // Drags as cell paths, played before the chosen ones.
    std::vector<std::vector<int>> vecDrags;
    // Hero definitions of the player's team (positions 1, 2, ...) and their level.
    std::vector<int> vecTeam = {1001, 1101, 1001};
    int nTeamLevel = 12;
    // The enemy's slots all emptied after the level start.
    bool bNoEnemies = false;
    int nMaxFrames = 60 * 60 * 20;
    // Frames run once the result window opened.
    int nFramesAfterResult = 30;
    // The clock (seconds since the epoch) set just before the stage starts; 0 leaves the driver's.
    long long nEntryClock = 0;
    // A record of an earlier battle of the stage left pending before this one starts.
    bool bEarlierRecordPending = false;
    // The stand-in server's reply to the record sync, when not its own.
    std::string strSyncReply;
};

struct SimResult
{
    std::vector<std::string> trace;
    // Winner, stars, fetched gold, remaining hit points, rounds, frames.
    std::string endState;
    int nResultWindow = -1;  // 40 or 41, -1 when the fight did not end
    int nFrames = 0;
    double fWallSeconds = 0;
    // The requests the stand-in server received after the fight ended.
    std::vector<std::string> vecRequestsAfter;
    // The parameters of the record syncs among them, as sent.
    std::vector<std::string> vecSyncParams;
    // Log lines of the autoplay's taps on the result window's forward button.
    int nForwardPresses = 0;
    // The fight was left for the run state by the end of the run.
    bool bLeftFight = false;
    // Seen on the window stack on some frame after the fight's end: the sync's waiting text and
    // its result window.
    bool bWaitingShown = false;
    bool bSyncResultShown = false;
    // Log lines of sync replies refused by the server, and the records still pending at the end.
    int nSyncErrorLines = 0;
    int nPendingRecords = 0;
};

// Runs one fight on the driver (a fresh driver per run keeps the runs apart).
SimResult runFight(windowkit::WindowDriver& d, const SimOptions& options);

// The golden file's path under tests/Classes/Game/sim.
std::string goldenPath(const std::string& name);
// Compares the text with the golden file; with TARNELS_UPDATE_GOLDEN set it writes the file.
bool matchesGolden(const std::string& name, const std::string& text, std::string* pDiff);
// The lines as one text, each ending in a newline, as the golden traces are kept.
std::string joined(const std::vector<std::string>& lines);

}  // namespace fightsim

#endif
