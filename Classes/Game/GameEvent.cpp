/*
 * Fills battle event records that the caller owns. Every builder first has one shared helper set
 * the type and delay, then writes its own arguments into the numbered parameters. The order of
 * those parameters is a contract with whoever later reads the event, and it differs between types
 * even where the arguments look alike, so a change here needs the same change in the reader. No
 * builder queues the record or keeps its pointer; passing it on is left to the caller.
 */
#include "Game/GameEvent.h"

namespace {

// The part every builder shares; false for a null record, which then stays untouched.
bool begin(stGameEvent* pEvent, E_GameEventType eType, float fDelay)
{
    // The builders test this result before they write an argument, so this one check covers their
    // own writes as well.
    if (!pEvent) return false;
    pEvent->nType = eType;
    pEvent->fDelay = fDelay;
    return true;
}

}  // namespace

// The call order is not the parameter order: the missile kind is passed before source and target
// but lands in nParam5. Side 0 index 2 firing kind 7 at side 1 index 4 is stored as 0, 2, 1, 4, 7.
void makeEvent_LaunchMissileToRole(stGameEvent* pEvent, float fDelay, float fFlyTime, int nMissileKind,
                                   int nSrcSide, int nSrcIdx, int nTargetSide, int nTargetIdx)
{
    if (!begin(pEvent, GET_LaunchMissileToRole, fDelay)) return;
    pEvent->nParam1 = nSrcSide;
    pEvent->nParam2 = nSrcIdx;
    pEvent->nParam3 = nTargetSide;
    pEvent->nParam4 = nTargetIdx;
    pEvent->nParam5 = nMissileKind;
    pEvent->fParam = fFlyTime;
}

// The missile kind comes first here but fifth in the role version, so one reader cannot serve both
// launch types without looking at nType.
void makeEvent_LaunchMissileToZombie(stGameEvent* pEvent, float fDelay, float fFlyTime, int nMissileKind,
                                     int nRoleIdx, int nZombieIdx)
{
    if (!begin(pEvent, GET_LaunchMissileToZombie, fDelay)) return;
    pEvent->nParam1 = nMissileKind;
    pEvent->nParam2 = nRoleIdx;
    pEvent->nParam3 = nZombieIdx;
    pEvent->fParam = fFlyTime;
}

// Takes no flight time, so fParam is not written and keeps whatever the record held.
void makeEvent_LaunchPenetrate(stGameEvent* pEvent, float fDelay, int nMissileKind, int nRoleIdx)
{
    if (!begin(pEvent, GET_LaunchPenetrate, fDelay)) return;
    pEvent->nParam1 = nMissileKind;
    pEvent->nParam2 = nRoleIdx;
}

// The receiver comes first and the source follows the amount, as in makeEvent_RoleUnderAttack.
void makeEvent_AddRealHPToRole(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nAmount, int nSrcSide,
                               int nSrcIdx, int nKind)
{
    if (!begin(pEvent, GET_AddRealHPToRole, fDelay)) return;
    pEvent->nParam1 = nSide;
    pEvent->nParam2 = nIdx;
    pEvent->nParam3 = nAmount;
    pEvent->nParam4 = nSrcSide;
    pEvent->nParam5 = nSrcIdx;
    pEvent->nParam6 = nKind;
}

void makeEvent_AddRealHPToZombie(stGameEvent* pEvent, float fDelay, int nZombieIdx, int nAmount)
{
    if (!begin(pEvent, GET_AddRealHPToZombie, fDelay)) return;
    pEvent->nParam1 = nZombieIdx;
    pEvent->nParam2 = nAmount;
}

void makeEvent_RolePlayEffect(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nEffect)
{
    if (!begin(pEvent, GET_RolePlayEffect, fDelay)) return;
    pEvent->nParam1 = nSide;
    pEvent->nParam2 = nIdx;
    pEvent->nParam3 = nEffect;
}

void makeEvent_RoleKill(stGameEvent* pEvent, float fDelay, int nSide, int nIdx)
{
    if (!begin(pEvent, GET_RoleKill, fDelay)) return;
    pEvent->nParam1 = nSide;
    pEvent->nParam2 = nIdx;
}

