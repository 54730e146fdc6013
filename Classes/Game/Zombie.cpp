/*
 * Runs one monster on the pearl board, from its making out of a definition through walking,
 * attacking, casting and dying until it is parked for reuse. update advances a state machine: each
 * state gathers time in m_fStateTime, which onEnterState sets back to 0, and then hands over to
 * the next. Walking and attacking spend m_nActionsLeft, which dealWithAction refills, and a zombie
 * without actions stands idle. Skills can take over at fixed release points. Damage and healing
 * meet in addHP, which alone leads to die, while m_nSimHP is a second count that the callers of
 * addHP keep in step.
 */
#include "Game/Zombie.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "Audio/AudioDefine.h"
#include "Audio/AudioManager.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/BattleRandom.h"
#include "Game/BattleResource.h"
#include "Game/GamePopFontManager.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/TNMathMethod.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/time/KVTime.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;
using KelvoUI::CUIInterface;
using KelvoUI::CUINode;

namespace {

const int kCellSize = PZLevelConfig::CellSize;
const int kButtonZOrder = 5;
const int kBloodZOrder = 8;
const int kHealZOrder = 4;
// Off the board, where a dead zombie waits for reuse.
const float kParkX = 2048.0f;
// A press shorter than this is a tap; a longer one shows the zombie's card.
const float kHoldMs = 200.0f;
const float kBloodFlashTime = 1.0f;
const char* const kButtonLayout = "GameZombieBtn.uii";
const char* const kBloodLayout = "GameZombieBlood.uii";

// Callers compute in 64 bits and narrow here, so sums and percentages of large stats end at the
// limit instead of wrapping.
int clampInt(long long v, int lo, int hi) { return (int)std::max<long long>(lo, std::min<long long>(v, hi)); }

// For skeletons this class has retained. That reference keeps the node alive through
// removeFromParent, and release then gives it up. The pointer is taken by reference and nulled, so
// a second call does nothing.
void dropNode(spine::SkeletonAnimation*& pNode)
{
    if (!pNode) return;
    pNode->removeFromParent();
    pNode->release();
    pNode = nullptr;
}

void dropPage(CUIInterface*& pPage)
{
    if (!pPage) return;
    pPage->removeFromParent();
    pPage->release();
    pPage = nullptr;
}

// A one-shot skeleton on the parent that removes itself when its animation has played.
void playOnce(CCNode* pParent, const char* szName, int nZOrder, const CCPoint& point)
{
    if (!pParent) return;
    spine::SkeletonAnimation* pAnim = CBattleResource::createSkeleton(szName, 1.0f);
    if (!pAnim) return;
    pParent->addChild(pAnim, nZOrder);
    pAnim->setPosition(point);
    spine::spTrackEntry* pEntry = pAnim->setAnimation(0, "play", false);
    // The node is not retained here, so nothing needs to track it. Without a track entry the delay
    // is 0 and the node goes almost at once.
    pAnim->runAction(CCSequence::create(CCDelayTime::create(pEntry ? pEntry->endTime : 0.0f),
                                        CCRemoveSelf::create(true), NULL));
}

}  // namespace

// The entity node is made once and kept for the zombie's whole life; init only replaces what hangs
// under it. The button and the gunsight are also made once, here, and hang on the board node.
// Without a board node the zombie still works as data but has neither.
CZombie::CZombie(CGameState_PlantZombie_Ver2* pState, KelvoUI::CUINode* pBoardNode, int nID)
    : m_nID(nID), m_fX(0), m_fY(0), m_nGridX(0), m_nGridLine(0), m_nLineID(0), m_bReachedBoard(false),
      m_nCurrentCell(-1), m_bSummon(false), m_nMonsterID(0), m_nMaxHP(0), m_nHP(0), m_nAttack(0), m_fSpeed(0),
      m_nElement(0), m_nDefence(0), m_nAnimationDirection(0), m_nLevel(0), m_nStar(0), m_nSkillID(0),
      m_fAttackPreTime(0.4f), m_fAttackRecoverTime(1.0f), m_fSkillReleaseTime(0.4f), m_fCastRecoverTime(1.0f),
      m_pAttackCell(nullptr), m_pTargetZombie(nullptr), m_pBombTarget(nullptr), m_bUnused(false),
      m_bBewitched(false), m_fFrozenValue(0), m_nFrozenDamagePercent(0), m_fTeamDelayValue(0),
      m_fImprisonValue(0), m_nShadowRounds(0), m_nSkillData1(0), m_nSkillData2(0), m_nCastSkillID(0),
      m_nActionsLeft(0), m_nActionsPerRound(1), m_bDoubleSpeed(false), m_nFreeSteps(0), m_nRoundsToRefill(1),
      m_nRefillInterval(1), m_fTouchHold(0), m_touchStart(), m_nLastGridX(-1), m_nDisplayOffsetX(0),
      m_nDisplayOffsetY(0), m_nSimHP(0), m_pBoardNode(pBoardNode), m_pBoard(nullptr), m_pState(pState),
      m_pBodyAnim(nullptr), m_pBewitchAnim(nullptr), m_pImprisonAnim(nullptr), m_pShadowAnim(nullptr),
      m_pGunsightAnim(nullptr), m_pHPBar(nullptr), m_pButton(nullptr), m_pBloodTex(nullptr), m_pBloodBack(nullptr)
{
    setEffectPoint(0, (int)PZLevelConfig::HalfPearlHeight);
    setGameState(pState);
    m_pEntityNode = CCNode::create();
    m_pEntityNode->retain();
    if (m_pBoardNode) m_pBoardNode->addChild(m_pEntityNode, m_nBodyLayerOrder);
    if (m_pState) m_pBoard = m_pState->getPearlPanel();
    initClickBtn();
}

