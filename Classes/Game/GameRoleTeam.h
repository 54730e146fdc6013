#ifndef __GAME_ROLE_TEAM_H__
#define __GAME_ROLE_TEAM_H__

#include <vector>

struct SC_CombatTeam;
class CGameState_GameBase;
class GameRole;

// One side of a battle: five role slots, always filled (a role the current team does not use is
// simply not valid), and the opposing side. It fills its roles from a combat team, fans the
// round hooks out to them, runs one role's action and answers the questions the battle states,
// skills and zombies ask about the side.
class GameRoleTeam
{
public:
    static const int kSlotCount = 5;

    GameRoleTeam();
    ~GameRoleTeam();

    // Fills the side from the team for the battle state; a member outside positions 1 to 5 is
    // skipped with a log line. 1, or 0 without a team or state.
    int initTeam(const SC_CombatTeam* pTeam, CGameState_GameBase* pState);
    void setTargetTeam(GameRoleTeam* pTeam);
    GameRoleTeam* getTargetTeam() const { return m_pTargetTeam; }
    // The role of slot 0 to 4, else null.
    GameRole* getGameRole(int nSlot) const;
    void update(float dt);
    // One role's action: the result of its attack, or 0. The action's modifiers are reset
    // whether it attacked or not.
    int beginRoleAction(int nSlot);

    // 1 when no valid role has simulated hit points left.
    int isAllDied();
    // Valid roles that are neither dead nor dying.
    int getRoleCount();
    // A random one of those roles, or null.
    GameRole* getRadomRole();
    GameRole* findRoleNotBewitched();
    // Appends every valid role without simulated hit points, in slot order; 1.
    int findRoleDied(std::vector<GameRole*>& vecOut);
    int castSkillAfterPearlEliminate();
    // Heals every living role below its MaxHP by its heal value; 1 when any was healed.
    int healByHeartPearl();
    void onRoundBegin();
    void onRoundEnd();
    void onTeamActionBegin();
    void onTeamActionEnd();

    int getTeamSkillID() const { return m_nTeamSkillID; }

private:
    GameRoleTeam(const GameRoleTeam&) = delete;
    GameRoleTeam& operator=(const GameRoleTeam&) = delete;

    // Valid, not dead and not dying.
    static bool isActive(GameRole* pRole);

    int m_nTeamSkillID;
    GameRole* m_pRoles[kSlotCount];  // owned
    GameRoleTeam* m_pTargetTeam;
};

#endif
