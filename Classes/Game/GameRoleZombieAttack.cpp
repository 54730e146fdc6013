// The role's attacks on zombies: the zombie-defence branch of the action, missiles and melee
// jumps at zombies, the skill-driven special missiles and the roadblock throw. Targets and
// distances come from the zombie-defence state's queries.
#include "Game/GameRole.h"

#include <algorithm>

#include "Game/BattleResource.h"
#include "Game/GameEvent.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/Zombie.h"
#include "actions/CCActionInterval.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

// Points per second, so a distance divided by it is a flight time in seconds.
const float kZombieMissileSpeed = 1600.0f;
// Seconds between waves, and between the missiles of launchMultiMissile().
const float kZombieWaveGap = 0.3f;
// The figure's feet are this far below the role's position.
const float kFeet = 56.0f;
const int kMeleeZOrder = 4;
// PZLevelConfig::HalfPearlWidth: the thrown block flies from half a cell left of the role.
const float kHalfPearlWidth = 54.0f;
const float kBlockFlightTime = 0.5f;
// Both control points of the curve are lifted by this much, which gives the throw its arc.
const float kBlockArcHeight = 216.0f;

// A missing track entry counts as zero seconds, so the melee timing still works out without it.
float entryDuration(spine::spTrackEntry* pEntry)
{
    return pEntry ? pEntry->endTime : 0.0f;
}

}  // namespace

// Null unless the battle is a zombie defence. The attacks below test it first and do nothing in
// other battles.
CGameState_PlantZombie_Ver2* GameRole::zombieState() const
{
    if (!m_pGameState || m_pGameState->getBattleKind() != EBK_PlantZombie) return nullptr;
    return dynamic_cast<CGameState_PlantZombie_Ver2*>(m_pGameState);
}

// ---------------------------------------------------------------------------------------------
// The action's zombie waves

bool GameRole::attackZombies(float& fDelay)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState) return false;
    const GameRoleData& d = m_roleData;
    bool bLaunched = false;
    std::vector<CZombie*> targets;
    if (d.AreaAttackValue > 0) {
        for (int wave = 0; wave < m_nAreaAttackCount; ++wave) {
            // Asked again for each wave, as the hits of the wave before are already booked on the
            // zombies.
            targets.clear();
            pState->findAOETargetZombie(this, targets);
            for (CZombie* pZombie : targets) launchOneMissileToZombie(pZombie, (int)d.AreaAttackValue, fDelay);
            // The gap follows whenever the search found somebody, and a wave without targets takes
            // no time.
            if (!targets.empty()) {
                fDelay += kZombieWaveGap;
                bLaunched = true;
            }
        }
    }
    if (d.SingleAttackValue > 0) {
        for (int wave = 0; wave < m_nSingleAttackCount; ++wave) {
            targets.clear();
            if (m_nGroupFight) {
                pState->findAOETargetZombie(this, targets);
                for (CZombie* pZombie : targets) launchOneMissileToZombie(pZombie, (int)d.SingleAttackValue, fDelay);
                if (!targets.empty()) {
                    fDelay += kZombieWaveGap;
                    bLaunched = true;
                }
                continue;
            }
            // A wave without a target is dropped and the next one asks again.
            if (!pState->findSingleTargetZombie(this, targets) || targets.empty()) continue;
            // The jump is used only for one single wave; with a raised attack count the same role
            // fires missiles instead. The jump starts at once and neither uses nor advances
            // fDelay.
            if (d.MeleeUnit == 2 && m_nSingleAttackCount == 1) {
                jumpAndAttackZombie(targets[0], (int)d.SingleAttackValue);
                m_bMelee = true;
            } else {
                launchOneMissileToZombie(targets[0], (int)d.SingleAttackValue, fDelay);
                fDelay += kZombieWaveGap;
            }
            bLaunched = true;
        }
    }
    return bLaunched;
}

// ---------------------------------------------------------------------------------------------
// One hit on a zombie