CZombie::~CZombie()
{
    deleteSkills();
    clearFigure();
    // The gunsight is a child of the button, so it is dropped before the button's page goes.
    dropNode(m_pGunsightAnim);
    // The button calls back into this zombie and must not outlive it on the board.
    dropPage(m_pButton);
    m_pEntityNode->removeFromParent();
    m_pEntityNode->release();
    m_pEntityNode = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Making and reusing

void CZombie::initClickBtn()
{
    if (!m_pBoardNode) return;
    CUIInterface* pButton = CUIInterface::createUIInterface(kButtonLayout, true);
    if (!pButton) {
        CCLog("CZombie::initClickBtn: no layout %s, the zombie has no button", kButtonLayout);
        return;
    }
    m_pButton = pButton;
    m_pButton->retain();
    m_pButton->setUIExclusiveLevel(m_pBoardNode->getUIExclusiveLevel());
    m_pBoardNode->addChild(m_pButton, kButtonZOrder);
    m_pButton->setAnchorPoint(ccp(0, 0));
    KelvoUI::CUINode_SpriteButton* pBtn =
        dynamic_cast<KelvoUI::CUINode_SpriteButton*>(m_pButton->getUINodeByName("Button_Zombie"));
    // Without the inner button there are no touch events and no gunsight. The code that uses
    // m_pGunsightAnim therefore checks it for null.
    if (!pBtn) return;
    pBtn->setEvent(this, KelvoUI::E_SpriteButtonEvent_Selected, callfunc_selector(CZombie::onBtn_Touch));
    pBtn->setEvent(this, KelvoUI::E_SpriteButtonEvent_Unselected, callfunc_selector(CZombie::onBtn_UnTouch));
    m_pGunsightAnim = CBattleResource::createSkeleton("aim", 1.0f);
    if (!m_pGunsightAnim) return;
    m_pGunsightAnim->retain();
    pBtn->addChild(m_pGunsightAnim);
    const CCSize size = pBtn->getContentSize();
    m_pGunsightAnim->setPosition(ccp(size.width / 2, size.height / 2));
    m_pGunsightAnim->setVisible(false);
}

// The bar hangs under the entity node and is made anew on each init, because clearFigure removes
// it. m_pBloodBack and m_pBloodTex are not retained: they are parts of m_pHPBar and valid only as
// long as it is.
void CZombie::initBlood()
{
    if (!m_pEntityNode) return;
    CUIInterface* pBar = CUIInterface::createUIInterface(kBloodLayout, true);
    if (!pBar) {
        CCLog("CZombie::initBlood: no layout %s, the zombie has no HP bar", kBloodLayout);
        return;
    }
    m_pHPBar = pBar;
    m_pHPBar->retain();
    m_pEntityNode->addChild(m_pHPBar, kBloodZOrder);
    m_pHPBar->setPosition(ccp(-PZLevelConfig::HalfPearlWidth, (float)kCellSize));
    m_pHPBar->setAnchorPoint(ccp(0, 0));
    m_pBloodBack = m_pHPBar->getUINodeByName("Tex_BloodBk");
    if (m_pBloodBack) m_pBloodBack->setVisible(false);
    m_pBloodTex = dynamic_cast<KelvoUI::CUINode_Texture*>(m_pHPBar->getUINodeByName("Tex_Blood"));
    if (m_pBloodTex) m_pBloodTex->setProgressType(KelvoUI::E_ProgressBar_Horizontal);
}

// Has to run before initBlood and loadLook, since it takes away whatever they added. The pointers
// into the HP bar are cleared along with the bar itself. The smog of skill 125 hangs on the board
// node, so clearing the entity's children would miss it and it needs its own drop. The last line
// removes leftovers that no member tracks, such as one-shot effects.
void CZombie::clearFigure()
{
    dropNode(m_pBodyAnim);
    dropNode(m_pBewitchAnim);
    dropNode(m_pImprisonAnim);
    dropNode(m_pShadowAnim);
    m_pBloodTex = nullptr;
    m_pBloodBack = nullptr;
    dropPage(m_pHPBar);
    if (m_pEntityNode) m_pEntityNode->removeAllChildrenWithCleanup(true);
}

void CZombie::deleteSkills()
{
    for (GameSkillAttr* pSkill : m_vecSkills) delete pSkill;
    m_vecSkills.clear();
}

// Expects clearFigure to have run, because m_pBodyAnim is overwritten without being released.
void CZombie::loadLook(const std::string& animation, int nDirection)
{
    if (m_pBoardNode && m_pEntityNode && !animation.empty()) {
        m_pBodyAnim = CBattleResource::createSkeleton(animation, 1.0f);
        m_fFigureScale = 1.0f;
        if (m_pBodyAnim) {
            m_pBodyAnim->retain();
            m_pEntityNode->addChild(m_pBodyAnim, m_nBodyLayerOrder);
            // Taller art is scaled down, proportions kept, to stand within its lane under the HP
            // bar at the lane's top; the monster's own size ratio still scales the whole node.
            const float fTop = CBattleResource::figureTop(m_pBodyAnim);
            // Art twice as tall as a cell gets the scale 0.5, while smaller art stays at 1. The
            // scale is remembered because each later turn of the body sets the x scale again from
            // it.
            if (fTop > kCellSize) m_fFigureScale = kCellSize / fTop;
            m_pBodyAnim->setScale(m_fFigureScale);
            if (nDirection == 2) m_pBodyAnim->setScaleX(-m_fFigureScale);
        }
    }
}

// What a zombie carries from one walk to the next goes back to the start, with the look's timings.
void CZombie::resetWalk(const SC_MonsterDefinition* pLook)
{
    m_bBewitched = false;
    m_pAttackCell = nullptr;
    m_pTargetZombie = nullptr;
    m_pBombTarget = nullptr;
    m_fFrozenValue = m_fTeamDelayValue = m_fImprisonValue = 0;
    // The definition counts in thirtieths of a second: a BulletFlyingTime of 12 gives 0.4 seconds.
    m_fAttackPreTime = (float)pLook->BulletFlyingTime * (1.0f / 30.0f);
    m_fSkillReleaseTime = (float)pLook->SkillReleaseTime * (1.0f / 30.0f);
    m_bReachedBoard = false;
    m_nCastSkillID = 0;
    m_nCurrentCell = -1;
    m_bSummon = false;
}

// Prepares the zombie for a new monster and can be called again on a used one. An unknown id
// returns 0 before anything has changed. The figure is cleared before the new bar and body are
// added, and the display offsets are set before setPosition, which adds them. A tutorial zombie
// gets no skill object.
int CZombie::init(int nMonsterID, int nLevel, int, int x, int y, bool bTutorial)
{
    SC_MonsterDefinition* pDef = CDefinitionData::shared()->getSCMonsterDefinitionByID(nMonsterID);
    if (!pDef) {
        CCLog("CZombie::init: no monster definition %d", nMonsterID);
        return 0;
    }
    m_nActionsLeft = 1;
    m_nActionsPerRound = 1;
    m_bDoubleSpeed = false;
    m_nFreeSteps = 0;
    m_nRoundsToRefill = 1;
    m_nRefillInterval = 1;
    m_fTouchHold = 0;
    clearFigure();
    initBlood();
    deleteSkills();

    m_nMonsterID = pDef->MonsterDefinitionID;
    m_strIcon = pDef->MonsterIcon;
    m_strName = pDef->MonsterName;
    m_nElement = pDef->MonsterType;
    m_fSpeed = (float)pDef->MonsterSpeed;
    m_nAnimationDirection = pDef->AnimationDirection;
    m_nStar = pDef->MonsterStar;
    m_nSkillID = pDef->SkillDefinitionID;
    m_strAttackSound = pDef->AttackSound;
    // The level counts from 1, so a level 1 monster has exactly its base stats. For a base of 500
    // and a step of 20, level 6 gives 500 + 5 x 20 = 600.
    m_nMaxHP = m_nHP = CTNMathMethod::getHP(pDef->MonsterBaseHP, pDef->HPStep, nLevel, 1);
    m_nAttack = CTNMathMethod::getAttackPower(pDef->MonsterBaseAttack, pDef->AttackStep, nLevel, 1);
    m_nDefence = CTNMathMethod::getDefensePower(pDef->MonsterBaseDefense, pDef->DefenseStep, nLevel, 1);
    m_nLevel = nLevel;

    resetWalk(pDef);
    m_nShadowRounds = 0;

    loadLook(pDef->MonsterAnimation, m_nAnimationDirection);
    m_nDisplayOffsetX = 30;
    m_nDisplayOffsetY = pDef->UpwardOffset;
    setPosition((float)x, (float)y);
    // The ratio is in percent: 80 gives a scale of 0.8, and 10 or less gives 0.1, so the figure
    // cannot vanish or turn over.
    m_pEntityNode->setScale(pDef->ShrinkRatio > 10 ? pDef->ShrinkRatio / 100.0f : 0.1f);
    placeButton();
    m_nSimHP = m_nHP;

    if (!bTutorial) {
        GameSkillAttr* pSkill = GameSkillAttr::createFromDefineData(pDef->SkillDefinitionID, pDef->SkillLevel, 0);
        if (pSkill) {
            pSkill->setZombie(this);
            m_vecSkills.push_back(pSkill);
            CCLog("CZombie::init : skillattr->m_defineID = %d, m_ZLevelEntity = %d", pSkill->getSkillID(),
                  m_nBodyLayerOrder);
        }
    }
    stand();
    return 1;
}

// Mixes two definitions: hit points, attack, defence and star come from nMonsterID, while name,
// icon, art, speed, element and skill come from nLookID. Both must exist, otherwise 0 is returned
// and nothing has changed. It starts with no actions and stands where it appears until
// dealWithAction gives it one.
int CZombie::initSummonZombie(int nMonsterID, int nLevel, int, int nPercent, int nLookID, int x, int y)
{
    CDefinitionData* pData = CDefinitionData::shared();
    SC_MonsterDefinition* pBase = pData->getSCMonsterDefinitionByID(nMonsterID);
    SC_MonsterDefinition* pLook = pData->getSCMonsterDefinitionByID(nLookID);
    if (!pBase || !pLook) {
        CCLog("CZombie::initSummonZombie: no monster definition %d or %d", nMonsterID, nLookID);
        return 0;
    }
    m_nActionsLeft = 0;
    m_nActionsPerRound = 1;
    m_bDoubleSpeed = false;
    m_nFreeSteps = 0;
    m_nRoundsToRefill = 1;
    m_nRefillInterval = 1;
    m_fTouchHold = 0;
    clearFigure();
    initBlood();
    deleteSkills();

    // A base value of 150 at 30 percent gives 45. The product is formed in 64 bits before it is
    // divided and clamped.
    const auto scaled = [nPercent](int v) { return clampInt((long long)v * nPercent / 100, INT_MIN, INT_MAX); };
    m_nMaxHP = m_nHP = scaled(CTNMathMethod::getHP(pBase->MonsterBaseHP, pBase->HPStep, nLevel, 1));
    m_nAttack = scaled(CTNMathMethod::getAttackPower(pBase->MonsterBaseAttack, pBase->AttackStep, nLevel, 1));
    m_nDefence = scaled(CTNMathMethod::getDefensePower(pBase->MonsterBaseDefense, pBase->DefenseStep, nLevel, 1));
    m_nStar = pBase->MonsterStar;
    m_nLevel = nLevel;
    m_nMonsterID = pLook->MonsterDefinitionID;
    m_strIcon = pLook->MonsterIcon;
    m_strName = pLook->MonsterName;
    m_nElement = pLook->MonsterType;
    m_fSpeed = (float)pLook->MonsterSpeed;
    m_nAnimationDirection = pLook->AnimationDirection;
    m_nSkillID = pLook->SkillDefinitionID;
    m_strAttackSound = pLook->AttackSound;

    resetWalk(pLook);

    loadLook(pLook->MonsterAnimation, m_nAnimationDirection);
    m_nDisplayOffsetX = 30;
    m_nDisplayOffsetY = pLook->UpwardOffset;
    setPosition((float)x, (float)y);
    // Summoned zombies are drawn at four fifths of the usual size: a ratio of 80 gives 0.64.
    m_pEntityNode->setScale(pLook->ShrinkRatio > 10 ? pLook->ShrinkRatio / 100.0f * 0.8f : 0.08f);
    placeButton();
    m_nSimHP = m_nHP;

    GameSkillAttr* pSkill = GameSkillAttr::createFromDefineData(pLook->SkillDefinitionID, pLook->SkillLevel, 0);
    if (pSkill) {
        pSkill->setZombie(this);
        m_vecSkills.push_back(pSkill);
        CCLog("CZombie::init : skillattr->m_defineID = %d, m_ZLevelEntity = %d", pSkill->getSkillID(),
              m_nBodyLayerOrder);
    }
    stand();
    // The entity node was raised by the display offset, so the effect is shifted down by it within
    // that node.
    playOnce(m_pEntityNode, "jinengshifang", m_nBodyLayerOrder, ccp(0, (float)-m_nDisplayOffsetY));
    return 1;
}

// m_fX and m_fY are the position all rules use, and the display offsets only move the drawn node.
// The button is not moved here, so a caller that wants it to follow calls placeButton afterwards.
void CZombie::setPosition(float x, float y)
{
    if (!m_pEntityNode) return;
    m_fX = x;
    m_fY = y;
    m_pEntityNode->setPosition(ccp(x + m_nDisplayOffsetX, y + m_nDisplayOffsetY));
    m_nGridX = (int)x / kCellSize;
    m_nGridLine = 4 - (int)y / kCellSize;
    if (m_pBoardNode && m_pSceneNode) {
        // m_nPosX and m_nPosY are in the scene node's space, which can differ from the board's.
        // Without one of the two nodes the board position is used as it is.
        const CCPoint point = m_pSceneNode->convertToNodeSpace(m_pBoardNode->convertToWorldSpace(ccp(x, y)));
        m_nPosX = (int)point.x;
        m_nPosY = (int)point.y + 50;
    } else {
        m_nPosX = (int)x;
        m_nPosY = (int)y + 50;
    }
}

void CZombie::placeButton()
{
    if (!m_pButton) return;
    const float fHalfWidth = m_pButton->getContentSize().width / 2;
    // The button's anchor is its lower left corner, so half its width is taken off to centre it on
    // the drawn figure.
    m_pButton->setPosition(ccp(m_fX + m_nDisplayOffsetX - fHalfWidth, m_fY + m_nDisplayOffsetY));
}

// ---------------------------------------------------------------------------------------------
// The frame

void CZombie::setBodyAnimation(const char* szName, bool bLoop)
{
    if (m_pBodyAnim) m_pBodyAnim->setAnimation(0, szName, bLoop);
}

void CZombie::stand()
{
    changeState(EZS_Idle);
    setBodyAnimation("idle", true);
}

void CZombie::update(float dt)
{
    if (m_bUnused || m_fImprisonValue > 0) return;
    float t = dt;
    if (m_fFrozenValue > 0) t *= 0.5f;
    if (m_fTeamDelayValue > 0) t *= 0.5f;

    if (m_fTouchHold > 0) {
        m_fTouchHold -= 1000.0f * t;
        // This sits inside the check for a running hold, so a press opens the card only once, in
        // the frame where the hold runs out. Releasing the button sets the hold to 0 and so
        // prevents it.
        if (m_fTouchHold <= 0 && m_pState) m_pState->showPopInfoOfZombie(true, this);
    }

    switch (m_nState) {
    case EZS_Walk:
        doWalk(t);
        break;
    case EZS_PreAttack:
        doPreAttack(t);
        break;
    case EZS_AttackRecover: {
        m_fStateTime += t;
        if (m_bBewitched) {
            if (m_fStateTime >= m_fAttackRecoverTime) walk();
        } else if (!m_pAttackCell) {
            walk();
        } else if (m_fStateTime >= m_fAttackRecoverTime) {
            // The cell is looked at afresh because it may have changed during the recovery. A
            // block, a resting pearl that is not being dragged or a pearl that is blowing up is
            // attacked again, which costs another action; otherwise the zombie walks on.
            PZPearl* pPearl = m_pAttackCell->getPearl();
            if (m_pAttackCell->hasBlock()) attack(m_pAttackCell);
            else if (pPearl && ((!pPearl->isOnDrag() && pPearl->getState() == 0) || pPearl->isBlowUp())) attack(m_pAttackCell);
            else walk();
        }
        break;
    }
    case EZS_Cast:
        m_fStateTime += t;
        if (m_fStateTime >= m_fSkillReleaseTime) {
            doCastSkill(m_nCastSkillID);
            // The skill may already have moved the zombie to another state, as the jump of skill
            // 107 does, and going to recovery would then cancel that.
            if (m_nState == EZS_Cast) changeState(EZS_CastRecover);
        }
        break;
    case EZS_CastRecover:
        m_fStateTime += t;
        if (m_fStateTime >= m_fCastRecoverTime) walk();
        break;
    case EZS_Dying:
        m_fStateTime += t;
        if (m_fStateTime > 1.0f) changeState(EZS_Dead);
        break;
    case EZS_BombJump:
        m_fStateTime += t;
        // The half second matches the length of the jump curve in bombJump, so the blast comes as
        // the zombie lands.
        if (m_fStateTime > 0.5f) changeState(EZS_SelfBoom);
        break;
    default:
        break;
    }
}

// Free steps count as well as actions, so skill 137 can set a zombie without actions in motion.
void CZombie::walk()
{
    if (m_nActionsLeft + m_nFreeSteps > 0) {
        setBodyAnimation("run", true);
        changeState(EZS_Walk);
    } else {
        stand();
    }
}

// Every skill of the release point gets its turn, even after one has acted. Callers stop their own
// step on true, because the cast may have changed the state. The points used here are 3 before an
// attack, 5 on death, 8 on reaching the board and 9 on entering a cell.
bool CZombie::castAtReleasePoint(int nReleasePoint)
{
    bool bActed = false;
    // A cast may end this zombie's walk; the list itself is not changed by a cast.
    for (size_t i = 0; i < m_vecSkills.size(); ++i) {
        GameSkillAttr* pSkill = m_vecSkills[i];
        if (pSkill && pSkill->getReleasePoint() == nReleasePoint && pSkill->cal()) bActed = true;
    }
    return bActed;
}

// One frame of walking left: move, report the cell, let the skills act, attack what stands there
// and only then pay for the column. A cast ends the frame early, and the column is then still open
// for countStep in a later walking frame.
void CZombie::doWalk(float t)
{
    if (m_bBewitched) {
        doBewitchedWalk(t);
        return;
    }
    const float fStep = m_fSpeed * t * (m_bDoubleSpeed ? 2.0f : 1.0f);
    setPosition(std::max(0.0f, m_fX - fStep), m_fY);
    // Set on each step because a bewitched walk may have left the body facing right.
    if (m_pBodyAnim) m_pBodyAnim->setScaleX(m_nAnimationDirection == 2 ? -m_fFigureScale : m_fFigureScale);
    placeButton();

    if (PZLevelPearlPanelGrid* pCell = m_pBoard ? m_pBoard->getGridByPos(m_fX, m_fY) : nullptr) {
        if (m_pState) m_pState->onOneZombieMove(pCell->column, pCell->row);
        if (!m_bReachedBoard && pCell->column == PZLevelConfig::Columns - 1) {
            // Marked before the cast, so these skills get one chance per walk even if they take
            // over the frame.
            m_bReachedBoard = true;
            if (castAtReleasePoint(8)) return;
        }
        if (pCell->getGridID() != m_nCurrentCell) {
            // The cell is remembered before the cast, which gives each entered cell one chance. If
            // its pearl is in state 1 at that moment, the chance passes unused.
            m_nCurrentCell = pCell->getGridID();
            PZPearl* pPearl = pCell->getPearl();
            if (!(pPearl && pPearl->getState() == 1) && castAtReleasePoint(9)) return;
        }
        PZPearl* pPearl = pCell->getPearl();
        if (pCell->isBlockEnable()) attack(pCell);
        else if (pPearl && !pPearl->isOnDrag() && pPearl->getState() == 0) attack(pCell);
    }

    // If an attack has just begun, the state is no longer EZS_Walk and countStep leaves the column
    // unpaid.
    countStep();
}

// Take one action, no free steps and nothing to attack. Coming in from the right uses up the
// action but the zombie keeps walking; at the next column the count stays 0 and it stands. After a
// refill to 1 it goes one column further and stands again.
void CZombie::countStep()
{
    // One action per column entered, except the way in from the right, which only stops the
    // zombie when it has no action at all.
    if (m_nState != EZS_Walk || m_nGridX >= m_nLastGridX) return;
    if (m_nFreeSteps >= 1) {
        --m_nFreeSteps;
        m_nLastGridX = m_nGridX;
    } else if (m_nLastGridX <= PZLevelConfig::Columns - 1) {
        m_nActionsLeft = std::max(0, m_nActionsLeft - 1);
        m_nLastGridX = m_nGridX;
        if (m_nActionsLeft == 0) {
            stand();
            return;
        }
    } else {
        if (m_nActionsLeft <= 0) {
            // m_nLastGridX is left as it was, so this column is still to be paid once the zombie
            // has actions again.
            stand();
            return;
        }
        --m_nActionsLeft;
        m_nLastGridX = m_nGridX;
    }
    // This column is the first one right of the board. It is reached at most once per walk in,
    // since m_nLastGridX has just been set to it.
    if (m_nGridX == PZLevelConfig::Columns && m_pState) m_pState->oneZombieAppear();
}

// The cell is stored first, because the wind-up and the recovery both work on m_pAttackCell.
// Skills of release point 3 replace the ordinary blow and then no action is taken here. A plain
// attack pays its action now, and it is not given back if the target is gone when the blow lands.
void CZombie::attack(PZLevelPearlPanelGrid* pCell)
{
    m_pAttackCell = pCell;
    if (!pCell) return;
    if (castAtReleasePoint(3)) return;
    if (m_nActionsLeft > 0) {
        --m_nActionsLeft;
        changeState(EZS_PreAttack);
    } else {
        stand();
    }
}

// Waits for m_fAttackPreTime and then lands the blow on another zombie, a block or a pearl, in
// that order of checks. The target is checked again at that moment, since it may have died, moved
// or been removed since the attack began.
void CZombie::doPreAttack(float t)
{
    m_fStateTime += t;
    int d = m_nAttack;
    if (m_pState && m_pState->getTimeZombieReduceDamage(m_nElement) > 0) d >>= 1;
    // An attack of 101 is first halved to 50 and then, frozen at 50 percent, falls to 25. This
    // value is for zombies and blocks; a pearl's damage is worked out further down.
    if (m_fFrozenValue > 0) d = (int)(d * m_nFrozenDamagePercent / 100.0);

    auto playSound = [this]() {
        if (!m_strAttackSound.empty()) CAudioManager::shared()->playSoundEffect(m_strAttackSound.c_str(), false);
    };
    if (m_bBewitched) {
        if (m_fStateTime < m_fAttackPreTime) return;
        CZombie* pTarget = m_pTargetZombie;
        if (pTarget && pTarget->m_nLineID == m_nLineID && !pTarget->isDying() && !pTarget->m_bUnused &&
            !pTarget->isDied()) {
            // Goes straight to receiveDamage, so neither defence nor element changes a blow
            // between zombies.
            pTarget->receiveDamage(nullptr, d, m_nElement, 0);
            playSound();
            changeState(EZS_AttackRecover);
        } else {
            walk();
        }
        return;
    }
    if (!m_pAttackCell) {
        walk();
        return;
    }
    if (m_fStateTime < m_fAttackPreTime) return;

    if (m_pAttackCell->isBlockEnable()) {
        // addBlockHP takes a change, hence the minus sign.
        m_pAttackCell->addBlockHP(-d);
        playSound();
        changeState(EZS_AttackRecover);
        return;
    }
    PZPearl* pPearl = m_pAttackCell->getPearl();
    if (!pPearl || pPearl->isOnDrag() || pPearl->getState() != 0) {
        walk();
        return;
    }
    stDamageInfo info;
    info.nValue = m_fFrozenValue > 0 ? (int)(m_nAttack * m_nFrozenDamagePercent / 100.0) : m_nAttack;
    info.nColor = m_nElement;
    info.fMultiplier = 1.0f;
    int nFlags = 0;
    const int nHit = pPearl->calRealDamage(&info, &nFlags);
    // On a miss the pearl loses nothing, yet the sound and the recovery follow as after a hit.
    if (!(nFlags & DF_Miss)) pPearl->receiveDamage(nHit, nFlags);
    playSound();
    changeState(EZS_AttackRecover);
}

// ---------------------------------------------------------------------------------------------
// Skills

bool CZombie::tryCastSkill(int nSkillID, int nData1, int nData2, bool bAction)
{
    // Stored before the check, because checkSkill reads m_nSkillData1 for skill 118.
    m_nSkillData1 = nData1;
    m_nSkillData2 = nData2;
    m_nCastSkillID = nSkillID;
    if (!checkSkill(nSkillID)) return false;
    if (bAction) {
        if (m_nActionsLeft <= 0) {
            stand();
            return false;
        }
        --m_nActionsLeft;
    }
    const SC_SkillDefinition* pDef = CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillID);
    // Skills of release point 5 act while the zombie enters EZS_Dead. After that m_bUnused stops
    // update, so a release delayed through EZS_Cast would never come.
    if ((pDef && pDef->ReleasePoint == 5) || nSkillID == 118 || nSkillID == 137) {
        doCastSkill(nSkillID);
        return true;
    }
    changeState(EZS_Cast);
    return true;
}

