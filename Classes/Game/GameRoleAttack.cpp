// The role's attack: the action with its target choice, the hits it decides at once and the
// events that show them later, and the per-action modifiers that skills set before the role acts.
#include "Game/GameRole.h"

#include <algorithm>
#include <cmath>

#include "Game/BasePearl.h"
#include "Game/BattleRandom.h"
#include "Game/GameComboInfo.h"
#include "Game/GameEvent.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "label_nodes/CCLabelBMFont.h"
#include "scene/CCNode.h"

USING_NS_CC;

namespace {

// Missiles fly this many points per second.
const float kRoleMissileSpeed = 1600.0f;
// Successive attack waves start this far apart.
const float kWaveGap = 0.3f;
// Seconds the figure takes to reach its target. It is shorter than kPerishLanding, so the figure
// is in place 0.2 seconds before the boom and the kills are shown.
const float kPerishDashMove = 0.6f;
const float kPerishLanding = 0.8f;
const float kLabelJumpTime = 0.4f;
const float kLabelJumpHeight = 35.0f;

// An unused slot still holds a role that is not valid, and a bewitched role is pointed at its own
// team, so validity and self are both tested here for the target searches.
bool livingOther(GameRole* pRole, const GameRole* pSelf)
{
    return pRole && pRole != pSelf && pRole->isValid() && !pRole->isDied();
}

}  // namespace

// Null unless the battle is a fight, so a caller can use the result both as the test for the fight
// rules and as the state to query.
CGameState_Fight* GameRole::fightState() const
{
    if (!m_pGameState || m_pGameState->getBattleKind() != EBK_Fight) return nullptr;
    return dynamic_cast<CGameState_Fight*>(m_pGameState);
}

// Callers refill one local event after each call, so addGameEvent() has to take what it needs
// before it returns.
void GameRole::queueEvent(stGameEvent& event)
{
    if (m_pGameState) m_pGameState->addGameEvent(&event);
}

// ---------------------------------------------------------------------------------------------
// Attack values

void GameRole::updateDamage()
{
    // Leaves the earlier values untouched when the role is dead or there is no combo record to
    // read.
    if (isDiedState() || isDied() || !m_pComboInfo) return;
    GameRoleData& d = m_roleData;
    // -1 marks "no value this turn". attack() returns at once when both are negative, and
    // perishTogether() counts -1 as zero.
    d.SingleAttackValue = -1;
    d.AreaAttackValue = -1;
    const std::vector<PearlComboInfo>& combos = m_pComboInfo->m_vecPearlComboInfo;
    // Every combo of the turn, whatever its colour, raises the bonus; taken in double from the
    // float 1.1 as the values always were.
    const double b = std::pow((double)1.1f, (double)((int)combos.size() - 1));
    // The raise is computed in long long and cut to a whole number before the combo factors apply:
    // RestoreHP 250 raised by 15 percent gives 287.
    const int nRestore =
        m_nRecoverUpPercent >= 1 ? (int)((long long)d.RestoreHP * (100 + m_nRecoverUpPercent) / 100) : d.RestoreHP;
    double fHeal = 0;
    double fSingle = 0;
    double fArea = 0;
    for (const PearlComboInfo& combo : combos) {
        const int k = (int)combo.vecPearlIdx.size();
        // Three pearls count as 1.0 and each further pearl adds 0.1. With AttackPower 100, a
        // five-pearl combo in a turn of two combos gives about 100 * 1.2 * 1.1 = 132.
        double fValue = 1.0 + 0.1 * (k - 3);
        // Colour 6 feeds the heal whatever the role's own colour and has no minimum length; an
        // attack needs the role's colour and at least three pearls.
        if (combo.nColor == 6) {
            fValue *= nRestore * b;
        } else if (combo.nColor == d.Porperty && k >= 3) {
            fValue *= d.AttackPower * b;
        } else {
            continue;
        }
        // The combo's own factors multiply on top of the length and turn bonuses, before the value
        // joins its sum.
        for (float f : combo.vecFactor) fValue *= f;
        // Combos of up to five pearls add to the single value and longer ones to the area value.
        // One turn can fill both, and attack() then launches both kinds.
        if (combo.nColor == 6) fHeal += fValue;
        else if (k <= 5) fSingle += fValue;
        else fArea += fValue;
    }
    // Only a positive sum is stored, so a kind without a combo keeps its -1.
    if (fArea > 0) d.AreaAttackValue = (float)fArea;
    if (fSingle > 0) d.SingleAttackValue = (float)fSingle;
    if (fHeal > 0) d.HealValue = (int)fHeal;

    if (!m_pDamageLabel) return;
    if (d.SingleAttackValue > 0 || d.AreaAttackValue > 0) {
        const CCPoint offset((float)m_nDamageTextOffsetX, (float)m_nDamageTextOffsetY);
        m_pDamageLabel->runAction(CCJumpTo::create(kLabelJumpTime, offset, kLabelJumpHeight, 1));
    } else {
        m_pDamageLabel->setString("");
    }
}

