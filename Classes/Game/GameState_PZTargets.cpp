// The zombie defence's targeting: which zombie a hero's shot, area attack or splash hits, the
// player's gunsight and the taunt that takes it, the bookkeeping of zombie moves, appearances
// and deaths with their gold and award drops, and this mode's battle events.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DataPool/InstanceData/InstanceData.h"
#include "Game/GameEvent.h"
#include "Game/GameMissile.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZMissileManager.h"
#include "Game/Zombie.h"
#include "UIWindow/Common/GuiHelper.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"

// Chooses targets from the zombie pool and applies what happens to them. The finders look at
// zombies on the board, put the one under the gunsight first and otherwise take the one furthest
// to the left, nearest the heroes. Events name zombies by pool index and heroes by slot; the
// handler turns both into objects and passes the event on. A death lowers the remaining count,
// then pays gold and may add an award, whose icons fly to the counter and raise it one by one.
USING_NS_CC;

namespace {

// Taken off the shoot point's height in the distance calculation and in both launches, so the
// three agree on where a shot starts.
const float kPZShootPointBase = 56.0f;
const int kPZGoldDropEffect = 16;
const float kPenetrateReach = 2048.0f;
// Together with the reach this gives a piercing shot a speed of 1024 units per second.
const float kPenetrateTime = 2.0f;
const float kFrozenTime = 9.0f;
const float kTeamDelayTime = 5.0f;
// The award drop: icons spread over at most this width, one cell apart when they fit.
const float kPZDropWidth = 624.0f;
const float kPZDropStep = 108.0f;
const float kDropLeftEdge = 160.0f;
// Icons start at this scale, grow to 1.0 while they spread out and shrink to 0.5 on the way to the
// counter.
const float kPZDropScale = 0.6f;

}  // namespace

// Indexes the whole pool, so the result may be a dead or unused zombie; callers that care must
// test for that. Outside the range it is null.
CZombie* CGameState_PlantZombie_Ver2::zombieAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < (int)m_vecZombies.size() ? m_vecZombies[nIndex] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Target finders

int CGameState_PlantZombie_Ver2::findSingleTargetZombie(GameRole* pHero, std::vector<CZombie*>& vecOut)
{
    CZombie* pTarget = pHero ? findSingleTargetZombie_Ver2(pHero) : nullptr;
    if (!pTarget) return 0;
    // Added to whatever the caller's list already holds; the return value is the number added,
    // here 0 or 1.
    vecOut.push_back(pTarget);
    return 1;
}

CZombie* CGameState_PlantZombie_Ver2::findSingleTargetZombie_Ver2(GameRole*)
{
    std::vector<CZombie*> onBoard;
    findZombieOnPanel(onBoard);
    CZombie* pBest = nullptr;
    for (CZombie* pZombie : onBoard) {
        // The gunsight beats the column rule, but only while its zombie is on the board. Otherwise
        // the search goes on as if none were set.
        if (pZombie->getID() == m_gunsightTargetID) return pZombie;
        // Not-greater-than: of equal columns the last in the pool wins.
        if (!pBest || pZombie->getGridX() <= pBest->getGridX()) pBest = pZombie;
    }
    return pBest;
}

// Like the finder above, but the fallback is taken from the caller's candidates. The gunsight is
// looked for on the whole board, so the result can be a zombie that isn't among the candidates.
CZombie* CGameState_PlantZombie_Ver2::findSingleTargetZombie_Ver3(GameRole* pHero, std::vector<CZombie*>& vecCandidates)
{
    if (!pHero) return nullptr;
    std::vector<CZombie*> onBoard;
    findZombieOnPanel(onBoard);
    for (CZombie* pZombie : onBoard) {
        if (pZombie->getID() == m_gunsightTargetID) return pZombie;
    }
    CZombie* pBest = nullptr;
    for (CZombie* pZombie : vecCandidates) {
        // Candidates may have died since the caller gathered them, so they are checked again here.
        if (!isLivingZombie(pZombie)) continue;
        if (!pBest || pZombie->getGridX() <= pBest->getGridX()) pBest = pZombie;
    }
    return pBest;
}