bool CZombie::checkSkill(int nSkillID)
{
    switch (nSkillID) {
    case 117: {
        if (!m_pState) return false;
        std::vector<CZombie*> zombies;
        m_pState->findZombieOnPanel(zombies);
        for (CZombie* pZombie : zombies) {
            // The percentage is truncated, so 199 of 200 hit points give 99 and count as wounded.
            if (pZombie->getHPPercent() <= 99) return true;
        }
        return false;
    }
    case 118:
        return getHPPercent() < m_nSkillData1;
    case 119: {
        if (!m_pState) return false;
        std::vector<PZLevelPearlPanelGrid*> cells;
        m_pState->findPearsListCanBlow(cells);
        return !cells.empty();
    }
    default:
        return true;
    }
}

// Raises both counts together. isDied looks at each of them, so they must not drift apart.
void CZombie::gainHP(int nValue)
{
    addSimHP(nValue);
    addHP(nValue, 0);
}

// Deals a share of the hit the pearl would take: a hit of 80 at 70 percent deals 56. Returns false
// without a pearl or on a miss.
bool CZombie::strikePearl(PZPearl* pPearl, int nPercent)
{
    if (!pPearl) return false;
    stDamageInfo info;
    info.nValue = m_fFrozenValue > 0 ? (int)(m_nAttack * m_nFrozenDamagePercent / 100.0) : m_nAttack;
    info.nColor = m_nElement;
    info.fMultiplier = 1.0f;
    int nFlags = 0;
    const int h = pPearl->calRealDamage(&info, &nFlags);
    if (nFlags & DF_Miss) return false;
    pPearl->receiveDamage((int)((long long)nPercent * h / 100), nFlags);
    return true;
}

