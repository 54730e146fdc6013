#ifndef __GAME_STATE_PLANT_ZOMBIE_VER2_H__
#define __GAME_STATE_PLANT_ZOMBIE_VER2_H__

#include <vector>
#include "Game/GameState_GameBase.h"

class CZombie;
class PZLevelPearlPanelGrid;

// The zombie defence (game state 5).
//
// Declared ahead of its mode: shared(), the player's battle team (the base's combat team),
// neutral loaders and the timed board protections that hero skills set (stored only; their
// effect on the board comes with the mode). The zombie defence's issue fills it; until then
// the game-state manager keeps its own stand-in for state 5.
class CGameState_PlantZombie_Ver2 : public CGameState_GameBase
{
public:
    static CGameState_PlantZombie_Ver2* shared();
    static void purgeShared();
    ~CGameState_PlantZombie_Ver2() override;

    void update(float dt) override;
    E_GameStateType getType() override { return eGameState_PlantZombie; }
    void onEnter() override;
    void onExit() override;
    virtual void AppEnterForeground();
    virtual void AppEnterBackground();

    // Neutral: keeps the arguments, loads nothing, logs and answers false.
    bool loadLevel(int nSceneID, int nInstanceNum);
    bool loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek);

    // Hits of zombies on pearls of the element (1 to 5) are halved for the time.
    void setTimeZombieReduceDamage(int nElement, float fTime);
    float getTimeZombieReduceDamage(int nElement) const;
    void setTimePearlDodge(float fTime);
    void setTimeAddPearlRecover(float fTime, int nPercent);
    void setTimePearlDefenceUp(float fTime, int nValue);

    // The queries of a hero's attack. Stand-ins until the zombie defence's targeting is built:
    // no zombie is on the board, so they find nothing and every distance is -1.
    float calRoleDistance(int nSlot, int nZombieID);
    int findZombieOnPanel(std::vector<CZombie*>& vecOut);
    int findSingleTargetZombie(GameRole* pHero, std::vector<CZombie*>& vecOut);
    CZombie* findSingleTargetZombie_Ver2(GameRole* pHero);
    CZombie* findSingleTargetZombie_Ver3(GameRole* pHero, std::vector<CZombie*>& vecCandidates);
    int findAOETargetZombie(GameRole* pHero, std::vector<CZombie*>& vecOut);
    int findAOETargetZombie_Ver2(std::vector<CZombie*>& vecOut);
    void findZombieOnLine(int nLine, std::vector<CZombie*>& vecOut);
    void findSpurtingZombieTarget(CZombie* pZombie, std::vector<CZombie*>& vecOut);
    PZLevelPearlPanelGrid* findGenerateRoadblock(GameRole* pHero);
    // The hit points of a full pearl in the loaded level.
    int getPearlMaxHP() const { return m_nPearlMaxHP; }

    float getTimePearlDodge() const { return m_fTimePearlDodge; }
    float getTimeAddPearlRecover() const { return m_fTimeAddPearlRecover; }
    int getAddPearlRecoverPercent() const { return m_nAddPearlRecoverPercent; }
    float getTimePearlDefenceUp() const { return m_fTimePearlDefenceUp; }
    int getPearlDefenceUpValue() const { return m_nPearlDefenceUpValue; }
    int getLoadedSceneID() const { return m_nLoadedSceneID; }
    int getLoadedInstanceNum() const { return m_nLoadedInstanceNum; }
    int getLoadedActDiffID() const { return m_nLoadedActDiffID; }
    int getLoadedWhichWeek() const { return m_nLoadedWhichWeek; }

private:
    CGameState_PlantZombie_Ver2();

    float m_fTimeZombieReduceDamage[5];
    float m_fTimePearlDodge;
    float m_fTimeAddPearlRecover;
    int m_nAddPearlRecoverPercent;
    float m_fTimePearlDefenceUp;
    int m_nPearlDefenceUpValue;
    int m_nLoadedSceneID;
    int m_nLoadedInstanceNum;
    int m_nLoadedActDiffID;
    int m_nLoadedWhichWeek;
    int m_nPearlMaxHP;
};

#endif