// ---------------------------------------------------------------------------------------------
// The action

int GameRole::attack()
{
    GameRoleData& d = m_roleData;
    // No matching combo means no action: the role reports 0 and onPerAttack() is not run.
    if (d.AreaAttackValue < 0 && d.SingleAttackValue < 0) return 0;
    // Must stay ahead of the code below, which reads the attack values and modifiers only after
    // this hook has run.
    onPerAttack();

    // A bewitched role turns on its own side. The target searches leave the role itself out, so it
    // cannot pick itself.
    GameRoleTeam* pAttacked = m_nBewitchingCount >= 1 ? m_pOwnTeam : m_pTargetTeam;
    // One running delay covers the area waves and then the single waves: two area waves start at 0
    // and 0.3 seconds, and the first single wave at 0.6.
    float fDelay = 0;
    bool bLaunched = false;
    if (fightState()) {
        // Perishing together replaces the missiles altogether. It returns early because
        // perishTogether() sets its own state, which the change to GRS_Shooting below would
        // overwrite.
        if (m_nPerishTogether) {
            perishTogether(pAttacked);
            return 1;
        }
        std::vector<GameRole*> targets;
        if (d.AreaAttackValue > 0) {
            for (int wave = 0; wave < m_nAreaAttackCount; ++wave) {
                // Targets are gathered anew for each wave because the hits of the wave before are
                // already booked, not waiting for their missiles to land.
                targets.clear();
                collectAreaTargets(pAttacked, targets);
                bool bWave = false;
                for (GameRole* pTarget : targets) {
                    // The launch stands left of the || on purpose. The other way round, the first
                    // success would short-circuit the rest and the remaining targets would get no
                    // missile.
                    bWave = launchOneMissileToRole(pTarget, (int)d.AreaAttackValue, fDelay) || bWave;
                }
                // A wave that launched nothing takes up no time, so the next one starts at the
                // same delay.
                if (bWave) {
                    fDelay += kWaveGap;
                    bLaunched = true;
                }
            }
        }
        if (d.SingleAttackValue > 0) {
            for (int wave = 0; wave < m_nSingleAttackCount; ++wave) {
                targets.clear();
                // A group fight sends the single value at everyone the area search finds;
                // otherwise one preferred target is taken.
                if (m_nGroupFight) {
                    collectAreaTargets(pAttacked, targets);
                } else {
                    findSingleAttackTargetFromTargetTeam(pAttacked, targets);
                    if (targets.size() > 1) targets.resize(1);
                }
                bool bWave = false;
                for (GameRole* pTarget : targets) {
                    bWave = launchOneMissileToRole(pTarget, (int)d.SingleAttackValue, fDelay) || bWave;
                }
                if (bWave) {
                    fDelay += kWaveGap;
                    bLaunched = true;
                }
            }
        }
    } else if (m_pGameState && m_pGameState->getBattleKind() == EBK_PlantZombie) {
        // fDelay goes in by reference and is advanced by the zombie waves in the same way as
        // above.
        bLaunched = attackZombies(fDelay);
    }
    // The shooting state needs a real launch, but the result is 1 either way, since the role had a
    // value to act on.
    if (bLaunched) changeState(GRS_Shooting);
    return 1;
}