// Carries out the effect of a skill with the two numbers stored by tryCastSkill, whose meaning
// depends on the skill. Unknown ids do nothing. For casts that went through EZS_Cast time has
// passed since the check, so conditions that may have changed are tested again here.
void CZombie::doCastSkill(int nSkillID)
{
    const int d1 = m_nSkillData1;
    const int d2 = m_nSkillData2;
    const int column = m_nGridX;
    const int line = m_nGridLine;
    // The pearl of the zombie's own cell; none right of the board.
    PZPearl* pOwnPearl = m_pBoard && column < PZLevelConfig::Columns ? m_pBoard->getPearlByGrid(column, line) : nullptr;

    switch (nSkillID) {
    case 101: {
        if (!m_pState) break;
        std::vector<CZombie*> zombies;
        m_pState->findZombieOnPanel(zombies);
        for (CZombie* pZombie : zombies) {
            if (pZombie->m_bUnused || pZombie->isDied() || pZombie->isDying()) continue;
            // d1 is a percentage of each zombie's own maximum: 25 gives a zombie with 200 hit
            // points 50 back.
            pZombie->gainHP((int)(d1 / 100.0 * pZombie->m_nMaxHP));
        }
        break;
    }
    case 102:
        playEffect(9);
        if (m_pState) m_pState->fireBurnPearlLine(line, m_nAttack, d1);
        break;
    case 103:
        if (m_pState && m_pState->getTeamLeft()) {
            if (GameRole* pRole = m_pState->getTeamLeft()->getRadomRole()) pRole->frozen(5.0f);
        }
        break;
    case 104:
        if (m_pBoard && column < PZLevelConfig::Columns) {
            const int nColor = getRelationColor(m_nElement, 2);
            PZPearl* pPearl = m_pBoard->getPearlByGrid(column, line);
            if (pPearl && pPearl->getColor() != nColor) {
                // Cells are numbered line by line, so the cell index is line x columns + column.
                m_pBoard->changeDestPearlColor(line * PZLevelConfig::Columns + column, nColor);
            }
        }
        break;
    case 105: {
        if (!m_pState) break;
        std::vector<int> lines;
        m_pState->getRandomLine(d1, lines);
        for (int nLine : lines) m_pState->summonZombie(m_nMonsterID, m_nLevel, m_nActionsPerRound, d2, nLine);
        break;
    }
    case 106:
        if (m_pState) m_pState->blowPearlLine(d1, line);
        break;
    case 107:
        if (m_pBoard) bombJump(m_pBoard->getRandomPearlOnLine(line));
        // If the line has no pearl to offer, bombJump returns without changing the state and
        // update goes on to the cast recovery.
        break;
    case 111:
        strikePearl(pOwnPearl, 100);
        // The pearl to the left takes the rest of the percentage: with d1 at 30 it gets 70 percent
        // of its hit. Column 0 has no left neighbour.
        if (pOwnPearl && column >= 1) strikePearl(m_pBoard->getPearlByGrid(column - 1, line), 100 - d1);
        break;
    case 113:
        if (!pOwnPearl) break;
        strikePearl(pOwnPearl, 100);
        // The weakening adds up over repeated casts and is applied even if the blow itself missed.
        pOwnPearl->setDefanceDownFactor(pOwnPearl->getDefanceDownFactor() + d1);
        playOnce(m_pBoardNode, "fushi", m_nBodyLayerOrder, ccp(m_fX - PZLevelConfig::HalfPearlWidth, m_fY));
        break;
    case 114:
        if (m_pState) {
            m_pState->recombinationZombie(m_nMonsterID, m_nLevel, m_nActionsPerRound, d1, d2, (int)m_fX, (int)m_fY);
        }
        break;
    case 117: {
        if (!m_pState) break;
        std::vector<CZombie*> zombies;
        m_pState->findZombieOnPanel(zombies);
        std::vector<CZombie*> wounded;
        for (CZombie* pZombie : zombies) {
            if (pZombie->getHPPercent() <= 99) wounded.push_back(pZombie);
        }
        // The cast was allowed at its start; by now every zombie may be whole again.
        const int n = (int)wounded.size();
        if (n == 0) break;
        const int a = (int)((long long)m_nAttack * d2 / 100);
        const int c = std::min(d1, n);
        const int s0 = CBattleRandom::draw() % n;
        // Heals c neighbours in the list from a random start, wrapping at the end. With 5 wounded,
        // a start of 3 and c = 3 these are 3, 4 and 0. As c is at most n, no zombie is healed
        // twice.
        for (int k = 0; k < c; ++k) wounded[(s0 + k) % n]->gainHP(a);
        break;
    }
    case 118: {
        if (getHPPercent() >= d1) break;
        CAudioManager::shared()->playSoundEffect(SEI_MonsterBoom, false);
        // The blast takes d2 percent of this zombie's maximum hit points: 1000 at 20 percent gives
        // 200. It hits the zombie's own column and the one to its right, over three lines, through
        // addHP directly, so no defence is worked in.
        const int a = (int)((long long)m_nMaxHP * d2 / 100);
        const int cells[6][2] = {{column, line},         {column, line - 1},     {column, line + 1},
                                 {column + 1, line},     {column + 1, line - 1}, {column + 1, line + 1}};
        for (const auto& cell : cells) {
            PZPearl* pPearl = m_pBoard ? m_pBoard->getPearlByGrid(cell[0], cell[1]) : nullptr;
            if (pPearl) pPearl->addHP(-a, DF_ElementRestrain);
        }
        playOnce(m_pBoardNode, "selfboom", 7, ccp(m_fX + PZLevelConfig::HalfPearlWidth, m_fY));
        kill();
        break;
    }
    case 119:
        if (m_pState) m_pState->blowRandomPearls(d1, d2);
        break;
    case 121:
        strikePearl(pOwnPearl, 100);
        gainHP((int)((long long)m_nMaxHP * d1 / 100));
        break;
    case 125: {
        m_nShadowRounds = d2;
        const int s = d1 / 2;
        if (s <= 0 || d2 < 1) break;
        spine::SkeletonAnimation* pSmog = CBattleResource::createSkeleton("smog", (float)s);
        if (!pSmog) break;
        // A smog still showing from an earlier cast would loop on with nobody to remove it.
        dropNode(m_pShadowAnim);
        m_pShadowAnim = pSmog;
        m_pShadowAnim->retain();
        if (m_pBoardNode) m_pBoardNode->addChild(m_pShadowAnim, 5);
        m_pShadowAnim->setAnchorPoint(ccp(0.5f, 0.5f));
        m_pShadowAnim->setAnimation(0, "play", true);
        const int r = CBattleRandom::draw() % 756;
        const int q = CBattleRandom::draw() % 540;
        // Half the smog's extent keeps it within the area. With d1 at 4 it is 216: a draw of 100
        // moves up to 216, 400 stays, and 600 moves back to 756 - 216 = 540.
        const int h = d1 * 108 / 2;
        const int x = r < h ? h : r + h > 756 ? 756 - h : r;
        const int y = q < h ? h : q + h > 540 ? 540 - h : q;
        m_pShadowAnim->setPosition(ccp((float)x, (float)y));
        break;
    }
    case 137:
        // Both values are set before walk, which looks at the free steps to decide whether to
        // move. They last until the zombie leaves the walking state, when onExitState clears them.
        m_bDoubleSpeed = d1 != 0;
        m_nFreeSteps = d1;
        if (m_nState == EZS_Idle && d1 >= 1) walk();
        break;
    default:
        break;
    }
}

