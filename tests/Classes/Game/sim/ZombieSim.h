#ifndef TARNELS_ZOMBIE_SIM_H
#define TARNELS_ZOMBIE_SIM_H

// The headless zombie defence: the sample monster-wave stage from the stand-in server's data
// started as the stage windows start it, run frame by frame at exactly 1/60 s with the
// generators seeded, the player's drags scripted (then the first swap that makes a line) and
// injected as touches on the drag area. It records the sub-states entered and the hit-point
// changes of the zombies and the board.

#include <string>
#include <vector>

namespace windowkit {
class WindowDriver;
}

namespace zombiesim {

struct ZombieOptions
{
    unsigned int nSeed = 1;
    int nScene = 101;
    int nStage = 3;
    std::vector<std::vector<int>> vecDrags;
    std::vector<int> vecTeam = {1001, 1101, 1001};
    int nTeamLevel = 12;
    // A sample player of the stand-in server's users.json whose card team in use fights instead
    // of the heroes above (empty: those heroes).
    std::string strSampleUser;
    int nMaxFrames = 60 * 60 * 15;
};

struct ZombieResult
{
    std::vector<std::string> trace;
    // Stars, fetched gold and items, rounds, remaining zombies, drags.
    std::string endState;
    int nResultWindow = -1;  // 40 or 41, -1 when the battle did not end
    int nFrames = 0;
    int nDrags = 0;
    // The appearance bar never grew by more than 0.003 a frame nor past appeared / total.
    bool bAppearBarSteady = true;
};

// A drag for a 7 x 5 board of colours (0 for a pearl that cannot move): the first swap with the
// right or lower neighbour that makes a line of three, else the first two movable neighbours,
// else 0 to 1.
std::vector<int> firstSwap(const std::vector<int>& colours);

// The sample stage started with the options' seed and team, as runZombies starts it; false
// (the test failed) when it did not start.
bool startZombies(windowkit::WindowDriver& d, const ZombieOptions& options);
ZombieResult runZombies(windowkit::WindowDriver& d, const ZombieOptions& options);

}  // namespace zombiesim

#endif