void GameRole::queueZombieHit(CZombie* pTarget, stDamageInfo& info, int nValue, int nHit, int nFlags, float fTime)
{
    // The main hit has been booked by the caller, so this part only queues what is shown. Each
    // flag is tested on its own, and one hit can queue several events for the same moment.
    stGameEvent event;
    const int nID = pTarget->getID();
    makeEvent_ZombieUnderAttack(&event, fTime, nID, m_roleData.BulletDefinitionID, nHit, nFlags);
    queueEvent(event);
    if (nFlags & DF_Imprison) {
        makeEvent_ZombieImprison(&event, fTime, nID);
        queueEvent(event);
    }
    if (nFlags & DF_Freeze) {
        makeEvent_ZombieFrozen(&event, fTime, nID);
        queueEvent(event);
    }
    if (nFlags & DF_ZombieTeamDelay) {
        makeEvent_ZombieTeamDelay(&event, fTime, nID);
        queueEvent(event);
    }
    if (nFlags & DF_ZombieBewitch) {
        makeEvent_ZombieBewitching(&event, fTime, nID);
        queueEvent(event);
    }
    if (nFlags & DF_Critical) {
        makeEvent_ZombiePlayEffect(&event, fTime, nID, EEI_Critical);
        queueEvent(event);
    }
    if (nFlags & DF_ArmorBreak) {
        makeEvent_ZombiePlayEffect(&event, fTime, nID, EEI_BrokeShield);
        queueEvent(event);
    }

    CGameState_PlantZombie_Ver2* pState = zombieState();
    // From here on it is splash, which is decided and booked here and not by the caller.
    if (m_nSpurtingPercent <= 0 || !pState) return;
    makeEvent_ZombiePlayEffect(&event, fTime, nID, EEI_Juji);
    queueEvent(event);
    std::vector<CZombie*> splashed;
    // The record of the main hit is used again with a new value, a share of the value sent in: 200
    // at 50 percent gives 100 for each zombie splashed.
    pState->findSpurtingZombieTarget(pTarget, splashed);
    // One record for every splash: an armour broken on the first stays broken.
    info.nValue = (int)((long long)nValue * m_nSpurtingPercent / 100);
    for (CZombie* pNear : splashed) {
        int nNearFlags = 0;
        const int nNearHit = pNear->calRealDamage(&info, &nNearFlags);
        pNear->addSimHP(nNearHit);
        // Splashed zombies get a plain hit point change instead of an under-attack event, and only
        // critical and armour-break effects are shown for them.
        makeEvent_AddRealHPToZombie(&event, fTime, pNear->getID(), nNearHit);
        queueEvent(event);
        if (nNearFlags & DF_Critical) {
            makeEvent_ZombiePlayEffect(&event, fTime, pNear->getID(), EEI_Critical);
            queueEvent(event);
        }
        if (nNearFlags & DF_ArmorBreak) {
            makeEvent_ZombiePlayEffect(&event, fTime, pNear->getID(), EEI_BrokeShield);
            queueEvent(event);
        }
    }
}

int GameRole::launchOneMissileToZombie(CZombie* pTarget, int nValue, float fDelay)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || !pTarget) return 0;
    const float fDistance = pState->calRoleDistance(m_nSlot, pTarget->getID());
    // No launch without a positive distance, and nothing has been booked up to here.
    if (fDistance <= 0) return 0;
    // Kept in a local record because queueZombieHit() goes on using it for the splash.
    stDamageInfo info;
    makeDamageInfo(&info, nValue, true);
    int nFlags = 0;
    const int nHit = pTarget->calRealDamage(&info, &nFlags);
    // Booked at launch, so the next target search already works with the lowered count; the event
    // shows it on arrival.
    pTarget->addSimHP(nHit);

    // A distance of 400 points gives a flight of 0.25 seconds, which is added to the wave delay
    // and the shoot delay.
    const float fFlight = fDistance / kZombieMissileSpeed;
    const float fArrival = fDelay + m_fShootDelay + fFlight;
    stGameEvent event;
    makeEvent_LaunchMissileToZombie(&event, fDelay + m_fShootDelay, fFlight, m_roleData.BulletDefinitionID, m_nSlot,
                                    pTarget->getID());
    queueEvent(event);
    queueZombieHit(pTarget, info, nValue, nHit, nFlags, fArrival);
    return 1;
}

