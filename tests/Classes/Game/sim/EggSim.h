#ifndef TARNELS_EGG_SIM_H
#define TARNELS_EGG_SIM_H

// The headless egg round: a gold-coin level of the stand-in server's sample data started as the
// activity window starts it, on its real screen, run frame by frame at exactly 1/60 s with the
// generators seeded once. The drags are touches on the drag area, the finger polled each frame
// by the state: scripted paths first, then the first swap that makes a line. It records the
// sub-states entered with the frame and the gold, and the round's end.

#include <string>
#include <vector>

namespace windowkit {
class WindowDriver;
}

namespace eggsim {

struct EggOptions
{
    unsigned int nSeed = 1;
    int nActDiffDefinitionID = 11;
    int nWhichWeek = 1;
    // Drags as cell paths, played before the chosen ones.
    std::vector<std::vector<int>> vecDrags;
    int nMaxFrames = 60 * 60 * 10;
};

struct EggResult
{
    // "<frame> sub <sub-state> gold <gold>" for every sub-state entered.
    std::vector<std::string> trace;
    // Gold, limits left, pearls and bombs eliminated per colour, the result window's parameters.
    std::string endState;
    bool bEnded = false;  // window 42 opened
    int nFrames = 0;
    int nDrags = 0;
};

// Runs one round on the driver (a fresh driver per run keeps the runs apart).
EggResult runEgg(windowkit::WindowDriver& d, const EggOptions& options);

// The first swap of two neighbours that makes three in a line on the 8 x 5 colours, as a path
// of two cells; {0, 1} when there is none.
std::vector<int> firstSwap(const std::vector<int>& colours);

}  // namespace eggsim

#endif
