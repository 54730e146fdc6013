#ifndef __GAME_EVENT_H__
#define __GAME_EVENT_H__

// The battle event types. Roles decide an action at once and queue what the player sees as
// timed events; the fight acts on 4, 7 and 9 to 13, zombie defence on 5, 6, 8 and 14 to 22.
enum E_GameEventType : int
{
    GET_EggDragBegin = 2,  // filled by hand by the egg board, never queued
    GET_LaunchMissileToRole = 4,
    GET_LaunchMissileToZombie = 5,
    GET_LaunchPenetrate = 6,
    GET_AddRealHPToRole = 7,
    GET_AddRealHPToZombie = 8,
    GET_RolePlayEffect = 9,
    GET_RoleKill = 10,
    GET_RoleUnderAttack = 11,
    GET_RoleImprison = 12,
    GET_RoleFrozen = 13,
    GET_ZombieImprison = 14,
    GET_ZombieUnderAttack = 15,
    GET_ZombieFrozen = 16,
    GET_ZombieTeamDelay = 17,
    GET_ZombieBewitching = 18,
    GET_ZombiePlayEffect = 19,
    GET_MeleeAttack = 20,
    GET_MeleeJumpBack = 21,
    GET_MeleeIdleAfterJumpBack = 22,
};

// One timed battle event, copied by value into the battle state's queue. The meaning of the
// arguments depends on the type (see the builders); nParam8 is used by no type.
struct stGameEvent
{
    int nType;
    float fDelay;
    int nParam1;
    int nParam2;
    int nParam3;
    int nParam4;
    int nParam5;
    int nParam6;
    int nParam7;
    int nParam8;
    float fParam;

    stGameEvent()
        : nType(0), fDelay(0), nParam1(0), nParam2(0), nParam3(0), nParam4(0), nParam5(0), nParam6(0), nParam7(0),
          nParam8(0), fParam(0)
    {
    }
};

// One builder per type. Each sets the type, the delay and only the arguments its type uses, so
// a record reused for several events keeps the rest; a null record is left alone.
// Sides: 0 the player's team, 1 the enemy's; indexes are slots 0 to 4 or zombie list indexes.

// param 1 source side, 2 source index, 3 target side, 4 target index, 5 missile kind; fParam flight time.
void makeEvent_LaunchMissileToRole(stGameEvent* pEvent, float fDelay, float fFlyTime, int nMissileKind,
                                   int nSrcSide, int nSrcIdx, int nTargetSide, int nTargetIdx);
// param 1 missile kind, 2 role index, 3 zombie index; fParam flight time.
void makeEvent_LaunchMissileToZombie(stGameEvent* pEvent, float fDelay, float fFlyTime, int nMissileKind,
                                     int nRoleIdx, int nZombieIdx);
// param 1 missile kind, 2 role index.
void makeEvent_LaunchPenetrate(stGameEvent* pEvent, float fDelay, int nMissileKind, int nRoleIdx);
// params 1 to 6: side, index, amount, source side, source index, kind.
void makeEvent_AddRealHPToRole(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nAmount, int nSrcSide,
                               int nSrcIdx, int nKind);
// param 1 zombie index, 2 amount.
void makeEvent_AddRealHPToZombie(stGameEvent* pEvent, float fDelay, int nZombieIdx, int nAmount);
// params 1 to 3: side, index, effect id.
void makeEvent_RolePlayEffect(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nEffect);
// params 1, 2: side, index.
void makeEvent_RoleKill(stGameEvent* pEvent, float fDelay, int nSide, int nIdx);
// params 1 to 7: target side, target index, damage, attacker side, attacker index, damage flags, missile kind.
void makeEvent_RoleUnderAttack(stGameEvent* pEvent, float fDelay, int nTargetSide, int nTargetIdx, int nDamage,
                               int nAttackerSide, int nAttackerIdx, int nFlags, int nMissileKind);
// params 1 to 3: side, index, rounds.
void makeEvent_RoleImprison(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nRounds);
// params 1 to 3: side, index, rounds.
void makeEvent_RoleFrozen(stGameEvent* pEvent, float fDelay, int nSide, int nIdx, int nRounds);
// param 1 zombie index.
void makeEvent_ZombieImprison(stGameEvent* pEvent, float fDelay, int nZombieIdx);
// params 1 to 4: zombie index, missile kind, damage, damage flags.
void makeEvent_ZombieUnderAttack(stGameEvent* pEvent, float fDelay, int nZombieIdx, int nMissileKind, int nDamage,
                                 int nFlags);
// param 1 zombie index; the freeze always lasts 9.0 s, so the event carries no duration.
void makeEvent_ZombieFrozen(stGameEvent* pEvent, float fDelay, int nZombieIdx);
// param 1 zombie index.
void makeEvent_ZombieTeamDelay(stGameEvent* pEvent, float fDelay, int nZombieIdx);
// param 1 zombie index.
void makeEvent_ZombieBewitching(stGameEvent* pEvent, float fDelay, int nZombieIdx);
// params 1, 2: zombie index, effect id.
void makeEvent_ZombiePlayEffect(stGameEvent* pEvent, float fDelay, int nZombieIdx, int nEffect);
// param 1 role index, 2 zombie index; fParam time.
void makeEvent_MeleeAttack(stGameEvent* pEvent, float fDelay, int nRoleIdx, int nZombieIdx, float fTime);
// param 1 role index; fParam time.
void makeEvent_MeleeJumpBack(stGameEvent* pEvent, float fDelay, int nRoleIdx, float fTime);
// param 1 role index.
void makeEvent_MeleeIdleAfterJumpBack(stGameEvent* pEvent, float fDelay, int nRoleIdx);

#endif