// Puts the target first and the attacker after the damage, the reverse of the launch event, which
// names the source first. Copying parameters 1 to 4 from one to the other would swap the two
// roles.
void makeEvent_RoleUnderAttack(stGameEvent* pEvent, float fDelay, int nTargetSide, int nTargetIdx, int nDamage,
                               int nAttackerSide, int nAttackerIdx, int nFlags, int nMissileKind)
{
    if (!begin(pEvent, GET_RoleUnderAttack, fDelay)) return;
    pEvent->nParam1 = nTargetSide;
    pEvent->nParam2 = nTargetIdx;
    pEvent->nParam3 = nDamage;
    pEvent->nParam4 = nAttackerSide;
    pEvent->nParam5 = nAttackerIdx;
    pEvent->nParam6 = nFlags;
    pEvent->nParam7 = nMissileKind;
}

// Has the same layout as makeEvent_RoleFrozen, so nType alone tells the two apart.
void makeEvent_RoleImprison(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nRounds)
{
    if (!begin(pEvent, GET_RoleImprison, fDelay)) return;
    pEvent->nParam1 = nSide;
    pEvent->nParam2 = nIdx;
    pEvent->nParam3 = nRounds;
}

void makeEvent_RoleFrozen(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nRounds)
{
    if (!begin(pEvent, GET_RoleFrozen, fDelay)) return;
    pEvent->nParam1 = nSide;
    pEvent->nParam2 = nIdx;
    pEvent->nParam3 = nRounds;
}

void makeEvent_ZombieImprison(stGameEvent* pEvent, float fDelay, int nZombieIdx)
{
    if (!begin(pEvent, GET_ZombieImprison, fDelay)) return;
    pEvent->nParam1 = nZombieIdx;
}

// Damage is parameter 3 as in the role version, but the missile kind is 2 instead of 7 and the
// flags are 4 instead of 6.
void makeEvent_ZombieUnderAttack(stGameEvent* pEvent, float fDelay, int nZombieIdx, int nMissileKind, int nDamage,
                                 int nFlags)
{
    if (!begin(pEvent, GET_ZombieUnderAttack, fDelay)) return;
    pEvent->nParam1 = nZombieIdx;
    pEvent->nParam2 = nMissileKind;
    pEvent->nParam3 = nDamage;
    pEvent->nParam4 = nFlags;
}

void makeEvent_ZombieFrozen(stGameEvent* pEvent, float fDelay, int nZombieIdx)
{
    if (!begin(pEvent, GET_ZombieFrozen, fDelay)) return;
    pEvent->nParam1 = nZombieIdx;
}

void makeEvent_ZombieTeamDelay(stGameEvent* pEvent, float fDelay, int nZombieIdx)
{
    if (!begin(pEvent, GET_ZombieTeamDelay, fDelay)) return;
    pEvent->nParam1 = nZombieIdx;
}

void makeEvent_ZombieBewitching(stGameEvent* pEvent, float fDelay, int nZombieIdx)
{
    if (!begin(pEvent, GET_ZombieBewitching, fDelay)) return;
    pEvent->nParam1 = nZombieIdx;
}

// The effect id is parameter 2, one earlier than for a role, because a zombie has no side.
void makeEvent_ZombiePlayEffect(stGameEvent* pEvent, float fDelay, int nZombieIdx, int nEffect)
{
    if (!begin(pEvent, GET_ZombiePlayEffect, fDelay)) return;
    pEvent->nParam1 = nZombieIdx;
    pEvent->nParam2 = nEffect;
}

// The time shares fParam with the flight time of the missile launches; it is the record's one
// float argument besides the delay.
void makeEvent_MeleeAttack(stGameEvent* pEvent, float fDelay, int nRoleIdx, int nZombieIdx, float fTime)
{
    if (!begin(pEvent, GET_MeleeAttack, fDelay)) return;
    pEvent->nParam1 = nRoleIdx;
    pEvent->nParam2 = nZombieIdx;
    pEvent->fParam = fTime;
}

void makeEvent_MeleeJumpBack(stGameEvent* pEvent, float fDelay, int nRoleIdx, float fTime)
{
    if (!begin(pEvent, GET_MeleeJumpBack, fDelay)) return;
    pEvent->nParam1 = nRoleIdx;
    pEvent->fParam = fTime;
}

// fParam is not written, so a record reused after makeEvent_MeleeJumpBack still carries that
// jump's time.
void makeEvent_MeleeIdleAfterJumpBack(stGameEvent* pEvent, float fDelay, int nRoleIdx)
{
    if (!begin(pEvent, GET_MeleeIdleAfterJumpBack, fDelay)) return;
    pEvent->nParam1 = nRoleIdx;
}