// Throws the drawn figure onto the pearl in an arc two cells high. Only the entity node moves;
// m_fX and m_fY keep the spot the jump started from.
void CZombie::bombJump(PZPearl* pPearl)
{
    if (!pPearl) return;
    PearlGrid* pGrid = pPearl->getPearlGrid();
    const CCPoint target = pGrid ? ccp((float)pGrid->x, (float)pGrid->y) : ccp(m_fX, m_fY);
    if (m_pEntityNode) {
        const CCPoint start = m_pEntityNode->getPosition();
        ccBezierConfig bezier;
        // CCBezierBy takes its points relative to the start, so the start is subtracted from each
        // of them.
        bezier.controlPoint_1 = ccp(m_fX + PZLevelConfig::HalfPearlWidth, m_fY + 2 * kCellSize) - start;
        bezier.controlPoint_2 = ccp(target.x, target.y + 2 * kCellSize) - start;
        bezier.endPosition = ccp(target.x + PZLevelConfig::HalfPearlWidth, target.y) - start;
        m_pEntityNode->runAction(CCBezierBy::create(0.5f, bezier));
    }
    m_pBombTarget = pPearl;
    changeState(EZS_BombJump);
}

// Runs on entry to EZS_SelfBoom. The zombie dies even without a target, in which case only the
// effect and the sound are left.
void CZombie::selfBoom()
{
    CAudioManager::shared()->playSoundEffect(SEI_MonsterBoom, false);
    if (m_pBombTarget) {
        // The lowest and highest percent of the blast; data with the highest below the lowest
        // gives the lowest.
        const int nPercent = CBattleRandom::range(m_nSkillData1, m_nSkillData2);
        // At 150 percent an attack of 80 gives a blast of 120.
        const int a = (int)((double)nPercent * m_nAttack / 100.0);
        m_pBombTarget->addHP(-a, DF_ElementRestrain);
        if (PearlGrid* pGrid = m_pBombTarget->getPearlGrid()) {
            for (int row = pGrid->row - 1; row <= pGrid->row + 1; ++row) {
                for (int col = pGrid->column - 1; col <= pGrid->column + 1; ++col) {
                    PZPearl* pPearl = m_pBoard ? m_pBoard->getPearlByGrid(col, row) : nullptr;
                    if (pPearl) pPearl->addHP(-a, DF_ElementRestrain);
                }
            }
        }
    }
    playEffect(EEI_SelfBoom);
    kill();
}

