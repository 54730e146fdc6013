#ifndef __GAME_STATE_FIGHT_H__
#define __GAME_STATE_FIGHT_H__

#include <string>
#include <vector>
#include "Game/GameState_GameBase.h"

// The two-team fight (game state 3).
//
// Declared ahead of its mode: shared(), the player's battle team (the base's combat team), the
// two round flags the skills read and set, and neutral loaders and screen effect. The fight's
// issue fills the rounds, the screen and the level start; until then the game-state manager
// keeps its own stand-in for state 3.
class CGameState_Fight : public CGameState_GameBase
{
public:
    static CGameState_Fight* shared();
    static void purgeShared();
    ~CGameState_Fight() override;

    void update(float dt) override;
    E_GameStateType getType() override { return eGameState_Fight; }
    void onEnter() override;
    void onExit() override;
    virtual void AppEnterForeground();
    virtual void AppEnterBackground();

    // Neutral until the fight is built: keeps the arguments, loads nothing, logs and answers
    // false (no battle started).
    bool loadLevel(int nSceneID, int nInstanceNum);
    bool loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek);
    void handleGameEvent(stGameEvent* pEvent) override;

    // The distance from role A's shoot point to role B (side 0 the player's team, 1 the
    // enemy's); -1 for another side or a missing role.
    float calRoleDistance(int nSideA, int nSlotA, int nSideB, int nSlotB);
    // Appends the valid, living roles beside the role in its own team (slots one apart).
    void findSpurtingTarget(GameRole* pRole, std::vector<GameRole*>& vecOut);
    // The role of a side 0 or 1 and a slot, else null.
    GameRole* getRole(int nSide, int nSlot) const;

    // Shows a skill's effect animation on the fight screen; neutral until the screen exists.
    void playSkillEffect(const std::string& name);

    int getLoadedSceneID() const { return m_nLoadedSceneID; }
    int getLoadedInstanceNum() const { return m_nLoadedInstanceNum; }
    int getLoadedActDiffID() const { return m_nLoadedActDiffID; }
    int getLoadedWhichWeek() const { return m_nLoadedWhichWeek; }

    // Shared by both teams and cleared at every round start: after a failed bewitching or
    // heart-change attempt, no team tries that effect again in the round.
    static bool s_TeamBewitchingDone;
    static bool s_TeamPullWoodFromBoatDone;

private:
    CGameState_Fight();

    int m_nLoadedSceneID;
    int m_nLoadedInstanceNum;
    int m_nLoadedActDiffID;
    int m_nLoadedWhichWeek;
};

#endif
