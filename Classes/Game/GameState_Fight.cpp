// The two-team fight (game state 3).
#include "Game/GameState_Fight.h"

#include <cmath>

#include "Game/GameMissile.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/PZMissileManager.h"
#include "base/CCConsole.h"

USING_NS_CC;

namespace {
CGameState_Fight* s_pFight = nullptr;
// The shoot point's height is measured from the figure's feet, 56 below the role's position.
const float kShootPointBase = 56.0f;
}  // namespace

bool CGameState_Fight::s_TeamBewitchingDone = false;
bool CGameState_Fight::s_TeamPullWoodFromBoatDone = false;

CGameState_Fight::CGameState_Fight()
    : m_nLoadedSceneID(0), m_nLoadedInstanceNum(0), m_nLoadedActDiffID(0), m_nLoadedWhichWeek(0)
{
    m_nBattleKind = EBK_Fight;
}

CGameState_Fight::~CGameState_Fight()
{
    clearGameEvent();
    if (s_pFight == this) s_pFight = nullptr;
}

// The one reference belongs to whoever registers the state (the game-state manager).
CGameState_Fight* CGameState_Fight::shared()
{
    if (!s_pFight) s_pFight = new CGameState_Fight();
    return s_pFight;
}

void CGameState_Fight::purgeShared()
{
    if (s_pFight) s_pFight->release();
}

void CGameState_Fight::update(float dt) { drainGameEvents(dt); }
void CGameState_Fight::onEnter() {}
void CGameState_Fight::onExit() { clearGameEvent(); }
void CGameState_Fight::AppEnterForeground() {}
void CGameState_Fight::AppEnterBackground() {}

bool CGameState_Fight::loadLevel(int nSceneID, int nInstanceNum)
{
    m_nLoadedSceneID = nSceneID;
    m_nLoadedInstanceNum = nInstanceNum;
    CCLog("CGameState_Fight::loadLevel: the fight is not built yet, no battle started (scene %d, instance %d)",
          nSceneID, nInstanceNum);
    return false;
}

bool CGameState_Fight::loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek)
{
    m_nLoadedActDiffID = nActDiffDefinitionID;
    m_nLoadedWhichWeek = nWhichWeek;
    CCLog("CGameState_Fight::loadSCActLevel: the fight is not built yet, no battle started (activity %d, week %d)",
          nActDiffDefinitionID, nWhichWeek);
    return false;
}

void CGameState_Fight::playSkillEffect(const std::string&) {}

// ---------------------------------------------------------------------------------------------
// Role queries

GameRole* CGameState_Fight::getRole(int nSide, int nSlot) const
{
    GameRoleTeam* pTeam = nSide == 0 ? m_teamLeft : nSide == 1 ? m_teamRight : nullptr;
    return pTeam ? pTeam->getGameRole(nSlot) : nullptr;
}

float CGameState_Fight::calRoleDistance(int nSideA, int nSlotA, int nSideB, int nSlotB)
{
    GameRole* pA = getRole(nSideA, nSlotA);
    GameRole* pB = getRole(nSideB, nSlotB);
    if (!pA || !pB) return -1.0f;
    const int nShootX = pA->getRoleData().ShootPointX;
    const float x = (float)(nSideA == 1 ? pA->getPosX() - nShootX : pA->getPosX() + nShootX);
    const float y = (float)(pA->getPosY() + pA->getRoleData().ShootPointY) - kShootPointBase;
    const float dx = (float)pB->getPosX() - x;
    const float dy = (float)pB->getPosY() - y;
    return std::sqrt(dx * dx + dy * dy);
}

void CGameState_Fight::findSpurtingTarget(GameRole* pRole, std::vector<GameRole*>& vecOut)
{
    if (!pRole) return;
    const int nSide = pRole->getSide();
    if (nSide != 0 && nSide != 1) return;
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pOther = getRole(nSide, i);
        if (!pOther || pOther == pRole || !pOther->isValid() || pOther->isDied()) continue;
        if (std::abs(i - pRole->getSlot()) <= 1) vecOut.push_back(pOther);
    }
}

// ---------------------------------------------------------------------------------------------
// Battle events

void CGameState_Fight::handleGameEvent(stGameEvent* pEvent)
{
    if (!pEvent) return;
    GameRole* pRole = getRole(pEvent->nParam1, pEvent->nParam2);
    switch (pEvent->nType) {
    case GET_LaunchMissileToRole: {
        GameRole* pTarget = getRole(pEvent->nParam3, pEvent->nParam4);
        if (!pRole || !pTarget) return;
        GameMissile* pMissile = PZMissileManager::sharedManager()->createMissile(pRole->getSceneNode(), pEvent->nParam5);
        if (!pMissile) return;
        const int nShootX = pRole->getRoleData().ShootPointX;
        const float x = (float)(pRole->getSide() == 1 ? pRole->getPosX() - nShootX : pRole->getPosX() + nShootX);
        const float y = (float)(pRole->getPosY() + pRole->getRoleData().ShootPointY) - kShootPointBase;
        pMissile->fly(x, y, (float)pTarget->getPosX(), (float)pTarget->getPosY(), pEvent->fParam);
        break;
    }
    case GET_AddRealHPToRole:
        if (pRole) pRole->addHP(pEvent->nParam3, pEvent->nParam6, 0);
        break;
    case GET_RolePlayEffect:
        if (pRole) pRole->playEffect(pEvent->nParam3);
        break;
    case GET_RoleKill:
        if (pRole) pRole->kill();
        break;
    case GET_RoleUnderAttack: {
        GameRole* pAttacker = getRole(pEvent->nParam4, pEvent->nParam5);
        if (!pRole || !pAttacker || pRole->isDiedState()) return;
        if (!(pEvent->nParam6 & DF_Miss)) pRole->addHP(pEvent->nParam3, -1, pEvent->nParam6);
        pRole->onUnderAttack(pAttacker, pEvent->nParam7);
        break;
    }
    case GET_RoleImprison:
        if (pRole) pRole->addImprisonRound(pEvent->nParam3);
        break;
    case GET_RoleFrozen:
        if (pRole) pRole->frozenByRound(pEvent->nParam3);
        break;
    default:
        break;
    }
}
