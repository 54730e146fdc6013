#ifndef __ZOMBIE_H__
#define __ZOMBIE_H__

#include "Game/GameBaseEntity.h"

struct stDamageInfo;

// A zombie of the zombie-defence battle.
//
// Stand-in: the operations a zombie skill and a hero's attack call, neutral (no hit lands, the
// simulated hit points are kept); the zombie's issue builds the class.
class CZombie : public GameBaseEntity
{
public:
    explicit CZombie(int nID = 0) : m_nID(nID), m_nSimHP(0), m_nDisplayOffsetX(0) {}

    // Its index in the state's pool: its name in the battle events.
    int getID() const { return m_nID; }
    // The HP change a hit causes (0 or less), flags ORed into *pFlags. Stand-in: 0.
    virtual int calRealDamage(stDamageInfo* pInfo, int* pFlags);
    // Simulated HP += delta, at least 0.
    void addSimHP(int nDelta);
    int getSimHP() const { return m_nSimHP; }
    // Where the figure's body is drawn, relative to the zombie's position.
    int getDisplayOffsetX() const { return m_nDisplayOffsetX; }

    // Starts a cast of the skill with its two numbers; bAction says whether the cast spends the
    // zombie's action. True when the cast started. Stand-in: false.
    virtual bool tryCastSkill(int nSkillID, int nData1, int nData2, bool bAction);

protected:
    int m_nID;
    int m_nSimHP;
    int m_nDisplayOffsetX;
};

#endif
