#ifndef __GUIDE_DATA_H__
#define __GUIDE_DATA_H__

#include <string>
#include <vector>

#include "Game/CombatTeam.h"

// One monster of a tutorial wave, as the zombie mode spawns it; -1 where the file is silent.
struct SC_Guide_Monsters
{
    int id = -1;
    int level = -1;
    int numofbites = -1;
    int pos = -1;
    int hp = -1;
    int attack = -1;
    int defence = -1;
};

// The scripted tutorial battle: the team (one member per hero of the file), its zombie waves,
// the board screens and the drag routes (board cells) the player is made to follow.
struct SC_Guide_AttackZQ : public SC_CombatTeam
{
    std::vector<std::vector<SC_Guide_Monsters>> vecWaves;
    std::vector<std::vector<int>> vecBoardScreens;
    std::vector<std::vector<int>> vecRoutes;

    // Empties the three lists; the team stays.
    void clear()
    {
        vecWaves.clear();
        vecBoardScreens.clear();
        vecRoutes.clear();
    }
};

// The tutorial gifts and the canned reply of the tutorial lottery draw.
struct SC_Guide_Award
{
    int HeroID1 = -1;
    int HeroID2 = -1;
    int Gold1 = -1;
    int Diamond = -1;
    int Gold2 = -1;
    int ExpCardID = -1;
    int ExpCardNum = -1;
    std::string LotteryReply;
};

namespace ns_GuideData {
// A comma list of integers: every piece before a comma counts (an empty one as 0), the rest
// after the last comma only when it is not empty.
std::vector<int> parseIntList(const char* szText);
}  // namespace ns_GuideData

#endif
