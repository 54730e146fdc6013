// The zombie defence as far as it exists before its mode: creation, the event drain in its
// frame, and neutral loaders that start no battle.
#include "Game/GameState_PlantZombie_Ver2.h"

#include "base/CCConsole.h"

USING_NS_CC;

namespace {
CGameState_PlantZombie_Ver2* s_pPlantZombie = nullptr;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Zombie defence

CGameState_PlantZombie_Ver2::CGameState_PlantZombie_Ver2()
    : m_fTimeZombieReduceDamage{0, 0, 0, 0, 0}, m_fTimePearlDodge(0), m_fTimeAddPearlRecover(0),
      m_nAddPearlRecoverPercent(0), m_fTimePearlDefenceUp(0), m_nPearlDefenceUpValue(0), m_nLoadedSceneID(0),
      m_nLoadedInstanceNum(0), m_nLoadedActDiffID(0), m_nLoadedWhichWeek(0), m_nPearlMaxHP(0)
{
    m_nBattleKind = EBK_PlantZombie;
}

CGameState_PlantZombie_Ver2::~CGameState_PlantZombie_Ver2()
{
    clearGameEvent();
    if (s_pPlantZombie == this) s_pPlantZombie = nullptr;
}

CGameState_PlantZombie_Ver2* CGameState_PlantZombie_Ver2::shared()
{
    if (!s_pPlantZombie) s_pPlantZombie = new CGameState_PlantZombie_Ver2();
    return s_pPlantZombie;
}

void CGameState_PlantZombie_Ver2::purgeShared()
{
    if (s_pPlantZombie) s_pPlantZombie->release();
}

void CGameState_PlantZombie_Ver2::update(float dt) { drainGameEvents(dt); }
void CGameState_PlantZombie_Ver2::onEnter() {}
void CGameState_PlantZombie_Ver2::onExit() { clearGameEvent(); }
void CGameState_PlantZombie_Ver2::AppEnterForeground() {}
void CGameState_PlantZombie_Ver2::AppEnterBackground() {}

bool CGameState_PlantZombie_Ver2::loadLevel(int nSceneID, int nInstanceNum)
{
    m_nLoadedSceneID = nSceneID;
    m_nLoadedInstanceNum = nInstanceNum;
    CCLog("CGameState_PlantZombie_Ver2::loadLevel: the zombie defence is not built yet, no battle started "
          "(scene %d, instance %d)",
          nSceneID, nInstanceNum);
    return false;
}

bool CGameState_PlantZombie_Ver2::loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek)
{
    m_nLoadedActDiffID = nActDiffDefinitionID;
    m_nLoadedWhichWeek = nWhichWeek;
    CCLog("CGameState_PlantZombie_Ver2::loadSCActLevel: the zombie defence is not built yet, no battle started "
          "(activity %d, week %d)",
          nActDiffDefinitionID, nWhichWeek);
    return false;
}

void CGameState_PlantZombie_Ver2::setTimeZombieReduceDamage(int nElement, float fTime)
{
    if (nElement >= 1 && nElement <= 5) m_fTimeZombieReduceDamage[nElement - 1] = fTime;
}

float CGameState_PlantZombie_Ver2::getTimeZombieReduceDamage(int nElement) const
{
    return nElement >= 1 && nElement <= 5 ? m_fTimeZombieReduceDamage[nElement - 1] : 0;
}

void CGameState_PlantZombie_Ver2::setTimePearlDodge(float fTime) { m_fTimePearlDodge = fTime; }

void CGameState_PlantZombie_Ver2::setTimeAddPearlRecover(float fTime, int nPercent)
{
    m_fTimeAddPearlRecover = fTime;
    m_nAddPearlRecoverPercent = nPercent;
}

void CGameState_PlantZombie_Ver2::setTimePearlDefenceUp(float fTime, int nValue)
{
    m_fTimePearlDefenceUp = fTime;
    m_nPearlDefenceUpValue = nValue;
}

float CGameState_PlantZombie_Ver2::calRoleDistance(int, int) { return -1.0f; }

int CGameState_PlantZombie_Ver2::findZombieOnPanel(std::vector<CZombie*>& vecOut)
{
    vecOut.clear();
    return 1;
}

int CGameState_PlantZombie_Ver2::findSingleTargetZombie(GameRole*, std::vector<CZombie*>&) { return 0; }
CZombie* CGameState_PlantZombie_Ver2::findSingleTargetZombie_Ver2(GameRole*) { return nullptr; }
CZombie* CGameState_PlantZombie_Ver2::findSingleTargetZombie_Ver3(GameRole*, std::vector<CZombie*>&) { return nullptr; }
int CGameState_PlantZombie_Ver2::findAOETargetZombie(GameRole*, std::vector<CZombie*>&) { return 0; }
int CGameState_PlantZombie_Ver2::findAOETargetZombie_Ver2(std::vector<CZombie*>&) { return 0; }
void CGameState_PlantZombie_Ver2::findZombieOnLine(int, std::vector<CZombie*>&) {}
void CGameState_PlantZombie_Ver2::findSpurtingZombieTarget(CZombie*, std::vector<CZombie*>&) {}
PZLevelPearlPanelGrid* CGameState_PlantZombie_Ver2::findGenerateRoadblock(GameRole*) { return nullptr; }
