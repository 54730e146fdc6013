/*
 * Runs one fighter of a battle: initRole copies a team member's values, turns its skill into
 * chances and builds the figure, and a small state machine then times shots, casts, throws and
 * dying. Hit points are kept twice. m_nSimHP is the count isDied goes by, while m_roleData.HP
 * drives the bar, the popping numbers and the death, so the two may differ for a while. For
 * damage, the attacker fills a record and the target resolves it against its own defences.
 */
#include "Game/GameRole.h"

#include <algorithm>
#include <cstdio>

#include "Audio/AudioManager.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/BasePearl.h"
#include "Game/BattleRandom.h"
#include "Game/BattleResource.h"
#include "Game/CombatTeam.h"
#include "Game/FightLevelConfig.h"
#include "Game/GamePopFontManager.h"
#include "Game/GameSkillAttr.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "label_nodes/CCLabelBMFont.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

// Where the figure, the cast effect and the revival effect stand in the slot node.
const float kFigureX = 67.0f;
const int kDamageLabelZOrder = 8;
const float kDamageLabelScale = 0.7f;
// The timed role states change on after these.
const float kShotRecoveryTime = 0.8f;
const float kDyingTime = 0.8f;
const float kPerishDashTime = 0.8f;
const float kThrowingTime = 0.5f;
const float kDeathFadeTime = 2.0f;
// A frame count at 30 frames per second.
const float kThirtieth = 0.033333335f;

// value + delta within 0..maximum, summed wide so that no change can overflow.
int clampHP(int nValue, int nDelta, int nMaximum)
{
    // With 100 points and a maximum of 120, a change of 50 gives 120 and one of -200 gives 0. A
    // negative maximum counts as 0.
    const long long sum = (long long)nValue + nDelta;
    return (int)std::min<long long>(std::max<long long>(sum, 0), std::max(nMaximum, 0));
}

bool admitsMode(int nSuitable, int nMode)
{
    // 3 stands for both the fight and zombie defence; other values must equal the mode number
    // itself.
    if (nSuitable == 3) return nMode == GRM_Fight || nMode == GRM_PlantZombie;
    return nSuitable == nMode;
}

}  // namespace

// The order matters: setAnim and the hit and shot code pick names by index, so a reordered list
// would play the wrong animations.
const char* const GameRole::s_animNames[6] = {"idle", "attack", "die", "win", "hit", "jump"};

GameRole::GameRole()
    : m_pDamageLabel(nullptr), m_pHPTex(nullptr), m_pHPTexRoot(nullptr), m_pPropertyTex(nullptr),
      m_pSkeleton(nullptr), m_pMeleeSkeleton(nullptr), m_bMelee(false), m_pPerishTogetherTarget(nullptr),
      m_nValid(0), m_nAreaAttackCount(1), m_nSingleAttackCount(1), m_nBewitchingCount(0), m_fFrozenTime(0),
      m_fFrozenRound(0), m_nShownDamage(0), m_nRecoverUpPercent(0), m_nHematophagiaPercent(0), m_nGroupFight(0),
      m_nPerishTogether(0), m_nPerishTogetherPercent(0), m_nFaceDir(2), m_nSlot(0), m_nSide(0),
      m_fSkeletonScale(1.0f), m_nBlockCount{0, 0, 0, 0, 0}, m_nImprisonRound(0), m_nDefenceUpRound(0), m_nSimHP(0),
      m_pEffectAnim{}, m_fDamageFactor(1.0f), m_nDecapitateChance(0), m_nArmorBreak(0), m_nSpurtingPercent(0),
      m_nPropertyDefanceColor(0), m_nPropertyDefancePercent(0), m_nHide(0), m_nDodgePercent(0),
      m_nImprisonChance(0), m_nTeamDelayChance(0), m_nFreezeChance(0), m_nBewitchChance(0),
      m_nFreezeExtraPercent(0), m_nDefenceUpPercent(0), m_nDamageReduceChance(0), m_nDamageReduceMin(0),
      m_nDamageReduceMax(0), m_nDefenceRaiseChance(0), m_nDefenceRaiseMin(0), m_nDefenceRaiseMax(0),
      m_nCriticalChance(0), m_nCriticalMin(0), m_nCriticalMax(0), m_nArmorBreakChance(0), m_pRoadblockGrid(nullptr),
      m_nDamageTextOffsetX(0), m_nDamageTextOffsetY(0), m_nInitPosX(0), m_nInitPosY(0), m_bInitPosSet(false),
      m_fShootDelay(0.3f), m_pOwnTeam(nullptr), m_pTargetTeam(nullptr), m_pLastAttacker(nullptr),
      m_pComboInfo(nullptr), m_pPearlPanel(nullptr), m_nMode(0)
{
    setEffectPoint(67, 56);
}

