// The zombie defence as far as it exists before its mode: creation, the event drain in its
// frame, and neutral loaders that start no battle.
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelPearlPanel.h"

#include <algorithm>

#include "base/CCConsole.h"

USING_NS_CC;

namespace {
// Filled by shared() and emptied by the destructor, so it goes null when the object is destroyed,
// not when purgeShared() gives up a reference.
CGameState_PlantZombie_Ver2* s_pPlantZombie = nullptr;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Zombie defence

CGameState_PlantZombie_Ver2::CGameState_PlantZombie_Ver2()
    : m_fTimeZombieReduceDamage{0, 0, 0, 0, 0}, m_fTimePearlDodge(0), m_fTimeAddPearlRecover(0),
      m_nAddPearlRecoverPercent(0), m_fTimePearlDefenceUp(0), m_nPearlDefenceUpValue(0), m_nLoadedSceneID(0),
      m_nLoadedInstanceNum(0), m_nLoadedActDiffID(0), m_nLoadedWhichWeek(0), m_nPearlMaxHP(0),
      m_pPearlPanel(nullptr), m_nPearlDamageReduceChance(0), m_nPearlDamageReduceMin(0), m_nPearlDamageReduceMax(0),
      m_nPearlRelifeChance(0), m_nPearlRelifeMin(0), m_nPearlRelifeMax(0), m_nPearlDodgePercent(0)
{
    m_nBattleKind = EBK_PlantZombie;
    // The panel gets this state while the constructor is still running, so it is made last, once
    // the members above hold their starting values. The state owns it and deletes it in the
    // destructor.
    m_pPearlPanel = new PZLevelPearlPanel(this);
}

CGameState_PlantZombie_Ver2::~CGameState_PlantZombie_Ver2()
{
    delete m_pPearlPanel;
    clearGameEvent();
    // Without this, shared() would go on returning the destroyed object; with it, the next call
    // builds a new one.
    if (s_pPlantZombie == this) s_pPlantZombie = nullptr;
}

CGameState_PlantZombie_Ver2* CGameState_PlantZombie_Ver2::shared()
{
    if (!s_pPlantZombie) s_pPlantZombie = new CGameState_PlantZombie_Ver2();
    return s_pPlantZombie;
}

void CGameState_PlantZombie_Ver2::purgeShared()
{
    // The static is not cleared here: if something else still holds a reference, the state lives
    // on and shared() keeps returning it.
    if (s_pPlantZombie) s_pPlantZombie->release();
}

void CGameState_PlantZombie_Ver2::update(float dt) { drainGameEvents(dt); }
void CGameState_PlantZombie_Ver2::onEnter() {}
// Events still queued are dropped on leaving, so the update of a later visit does not drain those
// of an earlier one.
void CGameState_PlantZombie_Ver2::onExit() { clearGameEvent(); }
void CGameState_PlantZombie_Ver2::AppEnterForeground() {}
void CGameState_PlantZombie_Ver2::AppEnterBackground() {}

// The ids are stored although the result is false, so they tell what was last asked for and not
// that a battle is running.
bool CGameState_PlantZombie_Ver2::loadLevel(int nSceneID, int nInstanceNum)
{
    m_nLoadedSceneID = nSceneID;
    m_nLoadedInstanceNum = nInstanceNum;
    CCLog("CGameState_PlantZombie_Ver2::loadLevel: the zombie defence is not built yet, no battle started "
          "(scene %d, instance %d)",
          nSceneID, nInstanceNum);
    return false;
}

// Keeps its request in its own pair of fields, so the scene and instance of an earlier loadLevel
// stay as they were.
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
    // Elements count from 1 and slots from 0, so element 3 goes to slot 2. Anything outside 1 to
    // 5, such as 0 or 6, is ignored rather than written past the array.
    if (nElement >= 1 && nElement <= 5) m_fTimeZombieReduceDamage[nElement - 1] = fTime;
}

float CGameState_PlantZombie_Ver2::getTimeZombieReduceDamage(int nElement) const
{
    // An element out of range reads as 0, the same as one whose time was never set.
    return nElement >= 1 && nElement <= 5 ? m_fTimeZombieReduceDamage[nElement - 1] : 0;
}

void CGameState_PlantZombie_Ver2::setTimePearlDodge(float fTime) { m_fTimePearlDodge = fTime; }

// Time and percent are replaced as a pair, so a later call wins even if it is weaker; the pearl
// setters further down keep the highest value instead.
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