// Gives the nearest living zombie on the same line, on either side. At equal distance the earlier
// one in the list wins. Null means there is nobody to go for.
CZombie* CZombie::findTargetZombie()
{
    if (!m_pBoard || !m_pState) return nullptr;
    std::vector<CZombie*> zombies;
    m_pState->findZombieOnLine(m_nLineID, zombies);
    CZombie* pBest = nullptr;
    float fBest = 0;
    for (CZombie* pZombie : zombies) {
        if (pZombie == this || pZombie->m_bUnused || pZombie->isDying() || pZombie->isDied()) continue;
        const float fDistance = std::fabs(m_fX - pZombie->m_fX);
        if (!pBest || fDistance < fBest) {
            pBest = pZombie;
            fBest = fDistance;
        }
    }
    return pBest;
}

// Walks towards the nearest other zombie and strikes once it is within 30 points. The target is
// chosen anew each frame, so it may change on the way. Without one the zombie stays in its walking
// state and does not move.
void CZombie::doBewitchedWalk(float t)
{
    CZombie* pTarget = findTargetZombie();
    if (!pTarget) return;
    if (std::fabs(m_fX - pTarget->m_fX) <= 30.0f) {
        if (m_nActionsLeft <= 0) {
            stand();
            return;
        }
        // The blow is paid for here, because this path does not go through attack.
        --m_nActionsLeft;
        m_pTargetZombie = pTarget;
        changeState(EZS_PreAttack);
        return;
    }
    const bool bLeft = pTarget->m_fX < m_fX;
    const float fStep = m_fSpeed * t;
    setPosition(bLeft ? std::max(0.0f, m_fX - fStep) : m_fX + fStep, m_fY);
    if (m_pBodyAnim) {
        // fFacing is the x scale for facing right. Walking left gives the same scale as doWalk,
        // and walking right its mirror image.
        const float fFacing = m_nAnimationDirection == 2 ? m_fFigureScale : -m_fFigureScale;
        m_pBodyAnim->setScaleX(bLeft ? -fFacing : fFacing);
    }
    placeButton();
    countStep();
}

// ---------------------------------------------------------------------------------------------
// Statuses