GameRole::~GameRole()
{
    // The role owns its kept skills, so they are deleted with it.
    removeAllSkills();
    // The nodes stay with the scene graph; the role only gives up its hold on them.
    CC_SAFE_RELEASE(m_pSkeleton);
    CC_SAFE_RELEASE(m_pDamageLabel);
    for (CCNode*& pNode : m_pEffectAnim) CC_SAFE_RELEASE_NULL(pNode);
}

// ---------------------------------------------------------------------------------------------
// Set-up

int GameRole::initRole(const SC_CombatTeamMember* pMember, int nMode)
{
    // Tested before anything is written, so a null member leaves the role as it was.
    if (!pMember) {
        CCLog("GameRole::initRole: no team member");
        return 0;
    }
    m_nMode = nMode;
    // Boosts a skill set for an action that never came must not reach this battle.
    clearAttackInfo();
    GameRoleData& d = m_roleData;
    d.HeroName = pMember->HeroName;
    d.CardLevel = pMember->Level;
    d.Stars = pMember->Stars;
    d.HP = pMember->HP;
    // The member carries one hit-point value, which fills both fields: the role starts whole.
    d.MaxHP = pMember->HP;
    d.AttackPower = (float)pMember->Attack;
    d.DefensePower = (float)pMember->Defense;
    d.RestoreHP = pMember->Restore;
    d.Porperty = pMember->Porperty;
    d.SkillDefinitionID = pMember->SkillDefinitionID;
    d.SkillLevel = pMember->SkillLevel;
    d.AnimationDirection = pMember->AnimationDirection;
    d.BulletDefinitionID = pMember->BulletDefinitionID;
    d.ShootPointX = pMember->ShootPointX;
    d.ShootPointY = pMember->ShootPointY;
    d.MeleeUnit = pMember->MeleeUnit;
    d.ShrinkRatio = pMember->ShrinkRatio;
    d.UpwardOffset = pMember->UpwardOffset;
    d.HeroAnimation = pMember->HeroAnimation;
    m_strReleaseSkillSound = pMember->ReleaseSkillSound;
    // 15 frames make 0.5 s. The delay times both the shooting and the skill-casting state in
    // update.
    m_fShootDelay = pMember->BulletFlyingTime * kThirtieth;

    // These resets must precede addSkill below, which writes just the values of the skill it is
    // given. Otherwise a reused role would keep, for example, the dodge chance of its former hero.
    m_bMelee = false;
    m_fFrozenTime = 0;
    m_fFrozenRound = 0;
    m_nRecoverUpPercent = 0;
    m_nGroupFight = 0;
    m_nPerishTogether = 0;
    m_nPerishTogetherPercent = 0;
    // Everything from the property defence through the armour-break chance.
    m_nPropertyDefanceColor = 0;
    m_nPropertyDefancePercent = 0;
    m_nHide = 0;
    m_nDodgePercent = 0;
    m_nImprisonChance = 0;
    m_nTeamDelayChance = 0;
    m_nFreezeChance = 0;
    m_nBewitchChance = 0;
    m_nFreezeExtraPercent = 0;
    m_nDefenceUpPercent = 0;
    m_nDamageReduceChance = m_nDamageReduceMin = m_nDamageReduceMax = 0;
    m_nDefenceRaiseChance = m_nDefenceRaiseMin = m_nDefenceRaiseMax = 0;
    m_nCriticalChance = m_nCriticalMin = m_nCriticalMax = 0;
    m_nArmorBreakChance = 0;

    const SC_SkillDefinition* pSkillDef = CDefinitionData::shared()->getSCSkillDefinitionByID(d.SkillDefinitionID);
    // An unknown skill, or one not meant for this mode, is skipped, and the role fights on without
    // it.
    if (pSkillDef && admitsMode(pSkillDef->Suitable, nMode)) {
        addSkill(GameSkillAttr::createFromDefineData(d.SkillDefinitionID, d.SkillLevel, 0));
    }

    showHPUI(true);
    if (m_pPropertyTex) {
        m_pPropertyTex->setVisible(true);
        m_pPropertyTex->setTexture(getRolePropertyTexture(d.Porperty));
    }

    loadAnimRes();
    if (m_pSkeleton && m_pEntityNode) {
        // The label is made once and reused by later calls, unlike the skeleton, which loadAnimRes
        // replaces every time.
        if (!m_pDamageLabel) {
            m_pDamageLabel = CBattleResource::createLabel("", "number_red.fnt");
            if (m_pDamageLabel) {
                m_pDamageLabel->retain();
                m_pEntityNode->addChild(m_pDamageLabel, kDamageLabelZOrder);
                m_pDamageLabel->setScale(kDamageLabelScale);
                m_pDamageLabel->setPosition(ccp((float)m_nDamageTextOffsetX, (float)m_nDamageTextOffsetY));
            }
        }
        if (m_pDamageLabel) m_pDamageLabel->setString("");
    }

    changeState(GRS_New);
    refreshHPBar();
    // Both hit-point counts start equal. Without this isDied would still answer from the previous
    // battle.
    m_nSimHP = d.HP;
    changeState(GRS_Idle);
    setAnim(GRAT_Idle, true);
    return 1;
}