void GameRole::collectAreaTargets(GameRoleTeam* pTeam, std::vector<GameRole*>& vecOut)
{
    if (!pTeam) return;
    // Roles are appended in slot order, so one random draw over the list picks the same role
    // whenever the same roles are living.
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pRole = pTeam->getGameRole(i);
        if (livingOther(pRole, this)) vecOut.push_back(pRole);
    }
}

// Takes the whole simulated hit points of both roles at once, but times the boom and the kills for
// the landing. The target's neighbours then take a share of the attack values.
void GameRole::perishTogether(GameRoleTeam* pAttacked)
{
    GameRole* pTarget = findRandomRoleFromTeam(pAttacked);
    if (!pTarget) return;
    m_pPerishTogetherTarget = pTarget;
    std::vector<GameRole*> neighbours;
    pTarget->findNearRole(neighbours);

    if (m_pEntityNode && pTarget->getEntityNode()) {
        // Only the movement depends on the nodes. Without them the hit points, kills and neighbour
        // damage are worked out just the same.
        m_pEntityNode->runAction(CCMoveTo::create(kPerishDashMove, pTarget->getEntityNode()->getPosition()));
    }
    changeState(GRS_PerishDash);

    // Adding the negated value removes all that is left. It bypasses calRealDamageToRole(), so
    // nothing there can reduce the loss or turn it into a miss.
    addSimHP(-m_nSimHP);
    pTarget->addSimHP(-pTarget->getSimHP());

    stGameEvent event;
    makeEvent_RolePlayEffect(&event, kPerishLanding, m_nSide, m_nSlot, EEI_SelfBoom);
    queueEvent(event);
    makeEvent_RoleKill(&event, kPerishLanding, m_nSide, m_nSlot);
    queueEvent(event);
    makeEvent_RoleKill(&event, kPerishLanding, pTarget->getSide(), pTarget->getSlot());
    queueEvent(event);

    // An unset value (-1) adds nothing to the sum.
    const float fSingle = m_roleData.SingleAttackValue == -1 ? 0.0f : m_roleData.SingleAttackValue;
    const float fArea = m_roleData.AreaAttackValue == -1 ? 0.0f : m_roleData.AreaAttackValue;
    // With a single value of 100 and an area value of 50 the sum is 150, and at 60 percent each
    // neighbour is attacked with 90.
    const int nSum = (int)(fSingle + fArea);
    for (GameRole* pNear : neighbours) {
        // The attacker can be its target's neighbour when it is bewitched and attacks its own
        // side. findNearRole() also returns dead roles, so they are dropped here.
        if (pNear == this || pNear->isDied()) continue;
        const int nValue = (int)((long long)m_nPerishTogetherPercent * nSum / 100);
        int nFlags = 0;
        const int nHit = calRealDamageToRole(pNear, nValue, &nFlags);
        pNear->addSimHP(nHit);
        addEventTargetRoleUnderAttack(pNear, kPerishLanding, nHit, nFlags);
    }
}

// ---------------------------------------------------------------------------------------------
// Target choice

GameRole* GameRole::findRandomRoleFromTeam(GameRoleTeam* pTeam)
{
    if (!pTeam) return nullptr;
    std::vector<GameRole*> candidates;
    collectAreaTargets(pTeam, candidates);
    // Leaving here keeps the modulo below from dividing by zero, and no number is drawn from the
    // battle's random source when nobody qualifies.
    if (candidates.empty()) return nullptr;
    return candidates[CBattleRandom::draw() % (int)candidates.size()];
}

