#ifndef __ZOMBIE_H__
#define __ZOMBIE_H__

#include "Game/GameBaseEntity.h"

// A zombie of the zombie-defence battle.
//
// Stand-in: the operation a zombie skill calls, neutral; the zombie's issue builds the class.
class CZombie : public GameBaseEntity
{
public:
    // Starts a cast of the skill with its two numbers; bAction says whether the cast spends the
    // zombie's action. True when the cast started. Stand-in: false.
    virtual bool tryCastSkill(int nSkillID, int nData1, int nData2, bool bAction);
};

#endif