void CZombie::frozen(float fValue)
{
    m_fFrozenValue = fValue;
    m_nFrozenDamagePercent = 50;
    if (isDied() || isDying() || fValue <= 0 || !m_pBodyAnim) return;
    m_pBodyAnim->timeScale = 0.5f;
    m_pBodyAnim->setColor(ccc3(83, 145, 240));
}

void CZombie::unFrozen()
{
    if (m_fFrozenValue <= 0) return;
    m_fFrozenValue = 0;
    if (!m_pBodyAnim) return;
    m_pBodyAnim->timeScale = 1.0f;
    m_pBodyAnim->setColor(ccc3(255, 255, 255));
}

void CZombie::teamDelay(float fValue)
{
    m_fTeamDelayValue = fValue;
    if (isDied() || isDying() || fValue <= 0 || !m_pBodyAnim) return;
    m_pBodyAnim->timeScale = 0.5f;
}

void CZombie::unTeamDelay()
{
    if (m_fTeamDelayValue <= 0) return;
    m_fTeamDelayValue = 0;
    if (m_pBodyAnim) m_pBodyAnim->timeScale = 1.0f;
}

// A value above 0 makes update return at once, and the animation is stopped to match. Imprisoning
// a zombie that is already held changes nothing. update does not count the 5 down, so release
// comes through setImprison(false), unImprison, die or resetWalk.
void CZombie::setImprison(bool bImprison)
{
    if (!bImprison) {
        m_fImprisonValue = 0;
        dropNode(m_pImprisonAnim);
        if (m_pBodyAnim) m_pBodyAnim->timeScale = 1.0f;
        return;
    }
    if (m_fImprisonValue > 0) return;
    m_fImprisonValue = 5.0f;
    if (m_pBodyAnim) m_pBodyAnim->timeScale = 0.0f;
    if (m_pImprisonAnim || !m_pEntityNode) return;
    m_pImprisonAnim = CBattleResource::createSkeleton("jingu", 1.0f);
    if (!m_pImprisonAnim) return;
    m_pImprisonAnim->retain();
    m_pEntityNode->addChild(m_pImprisonAnim);
    m_pImprisonAnim->setPosition(CCPointZero);
    m_pImprisonAnim->setAnimation(0, "play", false);
}

void CZombie::unImprison()
{
    if (m_fImprisonValue > 0) setImprison(false);
}

// Turning either way forgets both targets, since a bewitched zombie strikes zombies and a normal
// one strikes cells. A wind-up already under way then finds no target and doPreAttack goes back to
// walking.
void CZombie::setBewitching(bool bBewitched)
{
    m_bBewitched = bBewitched;
    m_pAttackCell = nullptr;
    m_pTargetZombie = nullptr;
    if (!bBewitched) {
        dropNode(m_pBewitchAnim);
        return;
    }
    if (m_pBewitchAnim) return;
    m_pBewitchAnim = CBattleResource::createSkeleton("meihuo", 1.0f);
    if (!m_pBewitchAnim) return;
    m_pBewitchAnim->retain();
    if (!m_pEntityNode) return;
    m_pEntityNode->addChild(m_pBewitchAnim);
    m_pBewitchAnim->setPosition(ccp(0, 30));
    m_pBewitchAnim->setAnimation(0, "play", true);
}

void CZombie::unBewitching()
{
    if (m_bBewitched) setBewitching(false);
}

// Counts down the rounds set by skill 125 and removes the smog on the last one. At 0 further calls
// do nothing.
void CZombie::unShadow()
{
    if (m_nShadowRounds < 1) return;
    if (--m_nShadowRounds == 0) dropNode(m_pShadowAnim);
}

void CZombie::underAttack(int nBulletID)
{
    const SC_BulletDefinition* pBullet = CDefinitionData::shared()->getSCBulletDefinition(nBulletID);
    if (!pBullet) return;
    playEffect(pBullet->BulletHitTargetAnimation, 6);
    CAudioManager::shared()->playSoundEffect(pBullet->BulletHitTargetSound.c_str(), false);
}

bool CZombie::hasTauntSkill() const
{
    for (GameSkillAttr* pSkill : m_vecSkills) {
        if (pSkill && pSkill->getSkillID() == 120) return true;
    }
    return false;
}

void CZombie::setGunsightAniVisible(bool bVisible)
{
    if (!m_pGunsightAnim) return;
    if (bVisible) {
        m_pGunsightAnim->setAnimation(0, "play", false);
        // The looping animation is queued behind the first one, so the aim plays its opening once
        // and then keeps turning.
        m_pGunsightAnim->addAnimation(0, "play2", true);
    }
    m_pGunsightAnim->setVisible(bVisible);
}

// With 3 rounds to go, the first two calls only count and the third refills; after that
// m_nRefillInterval sets the pace. The refill replaces what is left, so unused actions do not pile
// up. A zombie standing idle sets off again at once.
void CZombie::dealWithAction()
{
    if (--m_nRoundsToRefill > 0) return;
    m_nActionsLeft = m_nActionsPerRound;
    if (m_nState == EZS_Idle && m_nActionsLeft > 0) walk();
    m_nRoundsToRefill = m_nRefillInterval;
}

void CZombie::defeatUserHero()
{
    setBodyAnimation("win", true);
    changeState(EZS_Win);
}

// ---------------------------------------------------------------------------------------------
// Hits and hit points

int CZombie::calRealDamage(stDamageInfo* pInfo, int* pFlags)
{
    if (!pInfo) return 0;
    int nLocalFlags = 0;
    int& flags = pFlags ? *pFlags : nLocalFlags;
    // A successful roll takes all current hit points and skips the rest, so no flag is set.
    if (pInfo->nDecapitateChance >= 1 && CBattleRandom::draw() % 100 < pInfo->nDecapitateChance) return -m_nHP;

    float d = pInfo->nValue * pInfo->fMultiplier;
    if (pInfo->fMultiplier > 1.0f) flags |= DF_Critical;
    const int nRelation = calColorRelation(pInfo->nColor, m_nElement);
    if (nRelation == 2) {
        flags |= DF_ElementRestrained;
        d *= 0.5f;
    } else if (nRelation == 1) {
        flags |= DF_ElementRestrain;
        d *= 2.0f;
    }
    if (pInfo->nFreezeChance >= 1 && CBattleRandom::draw() % 100 < pInfo->nFreezeChance) {
        flags |= DF_Freeze;
        // The extra share of the maximum hit points comes after the element factor, so it is
        // neither doubled nor halved, but defence still lowers it.
        d += (int)(m_nMaxHP * pInfo->nFreezeExtraPercent / 100.0);
    }
    if (pInfo->nArmorBreakChance >= 1 && !pInfo->nArmorBreak &&
        CBattleRandom::draw() % 100 < pInfo->nArmorBreakChance) {
        // Written into the caller's info, so a later target hit with the same info loses its
        // defence too, without another roll.
        pInfo->nArmorBreak = 1;
    }
    if (pInfo->nArmorBreak) flags |= DF_ArmorBreak;
    else d -= m_nDefence;
    if (pInfo->nImprisonChance >= 1 && CBattleRandom::draw() % 100 < pInfo->nImprisonChance) flags |= DF_Imprison;
    if (pInfo->nTeamDelayChance >= 1 && CBattleRandom::draw() % 100 < pInfo->nTeamDelayChance) {
        flags |= DF_ZombieTeamDelay;
    }
    if (pInfo->nBewitchChance >= 1 && CBattleRandom::draw() % 100 < pInfo->nBewitchChance) {
        flags |= DF_ZombieBewitch;
    }
    // Written as a negated test so that a value that is not a number also gives 0. Defence above
    // the damage likewise gives 0 and cannot heal.
    if (!(d >= 0)) return 0;
    // The limit is -INT_MAX and not INT_MIN, since the latter has no positive counterpart in an
    // int.
    return d >= (float)INT_MAX ? -INT_MAX : (int)-d;
}