// Takes ownership: the skill is either stored or deleted before the return, so the caller must not
// use the pointer afterwards.
void GameRole::addSkill(GameSkillAttr* pSkill)
{
    if (!pSkill) return;
    pSkill->setOwner(this);
    const int value = pSkill->getReleaseValue();
    const int data1 = pSkill->getEffectData1();
    const int data2 = pSkill->getEffectData2();
    // Passive skills become values of the role and are not kept.
    bool bKeep = false;
    switch (pSkill->getSkillID()) {
    case 56:
        m_nBewitchChance = value;
        // This skill can do both: its chance is set in every mode, and in the fight the object is
        // kept as well.
        bKeep = m_nMode == GRM_Fight;
        break;
    case 57:
        m_nImprisonChance = value;
        break;
    case 59:
        // In zombie defence these also become the board's pearl damage reduction.
        m_nDamageReduceChance = value;
        m_nDamageReduceMin = data1;
        m_nDamageReduceMax = data2;
        break;
    case 60:
        m_nDodgePercent = value;
        break;
    case 63:
        m_nCriticalChance = value;
        m_nCriticalMin = data1;
        m_nCriticalMax = data2;
        break;
    case 64:
        m_nArmorBreakChance = value;
        break;
    case 65:
        // In zombie defence the board's pearl revival; only the fight keeps the skill.
        bKeep = m_nMode == GRM_Fight;
        break;
    case 66:
        m_nTeamDelayChance = value;
        break;
    case 68:
        m_nDefenceRaiseChance = value;
        m_nDefenceRaiseMin = data1;
        m_nDefenceRaiseMax = data2;
        break;
    case 71:
        m_nFreezeChance = value;
        m_nFreezeExtraPercent = data1;
        break;
    default:
        // Skills without a case above have their cold time switched off; a kept 56 or 65 is left
        // with its own setting.
        pSkill->setUseColdTime(false);
        bKeep = true;
        break;
    }
    if (bKeep) {
        m_vecSkills.push_back(pSkill);
    } else {
        delete pSkill;
    }
}

void GameRole::removeAllSkills()
{
    for (GameSkillAttr* pSkill : m_vecSkills) delete pSkill;
    m_vecSkills.clear();
}

void GameRole::loadAnimRes()
{
    // The old figure goes before the new one is attempted, so a role with no animation name, or
    // whose skeleton cannot be made, ends up without a figure.
    if (m_pSkeleton) {
        m_pSkeleton->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(m_pSkeleton);
    }
    if (!m_pEntityNode || m_roleData.HeroAnimation.empty()) return;
    m_pSkeleton = CBattleResource::createSkeleton(m_roleData.HeroAnimation, m_fSkeletonScale);
    if (!m_pSkeleton) return;
    m_pSkeleton->retain();
    m_pEntityNode->addChild(m_pSkeleton, 0);
    m_pSkeleton->setOpacity(255);
    m_pSkeleton->setPositionX(kFigureX);
    // Measured once per skeleton and stored, so repeated fits start from the same height and do
    // not shrink the figure further.
    m_fFigureTop = CBattleResource::figureTop(m_pSkeleton);
    fitFigure();
}