int GameRole::jumpAndAttackZombie(CZombie* pTarget, int nValue)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || !pTarget) return 0;
    // The distance only decides whether the jump is possible; its timing comes from the
    // animations.
    if (pState->calRoleDistance(m_nSlot, pTarget->getID()) <= 0) return 0;
    stDamageInfo info;
    makeDamageInfo(&info, nValue, true);
    int nFlags = 0;
    const int nHit = pTarget->calRealDamage(&info, &nFlags);
    pTarget->addSimHP(nHit);

    float fJump = 0;
    float fAttack = 0;
    // Both animations are appended to track 0, so the strike follows the jump. Without a skeleton
    // both times stay zero and the hit still counts.
    if (m_pSkeleton) {
        fJump = entryDuration(m_pSkeleton->addAnimation(0, s_animNames[5], false));
        fAttack = entryDuration(m_pSkeleton->addAnimation(0, s_animNames[1], false));
    }
    stGameEvent event;
    // With a jump of 0.4 and a strike of 0.6 seconds, the role lands at 0.4, starts back at 1.0
    // and is idle at 1.4.
    makeEvent_MeleeAttack(&event, 0, m_nSlot, pTarget->getID(), fJump);
    queueEvent(event);
    makeEvent_MeleeJumpBack(&event, fJump + fAttack, m_nSlot, fJump);
    queueEvent(event);
    makeEvent_MeleeIdleAfterJumpBack(&event, 2 * fJump + fAttack, m_nSlot);
    queueEvent(event);
    // The shoot delay counts from the landing, when the strike begins, and not from the start of
    // the jump.
    queueZombieHit(pTarget, info, nValue, nHit, nFlags, fJump + m_fShootDelay);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The melee figure

void GameRole::onMeleeAttack(CZombie* pZombie, float fJumpTime)
{
    // A second figure takes over for the jump. The normal one stays hidden until
    // onMeleeIdleAfterJumpBack(), even if the second cannot be created.
    if (m_pSkeleton) m_pSkeleton->setVisible(false);
    // Clears away a figure left from an earlier jump, so there are never two at once.
    if (m_pMeleeSkeleton) {
        m_pMeleeSkeleton->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(m_pMeleeSkeleton);
    }
    if (!m_pSceneNode || m_roleData.HeroAnimation.empty()) return;
    m_pMeleeSkeleton = CBattleResource::createSkeleton(m_roleData.HeroAnimation, m_fSkeletonScale);
    if (!m_pMeleeSkeleton) return;
    // This reference is held besides the scene's own, so the pointer stays good if the scene drops
    // the figure. The CC_SAFE_RELEASE_NULL calls give it back.
    m_pMeleeSkeleton->retain();
    m_pSceneNode->addChild(m_pMeleeSkeleton, kMeleeZOrder);
    // ShrinkRatio is a percentage: 50 gives a scale of 0.5, while 10 or less falls back to 0.1.
    m_pMeleeSkeleton->setScale(m_roleData.ShrinkRatio >= 11 ? m_roleData.ShrinkRatio / 100.0f : 0.1f);
    m_pMeleeSkeleton->setPosition(ccp((float)m_nPosX, m_nPosY - kFeet));
    // Out, strike and back run one after the other on track 0, in step with the times
    // jumpAndAttackZombie() gave its events.
    m_pMeleeSkeleton->setAnimation(0, s_animNames[5], false);
    m_pMeleeSkeleton->addAnimation(0, s_animNames[1], false);
    m_pMeleeSkeleton->addAnimation(0, s_animNames[5], false);
    if (pZombie) {
        // Each slot stops 7 points further left, so attackers of one zombie do not cover each
        // other exactly: slot 0 stops 70 points left of it, slot 3 stops 91.
        const CCPoint target((float)(pZombie->getPosX() + pZombie->getDisplayOffsetX() - 7 * m_nSlot - 70),
                             (float)(pZombie->getPosY() + m_roleData.UpwardOffset - 50));
        m_pMeleeSkeleton->runAction(CCMoveTo::create(fJumpTime, target));
    }
}

void GameRole::onMeleeJumpBack(float fJumpTime)
{
    if (!m_pMeleeSkeleton) return;
    // Returns to the spot where onMeleeAttack() placed the figure.
    m_pMeleeSkeleton->runAction(CCMoveTo::create(fJumpTime, ccp((float)m_nPosX, m_nPosY - kFeet)));
}

void GameRole::onMeleeIdleAfterJumpBack()
{
    if (m_pMeleeSkeleton) {
        m_pMeleeSkeleton->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(m_pMeleeSkeleton);
    }
    if (m_pSkeleton) {
        m_pSkeleton->setVisible(true);
        // Restarts the looping idle, since the hidden skeleton had the jump and strike queued on
        // the same track.
        m_pSkeleton->setAnimation(0, s_animNames[0], true);
    }
}

// ---------------------------------------------------------------------------------------------
// Special missiles

