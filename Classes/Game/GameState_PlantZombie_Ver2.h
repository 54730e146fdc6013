#ifndef __GAME_STATE_PLANT_ZOMBIE_VER2_H__
#define __GAME_STATE_PLANT_ZOMBIE_VER2_H__

#include <vector>
#include "Game/GameState_GameBase.h"

class CZombie;
class PZLevelPearlPanel;
class PZLevelPearlPanelGrid;
class PZPearl;

// The zombie defence (game state 5).
//
// Declared ahead of its mode: shared(), the player's battle team (the base's combat team), the
// board it owns, neutral loaders, the board protections that hero skills set (stored; the
// pearls read them for every hit) and neutral hooks for what the board, the pearls and the
// zombies report. The round flow fills the hooks; until then the game-state manager keeps its
// own stand-in for state 5. The hooks are virtual so tests can record them.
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
    // Each value is raised to the given one when that is larger: several heroes' skills keep
    // the strongest.
    void setPearDamageReduceInfo(int nChance, int nMin, int nMax);
    void setPearlRelifeInfo(int nChance, int nMin, int nMax);
    void setPearlDodgePercent(int nPercent);
    int getPearlDamageReduceChance() const { return m_nPearlDamageReduceChance; }
    int getPearlDamageReduceMin() const { return m_nPearlDamageReduceMin; }
    int getPearlDamageReduceMax() const { return m_nPearlDamageReduceMax; }
    int getPearlRelifeChance() const { return m_nPearlRelifeChance; }
    int getPearlRelifeMin() const { return m_nPearlRelifeMin; }
    int getPearlRelifeMax() const { return m_nPearlRelifeMax; }
    int getPearlDodgePercent() const { return m_nPearlDodgePercent; }

    // The 35-cell board, owned for the state's whole life.
    PZLevelPearlPanel* getPearlPanel() const { return m_pPearlPanel; }

    // Reports of the board and the zombies. Neutral until the round flow is built.
    // A pearl's hit points reached 0.
    virtual void onPearlDied(PZPearl* pPearl);
    // A zombie walked into the cell's column (the row is not used).
    virtual void onOneZombieMove(int nGridX, int nGridY);
    // A zombie reached the column just right of the board.
    virtual void oneZombieAppear();
    // A zombie died at the point of its figure.
    virtual void onOneZombieDied(CZombie* pZombie, float x, float y);
    // The long press on a zombie shows (or hides) its information card.
    virtual void showPopInfoOfZombie(bool bShow, CZombie* pZombie);
    // The heroes' focus on one zombie; true when it moved.
    virtual bool addGunsightToZombie(CZombie* pZombie);
    virtual bool removeGunsightFromZombie(CZombie* pZombie);
    // A taunting zombie holds the focus; taps cannot move it then.
    virtual bool isGunsightInTauntZombie();

    // Services of the zombies' skills. Neutral until the zombie skills are built.
    void fireBurnPearlLine(int nLine, int nDamage, int nDecayPercent);
    void blowPearlLine(int nPower, int nLine);
    int findPearsListCanBlow(std::vector<PZLevelPearlPanelGrid*>& vecOut);
    void blowRandomPearls(int nCount, int nPower);
    int getRandomLine(int nCount, std::vector<int>& vecOut);
    int summonZombie(int nMonsterID, int nLevel, int nActions, int nPercent, int nLine);
    int recombinationZombie(int nMonsterID, int nLevel, int nActions, int nPercent, int nLookID, int x, int y);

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

protected:
    // Through shared(); tests derive recording states.
    CGameState_PlantZombie_Ver2();

private:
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
    PZLevelPearlPanel* m_pPearlPanel;  // owned
    int m_nPearlDamageReduceChance;
    int m_nPearlDamageReduceMin;
    int m_nPearlDamageReduceMax;
    int m_nPearlRelifeChance;
    int m_nPearlRelifeMin;
    int m_nPearlRelifeMax;
    int m_nPearlDodgePercent;
};

#endif