void GameRole::setFigureHeight(float fHeight)
{
    m_fFigureHeight = fHeight;
    fitFigure();
}

void GameRole::fitFigure()
{
    // Shrinks but does not enlarge: a top of 300 with a limit of 240 gives 0.8, a top of 200 gives
    // 1. A limit of 0 means no limit.
    m_fFigureScale = m_fFigureHeight > 0 && m_fFigureTop > m_fFigureHeight ? m_fFigureHeight / m_fFigureTop : 1.0f;
    if (!m_pSkeleton) return;
    m_pSkeleton->setScaleY(m_fFigureScale);
    // A negative x scale mirrors the figure when the wanted direction is not the one it was drawn
    // in.
    m_pSkeleton->setScaleX(m_nFaceDir != m_roleData.AnimationDirection ? -m_fFigureScale : m_fFigureScale);
}

void GameRole::setInitPos(int x, int y)
{
    // The first call wins, so later layout calls cannot move the place that resetPos returns to.
    if (m_bInitPosSet) return;
    m_bInitPosSet = true;
    m_nInitPosX = x;
    m_nInitPosY = y;
}

void GameRole::resetPos()
{
    if (m_pEntityNode) m_pEntityNode->setPosition(ccp((float)m_nInitPosX, (float)m_nInitPosY));
    m_nPosX = m_nInitPosX;
    m_nPosY = m_nInitPosY;
}

void GameRole::setFaceDir(int nDir)
{
    m_nFaceDir = nDir;
    // The direction shows only in the sign of the x scale, so the scale has to be set again.
    fitFigure();
}

void GameRole::setDamageTextOffset(int x, int y)
{
    m_nDamageTextOffsetX = x;
    m_nDamageTextOffsetY = y;
    if (m_pDamageLabel) m_pDamageLabel->setPosition(ccp((float)x, (float)y));
}

void GameRole::setValid(int nValid)
{
    // update returns at once for a role that is not valid, so its timed states stand still until
    // it is valid again.
    m_nValid = nValid;
    if (nValid) {
        if (m_pSkeleton) m_pSkeleton->setVisible(true);
        if (m_pHPTexRoot) m_pHPTexRoot->setVisible(true);
        if (m_pPropertyTex) m_pPropertyTex->setVisible(true);
    } else {
        if (m_pHPTexRoot) m_pHPTexRoot->setVisible(false);
        if (m_pPropertyTex) m_pPropertyTex->setVisible(false);
    }
}

void GameRole::showHPUI(bool bShow)
{
    if (m_pHPTexRoot) m_pHPTexRoot->setVisible(bShow);
}

void GameRole::setAnim(GameRoleAnimType eType, bool bLoop)
{
    if (!m_pSkeleton) return;
    const char* szName = nullptr;
    switch (eType) {
    case GRAT_Idle:
    case GRAT_Attack:
    case GRAT_Die:
    case GRAT_Win:
        szName = s_animNames[eType == GRAT_Idle ? 0 : eType == GRAT_Attack ? 1 : eType == GRAT_Die ? 2 : 3];
        break;
    // Other types are ignored and leave the running animation alone.
    default:
        return;
    }
    m_pSkeleton->setAnimation(0, szName, bLoop);
}

void GameRole::clear()
{
    // These three are borrowed, not retained, so they are dropped without a release. This happens
    // before the child nodes are removed below, so that no pointer is left to a widget freed
    // there.
    m_pHPTex = nullptr;
    m_pHPTexRoot = nullptr;
    m_pPropertyTex = nullptr;
    removeAllEffectAnim();
    for (CCNode*& pNode : m_pEffectAnim) {
        if (pNode) pNode->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(pNode);
    }
    if (m_pSkeleton) {
        m_pSkeleton->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(m_pSkeleton);
    }
    if (m_pDamageLabel) {
        m_pDamageLabel->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(m_pDamageLabel);
    }
    if (m_pEntityNode) m_pEntityNode->removeAllChildrenWithCleanup(true);
    m_roleData = GameRoleData();
    clearAttackInfo();
}