int GameRole::launchCriticalMissile(float fMultiplier)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    // Works outside the normal action and only from idle, so it cannot cut into a shot or cast
    // already running.
    if (!pState || m_nState != GRS_Idle) return 0;
    CZombie* pTarget = pState->findSingleTargetZombie_Ver2(this);
    if (!pTarget) return 0;
    changeState(GRS_Shooting);
    // The hit is decided inside the launch call, so the factor is needed only around it. Putting
    // it back to 1 keeps it out of the next attack.
    m_fDamageFactor = fMultiplier;
    launchOneMissileToZombie(pTarget, (int)m_roleData.AttackPower, 0);
    m_fDamageFactor = 1.0f;
    return 1;
}

int GameRole::launchMultiMissile(int nCount)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || m_nState != GRS_Idle || nCount <= 0) return 0;
    std::vector<CZombie*> onBoard;
    // The list is gathered once, and each missile then picks its own target from it.
    pState->findZombieOnPanel(onBoard);
    int nLaunched = 0;
    for (int i = 0; i < nCount; ++i) {
        CZombie* pTarget = pState->findSingleTargetZombie_Ver3(this, onBoard);
        if (!pTarget) continue;
        // The delay counts missiles really launched, not loop turns, so a turn without a target
        // leaves no hole: the third missile leaves at 0.6 seconds.
        launchOneMissileToZombie(pTarget, (int)m_roleData.AttackPower, kZombieWaveGap * nLaunched);
        ++nLaunched;
    }
    if (nLaunched > 0) changeState(GRS_Shooting);
    return nLaunched > 0 ? 1 : 0;
}

int GameRole::launchDecapitateMissile(int nHPPercent, int nChance)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || m_nState != GRS_Idle) return 0;
    CZombie* pTarget = pState->findSingleTargetZombie_Ver2(this);
    // The limit itself does not qualify: with 30, a zombie at 29 percent is attacked and one at 30
    // is not. A refusal leaves the role idle.
    if (!pTarget || pTarget->getHPPercent() >= nHPPercent) return 0;
    changeState(GRS_Shooting);
    // Set only around the launch, which decides the hit before it returns.
    m_nDecapitateChance = nChance;
    launchOneMissileToZombie(pTarget, (int)m_roleData.AttackPower, 0);
    m_nDecapitateChance = 0;
    return 1;
}

int GameRole::launchBreakArmorMissile()
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || m_nState != GRS_Idle) return 0;
    CZombie* pTarget = pState->findSingleTargetZombie_Ver2(this);
    if (!pTarget) return 0;
    changeState(GRS_Shooting);
    m_nArmorBreak = 1;
    launchOneMissileToZombie(pTarget, (int)m_roleData.AttackPower, 0);
    m_nArmorBreak = 0;
    return 1;
}

int GameRole::launchSpurtingMissile(int nPercent)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || m_nState != GRS_Idle) return 0;
    changeState(GRS_Shooting);
    // queueZombieHit() reads this within the launch to work out the splash, so it can be cleared
    // straight after.
    m_nSpurtingPercent = nPercent;
    if (CZombie* pTarget = pState->findSingleTargetZombie_Ver2(this)) {
        launchOneMissileToZombie(pTarget, (int)m_roleData.AttackPower, 0);
    }
    m_nSpurtingPercent = 0;
    return 1;
}

int GameRole::launchHematophagiaMissile(int nPercent)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || m_nState != GRS_Idle) return 0;
    std::vector<CZombie*> targets;
    pState->findAOETargetZombie_Ver2(targets);
    stGameEvent event;
    for (CZombie* pZombie : targets) {
        // A share of the real hit points, taken without calRealDamage(), so armour and the colour
        // of the role play no part: 900 at 20 percent loses 180. The product is formed in long
        // long.
        const int nDrain = (int)(-(long long)pZombie->getRealHP() * nPercent / 100);
        pZombie->addSimHP(nDrain);
        makeEvent_AddRealHPToZombie(&event, 0, pZombie->getID(), nDrain);
        queueEvent(event);
        makeEvent_ZombiePlayEffect(&event, 0, pZombie->getID(), EEI_HematophagiaHit);
        queueEvent(event);
    }
    return targets.empty() ? 0 : 1;
}