// The single place where m_nHP changes in play: it clamps, shows the number, refreshes the bar and
// starts the death. m_nSimHP is left alone, so callers adjust it themselves.
void CZombie::addHP(int nDelta, int nFlags)
{
    // A zombie without hit points takes no damage; a change of 0 (a second kill) is no hit.
    if (m_bUnused || (nDelta <= 0 && m_nHP < 1)) return;
    const int nBefore = m_nHP;
    m_nHP = clampInt((long long)m_nHP + nDelta, 0, std::max(0, m_nMaxHP));
    flashBlood();

    char szText[24];
    // The number shown is the full change, not the part that fitted: healing 50 at 190 of 200
    // shows 50 and adds 10.
    snprintf(szText, sizeof(szText), "%d", nDelta);
    const CCPoint point(0, PZLevelConfig::HalfPearlHeight);
    if (nDelta > 0) {
        GamePopFontManager::createPopNum_ver1(m_pEntityNode, "number_green.fnt", szText, (int)point.x, (int)point.y,
                                             nFlags, 1.0f, 1.0f);
        playOnce(m_pEntityNode, "zhuzihuifu", kHealZOrder, CCPointZero);
    } else {
        const char* szFont = (nFlags & DF_ElementRestrain)     ? "number_double.fnt"
                             : (nFlags & DF_ElementRestrained) ? "number_half.fnt"
                                                               : "number_standard.fnt";
        GamePopFontManager::createPopNum_ver1(m_pEntityNode, szFont, szText, (int)point.x, (int)point.y, nFlags, 1.0f,
                                             1.0f);
    }
    // Only the change that takes the last hit points kills: a second kill of a zombie already at
    // 0 would report the death to the state twice.
    if (m_nHP <= 0 && nBefore > 0) die();
}

void CZombie::addSimHP(int nDelta) { m_nSimHP = clampInt((long long)m_nSimHP + nDelta, 0, std::max(0, m_nMaxHP)); }

// Takes damage as a positive number, unlike addHP, and returns it unchanged even if fewer hit
// points were left.
int CZombie::receiveDamage(GameBaseEntity*, int nDamage, int, int)
{
    addSimHP(-nDamage);
    addHP(-nDamage, 0);
    return nDamage;
}

void CZombie::addHPByPercent(int nPercent)
{
    // The percentage is of the maximum, and a negative one hurts: -25 on a maximum of 200 takes
    // 50.
    const int v = clampInt((long long)((double)m_nMaxHP * nPercent / 100.0), INT_MIN + 1, INT_MAX);
    addSimHP(v);
    addHP(v, 0);
}

// Takes the remaining hit points through addHP, so the death follows the same path as any other.
// For a zombie already at 0 the change is 0 and addHP returns early.
void CZombie::kill()
{
    m_nSimHP = 0;
    addHP(-m_nHP, 0);
}

// Either count running out is enough. m_nSimHP can reach 0 first, since it is lowered before addHP
// runs.
bool CZombie::isDied() { return m_nSimHP < 1 || m_nHP < 1; }

bool CZombie::isDying() { return m_nState == EZS_Dying; }

// A maximum of 0 reads as 100 percent, which avoids the division and keeps such a zombie from
// counting as wounded.
int CZombie::getHPPercent() { return m_nMaxHP == 0 ? 100 : (int)((long long)m_nHP * 100 / m_nMaxHP); }

void CZombie::flashBlood()
{
    if (m_pBloodTex) m_pBloodTex->setProgress(m_nMaxHP > 0 ? (float)m_nHP / (float)m_nMaxHP : 0.0f);
    if (m_pBloodBack) {
        // Stops the hiding left over from an earlier hit, which would otherwise cut this display
        // short.
        m_pBloodBack->stopAllActions();
        m_pBloodBack->setVisible(true);
        m_pBloodBack->runAction(CCSequence::create(CCDelayTime::create(kBloodFlashTime), CCHide::create(), NULL));
    }
}

void CZombie::die()
{
    setBodyAnimation("die", false);
    // update returns early while the zombie is imprisoned, so it would never get from dying to
    // dead. The animation speed is restored for the same reason: at 0 the death would not play.
    m_fImprisonValue = 0;
    dropNode(m_pImprisonAnim);
    if (m_pBodyAnim) m_pBodyAnim->timeScale = 1.0f;
    // Changed before the state object is told, so isDying already holds while it handles the
    // death.
    changeState(EZS_Dying);
    if (m_pState) {
        m_pState->onOneZombieDied(this, m_pEntityNode->getPositionX(), m_pEntityNode->getPositionY());
        m_pState->removeGunsightFromZombie(this);
    }
}

// ---------------------------------------------------------------------------------------------
// States and touches

void CZombie::onEnterState(int nState)
{
    m_fStateTime = 0;
    switch (nState) {
    case EZS_PreAttack:
        if (m_pBodyAnim) {
            m_pBodyAnim->setAnimation(0, "attack", false);
            m_pBodyAnim->addAnimation(0, "idle", true);
        }
        break;
    case EZS_Cast:
        if (m_pBodyAnim) {
            m_pBodyAnim->setAnimation(0, "attack2", false);
            m_pBodyAnim->addAnimation(0, "idle", true);
        }
        break;
    case EZS_SelfBoom:
        // selfBoom kills the zombie, so die changes the state again while this entry is still
        // running.
        selfBoom();
        break;
    case EZS_Dead:
        // The death skills act while the zombie still stands where it died.
        castAtReleasePoint(5);
        setPosition(kParkX, m_fY);
        // From here on update, addHP and the searches for targets pass this zombie over.
        m_bUnused = true;
        // setPosition does not move the button, which would otherwise stay on the board and take
        // touches.
        if (m_pButton) m_pButton->setPositionX(kParkX);
        break;
    default:
        break;
    }
}

void CZombie::onExitState(int nState)
{
    if (nState == EZS_Walk) {
        m_bDoubleSpeed = false;
        m_nFreeSteps = 0;
    }
}

// Starts two measures of the press: the hold that update counts down to open the card, and the
// clock time that tells a tap from a long press on release.
void CZombie::onBtn_Touch()
{
    m_fTouchHold = kHoldMs;
    KelvoHelper::CKVTime::getTimeOfDay(&m_touchStart, nullptr);
}

// Closes the card in any case; a press under 200 ms also switches the gunsight on this zombie on
// or off. Nothing is switched while the gunsight is held by a taunting zombie, and a zombie with
// skill 122 cannot be aimed at by touch.
void CZombie::onBtn_UnTouch()
{
    m_fTouchHold = 0;
    if (!m_pState) return;
    m_pState->showPopInfoOfZombie(false, this);
    cc_timeval now;
    KelvoHelper::CKVTime::getTimeOfDay(&now, nullptr);
    if (KelvoHelper::CKVTime::timerSub(&m_touchStart, &now) >= kHoldMs || !m_pGunsightAnim) return;
    if (m_pState->isGunsightInTauntZombie()) return;
    for (GameSkillAttr* pSkill : m_vecSkills) {
        if (pSkill && pSkill->getSkillID() == 122) return;
    }
    if (m_pGunsightAnim->isVisible()) m_pState->removeGunsightFromZombie(this);
    else m_pState->addGunsightToZombie(this);
}