int GameRole::findNearRole(std::vector<GameRole*>& vecOut)
{
    if (!m_pOwnTeam) return 1;
    // Slots past either end need no test, because getGameRole() returns null for them: slot 0
    // yields only slot 1. Dead neighbours are included and the result is 1 even without any, so
    // callers filter the list themselves.
    for (int nSlot : {m_nSlot - 1, m_nSlot + 1}) {
        GameRole* pRole = m_pOwnTeam->getGameRole(nSlot);
        if (pRole && pRole->isValid()) vecOut.push_back(pRole);
    }
    return 1;
}

// Appends at most one role. The result is 1 even when nobody was found, so callers must look at
// the vector rather than at the return value.
int GameRole::findSingleAttackTargetFromTargetTeam(GameRoleTeam* pTeam, std::vector<GameRole*>& vecOut)
{
    if (!pTeam) return 0;
    // First a role this one restrains, then a neutral one, then any.
    const int kPreference[3] = {1, 3, -1};
    // Each preference scans the whole team before the next is tried, so a restrained role in slot
    // 4 wins over a neutral one in slot 0. Within one preference the lowest slot wins.
    for (int nWanted : kPreference) {
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pRole = pTeam->getGameRole(i);
            if (!livingOther(pRole, this)) continue;
            // -1 switches the colour test off, so the last pass takes the first living role.
            if (nWanted >= 0 && calColorRelation(m_roleData.Porperty, pRole->getRoleData().Porperty) != nWanted) {
                continue;
            }
            vecOut.push_back(pRole);
            return 1;
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Missiles to roles

int GameRole::launchOneMissileToRole(GameRole* pTarget, int nValue, float fDelay)
{
    CGameState_Fight* pFight = fightState();
    if (!pFight || !pTarget) return 0;
    const float fDistance = pFight->calRoleDistance(m_nSide, m_nSlot, pTarget->getSide(), pTarget->getSlot());
    // Refused before any damage is worked out, so a failed launch changes nothing and its 0 tells
    // attack() not to add a wave gap.
    if (fDistance <= 0) return 0;

    const int nBullet = m_roleData.BulletDefinitionID;
    int nFlags = 0;
    // The hit is a signed change, negative for damage. It is booked on the simulated hit points
    // now, while the events queued below show it when the missile arrives.
    const int nHit = calRealDamageToRole(pTarget, nValue, &nFlags);
    pTarget->addSimHP(nHit);
    // Collects the hits on the target and on the splashed roles for the drain at the end.
    long long nTotal = nHit;

    // A distance of 800 points takes 0.5 seconds. With a wave delay of 0.3 and a shoot delay of
    // 0.2, the hit is shown at 1.0.
    const float fFlight = fDistance / kRoleMissileSpeed;
    const float fArrival = fDelay + m_fShootDelay + fFlight;
    stGameEvent event;
    makeEvent_LaunchMissileToRole(&event, fDelay + m_fShootDelay, fFlight, nBullet, m_nSide, m_nSlot,
                                  pTarget->getSide(), pTarget->getSlot());
    queueEvent(event);

    // A miss is shown as a dodge plus the plain under-attack event. It goes around
    // addEventTargetRoleUnderAttack(), so no other flag effect is played for it.
    if (nFlags & DF_Miss) {
        makeEvent_RolePlayEffect(&event, fArrival, pTarget->getSide(), pTarget->getSlot(), EEI_Dodge);
        queueEvent(event);
        makeEvent_RoleUnderAttack(&event, fArrival, pTarget->getSide(), pTarget->getSlot(), nHit, m_nSide, m_nSlot,
                                  nFlags, nBullet);
        queueEvent(event);
    } else {
        addEventTargetRoleUnderAttack(pTarget, fArrival, nHit, nFlags);
    }
    // These two events are display only; the healing is added once, after the splash.
    if (m_nHematophagiaPercent > 0) {
        makeEvent_RolePlayEffect(&event, fArrival, pTarget->getSide(), pTarget->getSlot(), EEI_HematophagiaHit);
        queueEvent(event);
        makeEvent_RolePlayEffect(&event, fArrival, m_nSide, m_nSlot, EEI_HematophagiaAttack);
        queueEvent(event);
    }

    if (m_nSpurtingPercent > 0) {
        std::vector<GameRole*> splashed;
        pFight->findSpurtingTarget(pTarget, splashed);
        // The splash is a share of the value sent in, not of the damage done: 500 at 30 percent
        // gives 150. It then goes through each neighbour's own damage calculation, with flags of
        // its own.
        const int nSplash = (int)((long long)nValue * m_nSpurtingPercent / 100);
        for (GameRole* pNear : splashed) {
            int nNearFlags = 0;
            const int nNearHit = calRealDamageToRole(pNear, nSplash, &nNearFlags);
            pNear->addSimHP(nNearHit);
            nTotal += nNearHit;
            if (nNearFlags & DF_Miss) {
                makeEvent_RolePlayEffect(&event, fArrival, pNear->getSide(), pNear->getSlot(), EEI_Dodge);
                queueEvent(event);
            } else {
                addEventTargetRoleUnderAttack(pNear, fArrival, nNearHit, nNearFlags);
            }
            if (m_nHematophagiaPercent > 0) {
                makeEvent_RolePlayEffect(&event, fArrival, pNear->getSide(), pNear->getSlot(), EEI_HematophagiaHit);
                queueEvent(event);
                makeEvent_RolePlayEffect(&event, fArrival, m_nSide, m_nSlot, EEI_HematophagiaAttack);
                queueEvent(event);
            }
        }
    }

    // Has to follow the splash, because nTotal is complete only then.
    if (m_nHematophagiaPercent > 0) {
        // nTotal is negative, so the sign is turned: a total of -400 at 25 percent heals 100. The
        // simulated hit points get it now and the real ones by the event at arrival.
        const int nHeal = (int)(-nTotal * m_nHematophagiaPercent / 100);
        addSimHP(nHeal);
        makeEvent_AddRealHPToRole(&event, fArrival, m_nSide, m_nSlot, nHeal, m_nSide, m_nSlot, 1);
        queueEvent(event);
    }
    return 1;
}

// Queues the under-attack event first and then one event for each flag listed below that is set,
// all for the same moment. The hit must already be booked, as no hit points change here.
int GameRole::addEventTargetRoleUnderAttack(GameRole* pTarget, float fTime, int nDamage, int nFlags)
{
    if (!pTarget) return 0;
    const int nSide = pTarget->getSide();
    const int nSlot = pTarget->getSlot();
    stGameEvent event;
    makeEvent_RoleUnderAttack(&event, fTime, nSide, nSlot, nDamage, m_nSide, m_nSlot, nFlags,
                              m_roleData.BulletDefinitionID);
    queueEvent(event);
    // The flags' effects in a fixed order; imprison and freeze last one round.
    const struct
    {
        int nFlag;
        // The 0 given for imprison and freeze is not read, because the loop makes their own events
        // before it reaches the effect.
        int nEffect;
    } effects[] = {{DF_DamageReduce, EEI_DamageReduce}, {DF_DefenceRaise, EEI_DefenceRaise}, {DF_Imprison, 0},
                   {DF_Freeze, 0}, {DF_Critical, EEI_Critical}, {DF_ArmorBreak, EEI_BrokeShield}};
    for (const auto& e : effects) {
        if (!(nFlags & e.nFlag)) continue;
        if (e.nFlag == DF_Imprison) makeEvent_RoleImprison(&event, fTime, nSide, nSlot, 1);
        else if (e.nFlag == DF_Freeze) makeEvent_RoleFrozen(&event, fTime, nSide, nSlot, 1);
        else makeEvent_RolePlayEffect(&event, fTime, nSide, nSlot, e.nEffect);
        queueEvent(event);
    }
    return 1;
}

void GameRole::attackBack(int nPercent)
{
    // Goes by the real hit points, so a role whose HP has run out does not strike back.
    if (m_roleData.HP <= 0 || !m_pLastAttacker) return;
    if (!m_pLastAttacker->isValid() || m_pLastAttacker->isDied()) return;
    // 50 percent of an AttackPower of 300 sends a value of 150. It uses the ordinary launch
    // without wave delay, so splash and drain apply if they are set at that moment.
    launchOneMissileToRole(m_pLastAttacker, (int)(nPercent / 100.0f * m_roleData.AttackPower), 0);
}

// Looks ahead at the targets attack() would choose, using the same bewitched rule, and reports
// whether one is below the given percentage. The attack values must already be set, since they
// decide which searches run. The chance is stored whatever the answer.
int GameRole::setKillInfo(int nHPPercent, int nChance)
{
    GameRoleTeam* pAttacked = m_nBewitchingCount >= 1 ? m_pOwnTeam : m_pTargetTeam;
    bool bBelow = false;
    if (m_roleData.AreaAttackValue > 0) {
        std::vector<GameRole*> targets;
        collectAreaTargets(pAttacked, targets);
        for (GameRole* pRole : targets) bBelow = bBelow || pRole->getHPPercent() < nHPPercent;
    }
    if (m_roleData.SingleAttackValue > 0) {
        std::vector<GameRole*> single;
        findSingleAttackTargetFromTargetTeam(pAttacked, single);
        if (!single.empty()) {
            m_nDecapitateChance = nChance;
            // The || binds tighter than the ?:, so one area target under the limit is enough,
            // whatever the single target has.
            return bBelow || single[0]->getHPPercent() < nHPPercent ? 1 : 0;
        }
    }
    m_nDecapitateChance = nChance;
    return bBelow ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Per-action modifiers

void GameRole::clearAttackInfo()
{
    // Back to neutral after the role's turn. Wave counts and the damage factor return to 1, not 0,
    // because a count of 0 would run no wave at all.
    m_roleData.SingleAttackValue = -1;
    m_roleData.AreaAttackValue = -1;
    m_roleData.HealValue = 0;
    m_pPerishTogetherTarget = nullptr;
    m_nAreaAttackCount = 1;
    m_nSingleAttackCount = 1;
    m_nDecapitateChance = 0;
    m_fDamageFactor = 1.0f;
    m_nArmorBreak = 0;
    m_nSpurtingPercent = 0;
    m_nHematophagiaPercent = 0;
    m_nGroupFight = 0;
    m_nPerishTogether = 0;
    m_nPerishTogetherPercent = 0;
}

int GameRole::setAttackCount(int nCount)
{
    // Counts of 1 or less are ignored and leave an earlier boost standing; among larger counts the
    // last call wins, so 3 followed by 2 gives 2.
    if (nCount > 1) {
        m_nAreaAttackCount = nCount;
        m_nSingleAttackCount = nCount;
    }
    return 1;
}

int GameRole::setArmorBreak(int)
{
    // Only a switch is kept; the argument has no influence.
    m_nArmorBreak = 1;
    return 1;
}

int GameRole::setSpurting(int nPercent)
{
    m_nSpurtingPercent = nPercent;
    return 1;
}

int GameRole::setCrisisAttackFactor(float fFactor)
{
    // Overwrites any earlier factor, so factors from two calls do not multiply.
    m_fDamageFactor = fFactor;
    return 1;
}

int GameRole::setHematophagiaFactor(int nPercent)
{
    // The strongest drain wins and calls do not add up: 20 followed by 10 stays 20.
    m_nHematophagiaPercent = std::max(m_nHematophagiaPercent, nPercent);
    return 1;
}

int GameRole::setGroupFight(bool bGroup)
{
    m_nGroupFight = bGroup ? 1 : 0;
    return 1;
}

int GameRole::setPerishTogether(bool bPerish, int nPercent)
{
    m_nPerishTogether = bPerish ? 1 : 0;
    // The share of the summed attack values that the target's neighbours take, in percent.
    m_nPerishTogetherPercent = nPercent;
    return 1;
}