int GameRole::launchPenetrateMissile(float fRatio, float fGrowth)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || !m_pPearlPanel) return 0;
    std::vector<CZombie*> line;
    pState->findZombieOnLine(m_nSlot, line);
    if (line.empty()) return 0;
    // The growth follows the order of the list, so the zombies are lined up from left to right.
    // Zombies at the same x keep the order the query gave them.
    std::stable_sort(line.begin(), line.end(),
                     [](CZombie* a, CZombie* b) { return a->getPosX() < b->getPosX(); });
    // One record serves the whole line, so what calRealDamage() changes in it carries over to the
    // next zombie.
    stDamageInfo info;
    info.nValue = (int)(m_roleData.AttackPower * fRatio);
    info.nColor = m_roleData.Porperty;
    info.fMultiplier = m_fDamageFactor;
    info.nArmorBreak = m_nArmorBreak;
    info.nArmorBreakChance = m_nArmorBreakChance;
    info.nDecapitateChance = m_nDecapitateChance;
    // With AttackPower 100, ratio 1 and growth 1.5, the first two zombies are hit with 100, the
    // third with 150 and the fourth with 225.
    float fFactor = 1.0f;
    stGameEvent event;
    for (size_t i = 0; i < line.size(); ++i) {
        CZombie* pZombie = line[i];
        // Grows before the distance test, so a zombie that is skipped still raises the factor for
        // those behind it.
        if (i > 0) fFactor *= fGrowth;
        const float fDistance = pState->calRoleDistance(m_nSlot, pZombie->getID());
        if (fDistance <= 0) continue;
        int nFlags = 0;
        const int nHit = pZombie->calRealDamage(&info, &nFlags);
        pZombie->addSimHP(nHit);
        // The grown value is for the next zombie: each takes the growth one zombie late.
        info.nValue = (int)(m_roleData.AttackPower * fRatio * fFactor);
        makeEvent_LaunchPenetrate(&event, m_fShootDelay, m_roleData.BulletDefinitionID, m_nSlot);
        queueEvent(event);
        // Each zombie is shown hit by its own distance: 320 points away means 0.2 seconds after
        // the shoot delay.
        makeEvent_ZombieUnderAttack(&event, fDistance / kZombieMissileSpeed + m_fShootDelay, pZombie->getID(),
                                    m_roleData.BulletDefinitionID, nHit, nFlags);
        queueEvent(event);
    }
    changeState(GRS_Shooting);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Roadblock

int GameRole::throwRoadblock(int nRounds)
{
    CGameState_PlantZombie_Ver2* pState = zombieState();
    if (!pState || !isValid() || isDied() || m_nState != GRS_Idle) return 0;
    PZLevelPearlPanelGrid* pGrid = pState->findGenerateRoadblock(this);
    if (!pGrid) return 0;
    // Remembered for flyRoadblock() and landRoadblock(), which are to run in that order after
    // this.
    m_pRoadblockGrid = pGrid;
    // The cell is taken now but the block stays disabled until it lands. Three rounds with a pearl
    // maximum of 100 give it 300.
    pGrid->setBlock(true, nRounds * pState->getPearlMaxHP());
    pGrid->enableBlock(false);
    changeState(GRS_CastSkill);
    return 1;
}

void GameRole::flyRoadblock()
{
    CCNode* pAnim = m_pRoadblockGrid ? m_pRoadblockGrid->getBlockAnim() : nullptr;
    // Without a block in hand, or without its figure, there is nothing to fly; landing does not
    // depend on the flight.
    if (!pAnim) return;
    pAnim->setVisible(true);
    pAnim->setPosition(ccp(m_nPosX - kHalfPearlWidth, (float)m_nPosY));
    ccBezierConfig bezier;
    bezier.endPosition = ccp(m_pRoadblockGrid->getPixelX() + kHalfPearlWidth, m_pRoadblockGrid->getPixelY());
    // CCBezierTo takes absolute points. The first control point is above the role and the second
    // above the cell, so the block rises steeply and drops onto its place.
    bezier.controlPoint_1 = ccp((float)m_nPosX, m_nPosY + kBlockArcHeight);
    bezier.controlPoint_2 = ccp(m_pRoadblockGrid->getPixelX(), m_pRoadblockGrid->getPixelY() + kBlockArcHeight);
    pAnim->runAction(CCBezierTo::create(kBlockFlightTime, bezier));
}

void GameRole::landRoadblock()
{
    if (!m_pRoadblockGrid) return;
    m_pRoadblockGrid->enableBlock(true);
    // Forgetting the cell ends the throw, so a second call to this method does nothing.
    m_pRoadblockGrid = nullptr;
}