int CGameState_PlantZombie_Ver2::findAOETargetZombie(GameRole* pHero, std::vector<CZombie*>& vecOut)
{
    return pHero ? findAOETargetZombie_Ver2(vecOut) : 0;
}

int CGameState_PlantZombie_Ver2::findAOETargetZombie_Ver2(std::vector<CZombie*>& vecOut)
{
    std::vector<CZombie*> onBoard;
    findZombieOnPanel(onBoard);
    std::vector<CZombie*> lines[PZLevelConfig::Rows];
    for (CZombie* pZombie : onBoard) {
        const int nLine = pZombie->getGridLine();
        // The line is used as an array index, so zombies outside the board's lines are left out.
        if (nLine >= 0 && nLine < PZLevelConfig::Rows) lines[nLine].push_back(pZombie);
    }
    for (CZombie* pZombie : onBoard) {
        const int nLine = pZombie->getGridLine();
        if (pZombie->getID() == m_gunsightTargetID && nLine >= 0 && nLine < PZLevelConfig::Rows) {
            // Reduces the line to the marked zombie alone, so it wins there even if another stands
            // further left. The other lines are not affected.
            lines[nLine].assign(1, pZombie);
        }
    }
    int n = 0;
    for (const std::vector<CZombie*>& line : lines) {
        CZombie* pBest = nullptr;
        for (CZombie* pZombie : line) {
            // Compares whole units: 300.7 and 300.2 count as equal, and the later one in the list
            // is taken.
            if (!pBest || (int)pZombie->getX() <= (int)pBest->getX()) pBest = pZombie;
        }
        if (pBest) {
            vecOut.push_back(pBest);
            ++n;
        }
    }
    return n;
}

void CGameState_PlantZombie_Ver2::findSpurtingZombieTarget(CZombie* pCentre, std::vector<CZombie*>& vecOut)
{
    if (!pCentre) return;
    for (CZombie* pZombie : m_vecZombies) {
        if (pZombie == pCentre || !isLivingZombie(pZombie)) continue;
        if (std::abs(pZombie->getGridX() - pCentre->getGridX()) <= 1 &&
            std::abs(pZombie->getGridLine() - pCentre->getGridLine()) <= 1) {
            vecOut.push_back(pZombie);
        }
    }
}