void GameRole::setEffectAnim(int nIndex, CCNode* pNode)
{
    // Retaining before releasing matters when the same node is set again: the other order could
    // free it in between. nIndex must be a valid index of m_pEffectAnim.
    CC_SAFE_RETAIN(pNode);
    CC_SAFE_RELEASE(m_pEffectAnim[nIndex]);
    m_pEffectAnim[nIndex] = pNode;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool GameRole::isDied() { return m_nSimHP <= 0; }
// This and isDiedState go by the state, so both can still be false after isDied has turned true.
bool GameRole::isDying() { return m_nState == GRS_Dying; }
bool GameRole::isDiedState() { return m_nState == GRS_Dying || m_nState == GRS_Dead; }
bool GameRole::isValid() { return m_nValid != 0; }
int GameRole::getHP() { return m_roleData.HP; }
int GameRole::getMaxHP() { return m_roleData.MaxHP; }
int GameRole::getRecoverVal() { return m_roleData.RestoreHP; }

int GameRole::getHPPercent()
{
    // Avoids a division by zero. Below, the integer division rounds down: 1 point of 300 gives 0
    // percent although the role lives.
    if (m_roleData.MaxHP <= 0) return 100;
    return 100 * m_roleData.HP / m_roleData.MaxHP;
}

// ---------------------------------------------------------------------------------------------
// Damage

void GameRole::makeDamageInfo(stDamageInfo* pInfo, int nValue, bool bZombieTarget)
{
    if (!pInfo) return;
    pInfo->nValue = nValue;
    pInfo->nColor = m_roleData.Porperty;
    pInfo->nArmorBreak = m_nArmorBreak;
    pInfo->nArmorBreakChance = m_nArmorBreakChance;
    pInfo->fMultiplier = m_fDamageFactor;
    pInfo->nDecapitateChance = m_nDecapitateChance;
    pInfo->nImprisonChance = m_nImprisonChance;
    pInfo->nFreezeChance = m_nFreezeChance;
    pInfo->nFreezeExtraPercent = m_nFreezeExtraPercent;
    // Delay and bewitching work on zombies alone; a zero chance switches them off for role
    // targets.
    pInfo->nTeamDelayChance = bZombieTarget ? m_nTeamDelayChance : 0;
    pInfo->nBewitchChance = bZombieTarget ? m_nBewitchChance : 0;
    if (CBattleRandom::roll(m_nCriticalChance)) {
        // A draw of 180 gives a factor of 1.8; with a damage factor of 1.5 the multiplier becomes
        // 2.7. It is rolled while the record is filled, so all targets of one record share the
        // result.
        pInfo->fMultiplier = CBattleRandom::range(m_nCriticalMin, m_nCriticalMax) / 100.0f * m_fDamageFactor;
    }
}

int GameRole::calRealDamageToRole(GameRole* pTarget, int nValue, int* pFlags)
{
    if (!pTarget) return 0;
    // The record is new for each call, so critical hit and armour break are rolled afresh for
    // every target hit this way.
    stDamageInfo info;
    makeDamageInfo(&info, nValue, false);
    return pTarget->calRealDamage(&info, pFlags);
}

// Returns the change in hit points, zero or negative, and applies nothing itself. Flags are added
// to the caller's word without clearing it, so it should start at 0.
int GameRole::calRealDamage(stDamageInfo* pInfo, int* pFlags)
{
    if (!pInfo) return 0;
    int nLocalFlags = 0;
    if (!pFlags) {
        CCLog("GameRole::calRealDamage: no flags word given, the flags of this hit are dropped");
        pFlags = &nLocalFlags;
    }
    // Both ways to miss return before the armour-break roll, so a missed target cannot mark a
    // shared record as broken.
    if (m_nHide) {
        *pFlags |= DF_Miss;
        return 0;
    }
    if (CBattleRandom::roll(m_nDodgePercent)) {
        *pFlags |= DF_Miss;
        return 0;
    }
    // Takes all the shown hit points, past colour, defence and damage reduction, and sets no flag.
    if (CBattleRandom::roll(pInfo->nDecapitateChance)) return -m_roleData.HP;

    float damage = (float)pInfo->nValue * pInfo->fMultiplier;
    // The flag follows the multiplier and not the roll, so a damage factor above 1 also shows as
    // critical.
    if (pInfo->fMultiplier > 1.0f) *pFlags |= DF_Critical;

    // The colour factor applies before defence is taken off: 100 damage against a defence of 30
    // gives 170 when doubled and 20 when halved.
    switch (calColorRelation(pInfo->nColor, m_roleData.Porperty)) {
    case 2:
        damage *= 0.5f;
        *pFlags |= DF_ElementRestrained;
        break;
    case 1:
        damage *= 2.0f;
        *pFlags |= DF_ElementRestrain;
        break;
    default:
        break;
    }

    if (CBattleRandom::roll(pInfo->nFreezeChance)) {
        *pFlags |= DF_Freeze;
        // The extra is a share of the target's maximum: 5 percent of 2000 adds 100. Coming after
        // the colour factor, it is neither doubled nor halved.
        damage += (int)((float)(m_roleData.MaxHP * pInfo->nFreezeExtraPercent) / 100.0f);
    }

    const float fDefensePower = m_roleData.DefensePower;
    float defence = fDefensePower;
    if (CBattleRandom::roll(m_nDefenceRaiseChance)) {
        const int r = CBattleRandom::range(m_nDefenceRaiseMin, m_nDefenceRaiseMax);
        // Both raises count from the base power and add up: 200 with a draw of 30 and a lasting 50
        // percent gives 200 + 60 + 100 = 360.
        defence += r / 100.0f * fDefensePower;
        *pFlags |= DF_DefenceRaise;
    }
    if (m_nDefenceUpPercent > 0) defence += (int)(m_nDefenceUpPercent * fDefensePower / 100);

    if (m_nPropertyDefanceColor > 0 && m_nPropertyDefancePercent > 0 && m_nPropertyDefanceColor == pInfo->nColor) {
        // Cuts hits of the one protected colour, again before defence.
        damage = damage * (100 - m_nPropertyDefancePercent) / 100;
    }

    // A broken armour stays broken for the record's later targets, without a new roll.
    if (pInfo->nArmorBreakChance > 0 && pInfo->nArmorBreak == 0 && CBattleRandom::roll(pInfo->nArmorBreakChance)) {
        pInfo->nArmorBreak = 1;
    }
    if (pInfo->nArmorBreak) {
        *pFlags |= DF_ArmorBreak;
    } else {
        damage -= defence;
    }

    if (CBattleRandom::roll(pInfo->nImprisonChance)) *pFlags |= DF_Imprison;

    // The result is negated at the end, so a defence larger than the damage would otherwise heal
    // the target.
    damage = std::max(damage, 0.0f);

    if (CBattleRandom::roll(m_nDamageReduceChance)) {
        const int r = CBattleRandom::range(m_nDamageReduceMin, m_nDamageReduceMax);
        // This cut applies to what defence left over: 170 with a draw of 20 becomes 136.
        damage = damage * (100 - r) / 100;
        *pFlags |= DF_DamageReduce;
    }
    // A doubled hit of the largest values would not fit an int.
    if (damage >= 2147483648.0f) return -2147483647;
    // The fraction is dropped, so damage below 1 takes nothing.
    return -(int)damage;
}

// ---------------------------------------------------------------------------------------------
// Hit points

void GameRole::addSimHP(int delta)
{
    // Changes the decided count alone: no number pops, the bar stays and no death starts.
    m_nSimHP = clampHP(m_nSimHP, delta, m_roleData.MaxHP);
}

void GameRole::addHP(int delta, int kind, int flags)
{
    GameRoleData& d = m_roleData;
    // No damage to the dead.
    if (delta < 0 && d.HP < 1) return;
    d.HP = clampHP(d.HP, delta, d.MaxHP);

    char szText[16];
    // The text shows the change as given, not as clamped: a hit of -100 on a role with 30 points
    // pops -100 and leaves 0.
    snprintf(szText, sizeof(szText), "%d", delta);
    // The sign of kind, not of delta, picks the look; a kind of 0 changes the hit points without a
    // number.
    if (kind < 0) {
        const char* szFont = (flags & DF_ElementRestrain)     ? "number_double.fnt"
                             : (flags & DF_ElementRestrained) ? "number_half.fnt"
                                                              : "number_standard.fnt";
        GamePopFontManager::createPopNum_ver1(m_pEntityNode, szFont, szText, m_nSide == 1 ? 57 : 67, 46, flags, 0.8f,
                                              0.8f);
    } else if (kind > 0) {
        GamePopFontManager::createPopNum_ver1(m_pEntityNode, "number_green.fnt", szText, 67, 46, flags, 0.8f, 0.8f);
    }

    // A dying or dead role is not killed again: a zero change would restart its death and
    // report it to the battle a second time.
    if (d.HP < 1 && !isDiedState()) die();
    refreshHPBar();
}

void GameRole::addHPByPercent(int percent)
{
    const int amount = (int)(m_roleData.MaxHP * percent / 100.0f);
    // Both counts are raised here so that they stay in step.
    addSimHP(amount);
    addHP(amount, 1, 0);
}

void GameRole::kill()
{
    // Set first, so isDied is already true when addHP leads to die. If the shown points are 0
    // already, the change of 0 still passes addHP's test for the dead and can start the death.
    m_nSimHP = 0;
    addHP(-m_roleData.HP, -1, 0);
}

void GameRole::die()
{
    changeState(GRS_Dying);
    showHPUI(false);
    if (m_pSkeleton) {
        // A figure slowed down or stopped would otherwise play its death at that speed.
        m_pSkeleton->timeScale = 1.0f;
        setAnim(GRAT_Die, false);
        // The fade lasts 2.0 s but the dying state 0.8 s, so the role counts as dead while its
        // figure is still fading.
        m_pSkeleton->runAction(CCFadeOut::create(kDeathFadeTime));
    }
    if (m_pPropertyTex) m_pPropertyTex->setVisible(false);
    removeAllEffectAnim();
}

void GameRole::relife(int percent)
{
    GameRoleData& d = m_roleData;
    // Written directly instead of through addHP, so no number pops: 35 percent of 5000 gives 1750.
    d.HP = (int)(d.MaxHP * percent / 100.0f);
    CAudioManager::shared()->playSoundEffect(SEI_Relive, false);
    if (m_pPropertyTex) m_pPropertyTex->setVisible(true);
    showHPUI(true);
    refreshHPBar();
    m_nSimHP = d.HP;
    resetPos();
    // Leaving the dying or dead state is part of the revival; otherwise isDiedState would stay
    // true and addHP could not start a new death.
    if (m_nState != GRS_Idle) {
        changeState(GRS_Idle);
        setAnim(GRAT_Idle, true);
    }
    if (m_pSkeleton) {
        // Undoes the death fade.
        m_pSkeleton->stopAllActions();
        m_pSkeleton->setOpacity(255);
    }
    playEffect("fuhuo", ccp(kFigureX, 0));
}

int GameRole::onUnderAttack(GameRole* pAttacker, int nBulletID)
{
    // Stored before the null test, so a hit without an attacker also clears the former one.
    m_pLastAttacker = pAttacker;
    if (!pAttacker) return 0;
    // A role whose death is already decided does not flinch, even while its bar still shows
    // points. The idle animation is queued behind the hit so that the figure returns to its loop.
    if (m_pSkeleton && !isDied()) {
        m_pSkeleton->setAnimation(0, s_animNames[4], false);
        m_pSkeleton->addAnimation(0, s_animNames[0], true);
    }
    if (const SC_BulletDefinition* pBullet = CDefinitionData::shared()->getSCBulletDefinition(nBulletID)) {
        playEffect(pBullet->BulletHitTargetAnimation, 6);
        CAudioManager::shared()->playSoundEffect(pBullet->BulletHitTargetSound.c_str(), false);
    }
    castSkillUnderAttack();
    return 1;
}

void GameRole::refreshHPBar()
{
    if (!m_pHPTex) return;
    // A role without hit points counts as whole, as getHPPercent does.
    const float fProgress = m_roleData.MaxHP > 0 ? (float)m_roleData.HP / m_roleData.MaxHP : 1.0f;
    m_pHPTex->setProgress(fProgress);
}

// ---------------------------------------------------------------------------------------------
// States and frames

void GameRole::onExitState(int) {}

void GameRole::onEnterState(int nState)
{
    // Every state starts its own clock at zero; time beyond the end of the previous state is not
    // carried over.
    m_fStateTime = 0;
    switch (nState) {
    case GRS_Shooting:
        if (m_bMelee) {
            // The flag serves one shot: it suppresses the attack animation once and is used up,
            // while the state keeps its normal timing.
            m_bMelee = false;
        } else if (m_pSkeleton) {
            m_pSkeleton->setAnimation(0, s_animNames[1], false);
            m_pSkeleton->addAnimation(0, s_animNames[0], true);
        }
        break;
    case GRS_Dead:
        // Runs when the dying time is over, not at the moment the hit points reach zero.
        onDied();
        break;
    case GRS_CastSkill:
        if (m_pSkeleton) {
            m_pSkeleton->setAnimation(0, s_animNames[1], false);
            m_pSkeleton->addAnimation(0, s_animNames[0], true);
        }
        playCastSkillAnim();
        break;
    case GRS_Throwing:
        flyRoadblock();
        break;
    case GRS_ThrowDone:
        // This state takes no time: the roadblock lands and the role moves on to idle within the
        // same call.
        landRoadblock();
        changeState(GRS_Idle);
        setAnim(GRAT_Idle, true);
        break;
    default:
        break;
    }
}

void GameRole::update(float dt)
{
    if (!m_nValid) return;
    struct Timed
    {
        int nState;
        float fDuration;
        int nNext;
    };
    // Each row gives a state, its length and its successor, so a cast runs through throwing to the
    // landing. States without a row last until something else changes them. The table is built per
    // call because the shot delay belongs to the role.
    const Timed timed[] = {
        {GRS_Shooting, m_fShootDelay, GRS_ShotRecovery}, {GRS_ShotRecovery, kShotRecoveryTime, GRS_Idle},
        {GRS_Dying, kDyingTime, GRS_Dead},               {GRS_PerishDash, kPerishDashTime, GRS_AfterDash},
        {GRS_CastSkill, m_fShootDelay, GRS_Throwing},    {GRS_Throwing, kThrowingTime, GRS_ThrowDone},
    };
    for (const Timed& t : timed) {
        if (t.nState != m_nState) continue;
        m_fStateTime += dt;
        if (m_fStateTime >= t.fDuration) changeState(t.nNext);
        // Stops at the first match. Going on would let the row of the new state match as well and
        // count the same dt twice.
        break;
    }
    refreshDamageLabel(dt);
    if (m_nMode == GRM_PlantZombie) {
        for (GameSkillAttr* pSkill : m_vecSkills) pSkill->update(dt);
    }
}

void GameRole::refreshDamageLabel(float dt)
{
    if (!m_pDamageLabel) return;
    const float fSingle = m_roleData.SingleAttackValue;
    const float fArea = m_roleData.AreaAttackValue;
    if (fSingle <= 0 && fArea <= 0) {
        m_pDamageLabel->setString("");
        return;
    }
    // The single value loses its fraction before the sum and the total loses it after: 120.7 and
    // 30.5 show as 150.
    float fTarget = fSingle > 0 ? (float)(int)fSingle : 0.0f;
    if (fArea > 0) fTarget += fArea;
    const int nTarget = (int)fTarget;
    // The number climbs by a share of the total: for 1000 and a dt of 0.025 it gains 25 a frame,
    // about a second in all. The minimum of 1 keeps small totals moving, where the product would
    // round to 0.
    const int nStep = std::max(1, (int)(nTarget * dt));
    // The climb stops at the total, and a total that falls below the shown number takes effect at
    // once.
    m_nShownDamage = std::min(nTarget, m_nShownDamage + nStep);
    char szText[16];
    snprintf(szText, sizeof(szText), "%d", m_nShownDamage);
    m_pDamageLabel->setString(szText);
}

void GameRole::playCastSkillAnim()
{
    // The array holds plain nodes, so this cast requires that kEffectAnimSkillCast is given
    // nothing but a spine skeleton.
    spine::SkeletonAnimation* pCast = static_cast<spine::SkeletonAnimation*>(m_pEffectAnim[kEffectAnimSkillCast]);
    if (pCast) {
        pCast->setAnimation(0, "play", false);
        return;
    }
    if (!m_pEntityNode) return;
    pCast = CBattleResource::createSkeleton("jinengshifang", 1.0f);
    if (!pCast) return;
    m_pEntityNode->addChild(pCast);
    pCast->setPosition(ccp(kFigureX, 0));
    pCast->setAnimation(0, "play", false);
    // Stored with a hold of its own, so later casts replay this skeleton instead of building
    // another.
    setEffectAnim(kEffectAnimSkillCast, pCast);
}