// Each value keeps its own highest, so the result can mix calls: (20, 5, 10) followed by (10, 8,
// 9) leaves 20, 8 and 10. As the fields start at 0, negative arguments change nothing, and a lower
// value cannot undo an earlier one.
void CGameState_PlantZombie_Ver2::setPearDamageReduceInfo(int nChance, int nMin, int nMax)
{
    m_nPearlDamageReduceChance = std::max(m_nPearlDamageReduceChance, nChance);
    m_nPearlDamageReduceMin = std::max(m_nPearlDamageReduceMin, nMin);
    m_nPearlDamageReduceMax = std::max(m_nPearlDamageReduceMax, nMax);
}

// Merged by highest value as in setPearDamageReduceInfo, so neither the order of calls nor a
// repeated call alters the outcome.
void CGameState_PlantZombie_Ver2::setPearlRelifeInfo(int nChance, int nMin, int nMax)
{
    m_nPearlRelifeChance = std::max(m_nPearlRelifeChance, nChance);
    m_nPearlRelifeMin = std::max(m_nPearlRelifeMin, nMin);
    m_nPearlRelifeMax = std::max(m_nPearlRelifeMax, nMax);
}

void CGameState_PlantZombie_Ver2::setPearlDodgePercent(int nPercent)
{
    // The best percentage counts, not the sum: 10 and then 15 leaves 15, not 25.
    m_nPearlDodgePercent = std::max(m_nPearlDodgePercent, nPercent);
}

void CGameState_PlantZombie_Ver2::onPearlDied(PZPearl*) {}
void CGameState_PlantZombie_Ver2::onOneZombieMove(int, int) {}
void CGameState_PlantZombie_Ver2::oneZombieAppear() {}
void CGameState_PlantZombie_Ver2::onOneZombieDied(CZombie*, float, float) {}
void CGameState_PlantZombie_Ver2::showPopInfoOfZombie(bool, CZombie*) {}
bool CGameState_PlantZombie_Ver2::addGunsightToZombie(CZombie*) { return false; }
bool CGameState_PlantZombie_Ver2::removeGunsightFromZombie(CZombie*) { return false; }
bool CGameState_PlantZombie_Ver2::isGunsightInTauntZombie() { return false; }

void CGameState_PlantZombie_Ver2::fireBurnPearlLine(int, int, int) {}
void CGameState_PlantZombie_Ver2::blowPearlLine(int, int) {}

// The list is emptied first, so a reused vector carries no old grids over. The result is 1 even
// with an empty list, so callers must look at the list before taking an element from it.
int CGameState_PlantZombie_Ver2::findPearsListCanBlow(std::vector<PZLevelPearlPanelGrid*>& vecOut)
{
    vecOut.clear();
    return 1;
}

void CGameState_PlantZombie_Ver2::blowRandomPearls(int, int) {}
int CGameState_PlantZombie_Ver2::getRandomLine(int, std::vector<int>&) { return 0; }
int CGameState_PlantZombie_Ver2::summonZombie(int, int, int, int, int) { return 1; }
int CGameState_PlantZombie_Ver2::recombinationZombie(int, int, int, int, int, int, int) { return 1; }

// A distance cannot be negative, so -1 can be told apart from two roles at distance 0.
float CGameState_PlantZombie_Ver2::calRoleDistance(int, int) { return -1.0f; }

// Same contract as findPearsListCanBlow: the list comes back empty together with a result of 1.
int CGameState_PlantZombie_Ver2::findZombieOnPanel(std::vector<CZombie*>& vecOut)
{
    vecOut.clear();
    return 1;
}

// Unlike findZombieOnPanel, the target searches from here on leave the passed vector untouched, so
// entries it already held are still there afterwards and are not results.
int CGameState_PlantZombie_Ver2::findSingleTargetZombie(GameRole*, std::vector<CZombie*>&) { return 0; }
CZombie* CGameState_PlantZombie_Ver2::findSingleTargetZombie_Ver2(GameRole*) { return nullptr; }
CZombie* CGameState_PlantZombie_Ver2::findSingleTargetZombie_Ver3(GameRole*, std::vector<CZombie*>&) { return nullptr; }
int CGameState_PlantZombie_Ver2::findAOETargetZombie(GameRole*, std::vector<CZombie*>&) { return 0; }
int CGameState_PlantZombie_Ver2::findAOETargetZombie_Ver2(std::vector<CZombie*>&) { return 0; }
void CGameState_PlantZombie_Ver2::findZombieOnLine(int, std::vector<CZombie*>&) {}
void CGameState_PlantZombie_Ver2::findSpurtingZombieTarget(CZombie*, std::vector<CZombie*>&) {}
PZLevelPearlPanelGrid* CGameState_PlantZombie_Ver2::findGenerateRoadblock(GameRole*) { return nullptr; }