// Measures from the hero's shoot point to the zombie as drawn, the same two points a launched
// missile flies between. The second argument is a pool index, and -1 means one of the two doesn't
// exist.
float CGameState_PlantZombie_Ver2::calRoleDistance(int nSlot, int nZombieID)
{
    GameRole* pHero = nSlot >= 0 && nSlot < GameRoleTeam::kSlotCount ? m_teamLeft->getGameRole(nSlot) : nullptr;
    CZombie* pZombie = zombieAt(nZombieID);
    if (!pHero || !pZombie) return -1.0f;
    const float x0 = (float)(pHero->getPosX() + pHero->getRoleData().ShootPointX);
    const float y0 = (float)(pHero->getPosY() + pHero->getRoleData().ShootPointY) - kPZShootPointBase;
    const float x1 = pZombie->getX() + pZombie->getDisplayOffsetX();
    const float y1 = pZombie->getY() + pZombie->getDisplayOffsetY();
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

// ---------------------------------------------------------------------------------------------
// The gunsight

bool CGameState_PlantZombie_Ver2::addGunsightToZombie(CZombie* pTarget)
{
    if (!pTarget) return false;
    bool bAdded = false;
    // The old mark is dropped before the new target is checked, so a target that is dead or not in
    // the pool leaves no gunsight at all. A null target changes nothing.
    m_gunsightTargetID = -1;
    for (CZombie* pZombie : m_vecZombies) {
        // Every zombie is switched off in passing, and only the match is switched on again, so at
        // most one shows the gunsight.
        pZombie->setGunsightAniVisible(false);
        if (pZombie == pTarget && isLivingZombie(pZombie)) {
            m_gunsightTargetID = pZombie->getID();
            pZombie->setGunsightAniVisible(true);
            CCLog("addGunsightToZombie m_gunsightTargetID = %d", m_gunsightTargetID);
            bAdded = true;
        }
    }
    return bAdded;
}

bool CGameState_PlantZombie_Ver2::removeGunsightFromZombie(CZombie* pTarget)
{
    if (!pTarget) return false;
    // Clears the gunsight whichever zombie holds it. The return value only tells whether the given
    // zombie is in the pool.
    m_gunsightTargetID = -1;
    for (CZombie* pZombie : m_vecZombies) pZombie->setGunsightAniVisible(false);
    if (std::find(m_vecZombies.begin(), m_vecZombies.end(), pTarget) == m_vecZombies.end()) return false;
    CCLog("removeGunsightFromZombie m_gunsightTargetID = %d", m_gunsightTargetID);
    return true;
}

bool CGameState_PlantZombie_Ver2::isGunsightInTauntZombie()
{
    std::vector<CZombie*> onBoard;
    findZombieOnPanel(onBoard);
    for (CZombie* pZombie : onBoard) {
        if (pZombie->hasTauntSkill() && pZombie->getID() == m_gunsightTargetID) return true;
    }
    return false;
}

void CGameState_PlantZombie_Ver2::updateGunsight()
{
    // A taunting zombie that already has the gunsight keeps it, even when another taunting one
    // gets further ahead.
    if (isGunsightInTauntZombie()) return;
    std::vector<CZombie*> onBoard;
    findZombieOnPanel(onBoard);
    CZombie* pBest = nullptr;
    for (CZombie* pZombie : onBoard) {
        // Taunt works only from inside the board's columns, so a zombie still to the right of them
        // can't draw the gunsight yet.
        if (!pZombie->hasTauntSkill() || pZombie->getGridX() >= PZLevelConfig::Columns) continue;
        // Strictly smaller, so of equal columns the first in the pool wins, the reverse of the
        // hero finders.
        if (!pBest || pZombie->getGridX() < pBest->getGridX()) pBest = pZombie;
    }
    // Replaces a mark the player has set; with no taunting zombie in reach, the player's choice
    // stands.
    if (pBest) addGunsightToZombie(pBest);
}

// ---------------------------------------------------------------------------------------------
// Zombie deaths, gold and drops

void CGameState_PlantZombie_Ver2::onOneZombieDied(CZombie* pZombie, float x, float y)
{
    if (!pZombie) return;
    // Counts every death, those of summoned zombies and of the tutorial included; the rewards
    // below are more selective.
    --m_levelData.m_leftMonsterCount;
    if (m_nGuideMode == 1) return;
    if (!pZombie->isSummonZombie()) {
        // A level without zombies would divide by 0: its deaths pay nothing.
        if (m_levelData.m_totalMonsterCount > 0) m_nFetchGold += m_nAwardGold / m_levelData.m_totalMonsterCount;
        char szText[16];
        snprintf(szText, sizeof(szText), "%d", m_nFetchGold);
        setWidgetText("Text_Gold", szText);
        pZombie->playEffect(kPZGoldDropEffect);
    }
    if (m_nInstanceType == 3) {
        SC_InstanceSync_AwardData award;
        CInstanceData* pInstances = CInstanceData::shared();
        if (pInstances && pInstances->getSCActMonstersSyncAwardData(m_levelData.m_actDiffDefinitionID, award)) {
            m_vecAwardData.push_back(award);
            // Drops only the award just added, since earlier ones had their icons at their own
            // zombie's death.
            dropItem(x, y, 1);
        }
    } else {
        // Other instance types drop nothing here and only remember where the latest zombie died.
        m_nLastDeadX = (int)x;
        m_nLastDeadY = (int)y;
    }
}

void CGameState_PlantZombie_Ver2::dropItem(float x, float y, int bLastOnly)
{
    CCNode* pBao = findWidget("Text_Bao");
    if (!m_pEffectLayer || !pBao || m_vecAwardData.empty()) return;
    // The counter and the icons have different parents, so the target goes through world
    // coordinates into the effect layer's own.
    CCPoint target = pBao->getParent() ? pBao->getParent()->convertToWorldSpace(pBao->getPosition()) : pBao->getPosition();
    target = m_pEffectLayer->convertToNodeSpace(target);
    const size_t nFirst = bLastOnly ? m_vecAwardData.size() - 1 : 0;
    long long nTotal = 0;
    // Negative amounts count as 0, and the sum is kept in 64 bits so that large amounts can't
    // overflow it.
    for (size_t i = nFirst; i < m_vecAwardData.size(); ++i) nTotal += std::max(0, m_vecAwardData[i].AwardAmount);
    if (nTotal <= 0) return;
    // Five icons need 540 and keep the full step of 108; eight would need 864, so they are
    // squeezed to 78 each.
    const float g = nTotal * kPZDropStep > kPZDropWidth ? kPZDropWidth / (float)nTotal : kPZDropStep;
    float h = x + 20.0f;
    // h is the row's right end, filled towards the left. With x 300 and three icons the row would
    // begin at -4, so h moves to 484 and the icons land at 376, 268 and 160.
    if (h - nTotal * g < kDropLeftEdge) h = nTotal * g + kDropLeftEdge;
    const float l = y < kPZDropStep ? y : y - PZLevelConfig::HalfPearlHeight;
    int k = 0;
    for (size_t i = nFirst; i < m_vecAwardData.size(); ++i) {
        const SC_InstanceSync_AwardData& award = m_vecAwardData[i];
        for (int u = 0; u < award.AwardAmount; ++u) {
            const unsigned int nChildren = m_pEffectLayer->getChildrenCount();
            CCNode* pItem = CGuiHelper::addGoodsNode(m_pEffectLayer, award.GoodsType, award.GoodsID);
            // Stepped before the icon is checked, so an icon that can't be made leaves its place
            // in the row empty.
            h -= g;
            if (!pItem) {
                // An icon that cannot be made is left out, its unfilled page too: nothing flies and
                // nothing is counted.
                CCLog("CGameState_PlantZombie_Ver2::dropItem: no goods icon for type %d, id %d", award.GoodsType,
                      award.GoodsID);
                while (m_pEffectLayer->getChildrenCount() > nChildren) {
                    m_pEffectLayer->removeChild(static_cast<CCNode*>(m_pEffectLayer->getChildren()->lastObject()), true);
                }
                continue;
            }
            // k counts only icons that were made, so they leave one after another without gaps,
            // after 1.0, 1.12, 1.24 seconds and so on.
            const float fWait = 1.0f + 0.12f * k;
            ++k;
            pItem->setPosition(ccp(x, y));
            pItem->setScale(kPZDropScale);
            ccBezierConfig bezier;
            // Both control points lie one step above the landing height, which makes the icon arc
            // over and come down on its place.
            bezier.controlPoint_1 = ccp(x, l + kPZDropStep);
            bezier.controlPoint_2 = ccp(h, l + kPZDropStep);
            bezier.endPosition = ccp(h, l);
            pItem->runAction(CCSequence::create(
                CCBezierTo::create(0.3f, bezier), CCDelayTime::create(fWait), CCMoveTo::create(0.3f, target),
                CCRemoveSelf::create(true),
                CCCallFunc::create(this, callfunc_selector(CGameState_PlantZombie_Ver2::onFetchItem)), NULL));
            // Runs beside the movement with the same three durations, so the icon shrinks exactly
            // while it flies to the counter.
            pItem->runAction(CCSequence::create(CCScaleTo::create(0.3f, 1.0f), CCDelayTime::create(fWait),
                                                CCScaleTo::create(0.3f, 0.5f), NULL));
        }
    }
}

void CGameState_PlantZombie_Ver2::onFetchItem()
{
    // Called once per icon that arrives, so the number shown grows with the flights rather than
    // when the award is given.
    ++m_nFetchItem;
    char szText[16];
    snprintf(szText, sizeof(szText), "%d", m_nFetchItem);
    setWidgetText("Text_Bao", szText);
}

// ---------------------------------------------------------------------------------------------
// Battle events

void CGameState_PlantZombie_Ver2::handleGameEvent(stGameEvent* pEvent)
{
    if (!pEvent) return;
    // Turns a slot into a hero and gives null for a slot out of range, so each case can drop a bad
    // event.
    auto hero = [this](int nSlot) -> GameRole* {
        return nSlot >= 0 && nSlot < GameRoleTeam::kSlotCount ? m_teamLeft->getGameRole(nSlot) : nullptr;
    };
    CZombie* pZombie = nullptr;
    switch (pEvent->nType) {
    // The parameters change their meaning from event to event: the zombie's index is the third
    // here, the first in the zombie events and the second for a melee attack.
    case GET_LaunchMissileToZombie: {
        GameRole* pHero = hero(pEvent->nParam2);
        pZombie = zombieAt(pEvent->nParam3);
        if (!pHero || !pZombie) return;
        GameMissile* pMissile = PZMissileManager::sharedManager()->createMissile(m_pEffectLayer, pEvent->nParam1);
        if (!pMissile) return;
        // The missile gets coordinates and not the zombie, so its end point is the place where the
        // zombie stood at launch.
        pMissile->fly((float)(pHero->getPosX() + pHero->getRoleData().ShootPointX),
                      (float)(pHero->getPosY() + pHero->getRoleData().ShootPointY) - kPZShootPointBase,
                      pZombie->getX() + pZombie->getDisplayOffsetX(), pZombie->getY() + pZombie->getDisplayOffsetY(),
                      pEvent->fParam);
        break;
    }
    case GET_LaunchPenetrate: {
        GameRole* pHero = hero(pEvent->nParam2);
        if (!pHero) return;
        GameMissile* pMissile = PZMissileManager::sharedManager()->createMissile(m_pEffectLayer, pEvent->nParam1);
        if (!pMissile) return;
        const float x = (float)(pHero->getPosX() + pHero->getRoleData().ShootPointX);
        const float y = (float)(pHero->getPosY() + pHero->getRoleData().ShootPointY) - kPZShootPointBase;
        // Start and end share the same height, so the shot runs level across the board to the
        // right, aimed at no zombie in particular.
        pMissile->fly(x, y, x + kPenetrateReach, y, kPenetrateTime);
        break;
    }
    case GET_AddRealHPToZombie:
        if ((pZombie = zombieAt(pEvent->nParam1))) pZombie->addHP(pEvent->nParam2, 0);
        break;
    case GET_ZombieImprison:
        // Lasting conditions are refused for a dead zombie, whose pool entry may still be named by
        // a late event.
        if ((pZombie = zombieAt(pEvent->nParam1)) && !pZombie->isDied()) pZombie->setImprison(true);
        break;
    case GET_ZombieUnderAttack:
        if ((pZombie = zombieAt(pEvent->nParam1))) {
            // HP is changed before the hit reaction, so underAttack already sees the new value.
            pZombie->addHP(pEvent->nParam3, pEvent->nParam4);
            pZombie->underAttack(pEvent->nParam2);
        }
        break;
    case GET_ZombieFrozen:
        if ((pZombie = zombieAt(pEvent->nParam1)) && !pZombie->isDied()) pZombie->frozen(kFrozenTime);
        break;
    case GET_ZombieTeamDelay:
        if ((pZombie = zombieAt(pEvent->nParam1)) && !pZombie->isDied()) pZombie->teamDelay(kTeamDelayTime);
        break;
    case GET_ZombieBewitching:
        if ((pZombie = zombieAt(pEvent->nParam1)) && !pZombie->isDied()) pZombie->setBewitching(true);
        break;
    case GET_ZombiePlayEffect:
        if ((pZombie = zombieAt(pEvent->nParam1))) pZombie->playEffect(pEvent->nParam2);
        break;
    case GET_MeleeAttack: {
        GameRole* pHero = hero(pEvent->nParam1);
        pZombie = zombieAt(pEvent->nParam2);
        // Needs both sides; if either can't be found, the attack is dropped.
        if (pHero && pZombie) pHero->onMeleeAttack(pZombie, pEvent->fParam);
        break;
    }
    case GET_MeleeJumpBack:
        if (GameRole* pHero = hero(pEvent->nParam1)) pHero->onMeleeJumpBack(pEvent->fParam);
        break;
    case GET_MeleeIdleAfterJumpBack:
        if (GameRole* pHero = hero(pEvent->nParam1)) pHero->onMeleeIdleAfterJumpBack();
        break;
    default:
        // The fight's hero-directed events have no meaning here.
        break;
    }
}
