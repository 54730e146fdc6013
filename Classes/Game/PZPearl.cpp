/*
 * Runs one pearl of the battle board: its timed states, hit points, the reckoning of a hit and its
 * pictures. calRealDamage only works out a signed change and applies nothing; receiveDamage or
 * addHP then applies such a change, refreshes the damage level and may kill the pearl. Changes of
 * hit points mark the texture, and the picture follows when updateTexture finds that mark. The
 * pearl reads the battle's protections through m_pState and reports its death there.
 */
#include "Game/PZPearl.h"

#include <algorithm>
#include <cstdio>

#include "Game/BattleRandom.h"
#include "Game/BattleResource.h"
#include "Game/GamePopFontManager.h"
#include "Game/GameRole.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

namespace {

const int kPearlCellSize = PZLevelConfig::CellSize;
const float kBlowSpeed = 1500.0f;  // px/s up while blown away and down while falling back
const float kBlowUpTime = 0.5f;
const float kFallBackTime = 0.4f;
const int kAnimZOrder = 3;

// Slot order of the element animations: defence up, then fire, water, wood, light, dark.
const char* const kAnimBlockNames[6] = {"denfense_pu", "denfense_huo", "denfense_shui",
                                        "denfense_mu", "denfense_guang", "denfense_an"};

// Takes a 64-bit value so that a sum of hit points and delta cannot wrap before it is clamped. A
// negative maximum counts as 0.
int clampHP(long long nHP, int nMax)
{
    return (int)std::max<long long>(0, std::min<long long>(nHP, std::max(0, nMax)));
}

}  // namespace

PZPearl::PZPearl(CGameState_PlantZombie_Ver2* pState)
    : m_pAnimBlock{}, m_nDamageLevel(0), m_fUnderAttackTime(0), m_pState(pState)
{
    setSize(kPearlCellSize, kPearlCellSize);
}

PZPearl::~PZPearl() { removeAnimBlocks(); }

bool PZPearl::isCanEliminate() { return m_nState == 0 && m_data.nHP == m_data.nMaxHP; }

bool PZPearl::isCanSwitch() { return (m_nState == 0 || m_nState == 6) && m_data.nHP == m_data.nMaxHP; }

void PZPearl::setPanelNode(CCNode* pPanel)
{
    BasePearl::setPanelNode(pPanel);
    // The next show call builds the animations again on the pearl node of that moment.
    removeAnimBlocks();
}

void PZPearl::setColor(int nColor)
{
    // The colour is held twice: drawing and the colour relation read m_nColor, and getPearlData
    // writes it over the record's copy.
    m_nColor = nColor;
    m_data.nColor = nColor;
}

void PZPearl::update(float dt)
{
    m_fUnderAttackTime = std::max(0.0f, m_fUnderAttackTime - dt);
    switch (m_nState) {
    case 6:
        m_fStateTime += dt;
        if (m_fStateTime >= g_pearlSwitchTime) changeState(0);
        break;
    case 7:
        m_fStateTime += dt;
        if (m_fStateTime >= g_pearlDropTime) changeState(0);
        break;
    case 8:
        m_fStateTime += dt;
        if (m_fStateTime >= g_pearlEliminateTime) {
            // onEnterState makes a pearl entering 9 visible; updateTexture hides it, but returns
            // early unless the texture is marked.
            changeState(9);
            m_bTexDirty = true;
        }
        break;
    case 10:
        m_fStateTime += dt;
        if (m_fStateTime >= kBlowUpTime) {
            changeState(12);
        } else {
            // The frame that reaches the time limit changes state without moving, so the whole
            // rise stays below 1500 x 0.5 = 750 px.
            m_pPearlNode->setPositionY(m_pPearlNode->getPositionY() + kBlowSpeed * dt);
        }
        break;
    case 11:
        m_fStateTime += dt;
        if (m_fStateTime >= kFallBackTime) {
            // Frame-sized steps do not add up to an exact distance, so the end of the fall snaps
            // to the row of the grid cell. Without a grid the pearl stays where the steps left it.
            if (m_pGrid) m_pPearlNode->setPositionY((float)(kPearlCellSize * m_pGrid->displayRow));
            changeState(0);
        } else {
            m_pPearlNode->setPositionY(m_pPearlNode->getPositionY() - kBlowSpeed * dt);
        }
        break;
    default:
        break;
    }
}

void PZPearl::onEnterState(int nState)
{
    // The timed states in update count up from this zero; time left over from an earlier state
    // would end the new one too soon.
    m_fStateTime = 0;
    if (nState == 12) setVisible(false);
    else if (nState == 11 || nState == 9) setVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Hit points

void PZPearl::calDamageLevel()
{
    // A maximum of 0 (a team without heroes) would divide 0 by 0.
    if (m_data.nMaxHP <= 0) {
        m_nDamageLevel = 5;
        return;
    }
    const float fRatio = (float)m_data.nHP / (float)m_data.nMaxHP;
    // 50 of 100 hit points give k = 2 and level 3; full gives k = 5 and level 0. 10 of 100 give k
    // = 0, which would read as level 5, so a pearl with something left is held at 4.
    const int k = (int)(fRatio / 0.2f);
    m_nDamageLevel = (k == 0 && m_data.nHP > 0) ? 4 : 5 - k;
}

void PZPearl::die()
{
    // The state changes first, so the battle state is told about a pearl that already counts as
    // dead.
    changeState(1);
    if (m_pState) m_pState->onPearlDied(this);
}

void PZPearl::popNumber(int nDelta, int nFlags)
{
    char szText[24];
    const char* szFont = "number_standard.fnt";
    if (nDelta >= 1) {
        snprintf(szText, sizeof(szText), "+%d", nDelta);
        szFont = "number_green.fnt";
    } else {
        // A negative number brings its own minus sign. The colour flags pick the font only here,
        // so a heal is green whatever its flags.
        snprintf(szText, sizeof(szText), "%d", nDelta);
        if (nFlags & DF_ElementRestrain) szFont = "number_double.fnt";
        else if (nFlags & DF_ElementRestrained) szFont = "number_half.fnt";
    }
    GamePopFontManager::createPopNum_ver1(m_pPearlNode, szFont, szText, (int)PZLevelConfig::HalfPearlWidth,
                                         (int)PZLevelConfig::HalfPearlHeight, 0, 1.0f, 1.0f);
}

void PZPearl::addHP(int nDelta, int nFlags)
{
    m_data.nHP = clampHP((long long)m_data.nHP + nDelta, m_data.nMaxHP);
    calDamageLevel();
    // This branch returns before die, so hitting a dead pearl does not report its death again.
    // Partial heals add up while it stays dead: with a maximum of 100, a heal of 60 leaves it in
    // state 1, and a second 60 clamps to 100 and revives it.
    if (m_nState == 1) {
        if (nDelta >= 1) popNumber(nDelta, nFlags);
        // Only a full heal brings a dead pearl back; a pearl without hit points stays dead.
        if (m_data.nHP == m_data.nMaxHP && m_data.nHP > 0) resetNormal();
        return;
    }
    if (m_data.nHP == 0) die();
    // Needed after a death too, since updateTexture is what hides a dead pearl.
    m_bTexDirty = true;
    popNumber(nDelta, nFlags);
    if (nDelta >= 1) playEffect("zhuzihuifu", ccp(PZLevelConfig::HalfPearlWidth, 0));
}

void PZPearl::addHPToMax() { addHP(m_data.nMaxHP - m_data.nHP, 0); }

// Takes the signed change that calRealDamage returns, so a hit arrives here as a negative number
// or 0.
void PZPearl::receiveDamage(int nDelta, int nFlags)
{
    addHP(nDelta, nFlags);
    m_fUnderAttackTime = g_pearlUnderAttackTime;
}

// Unlike addHP it shows no number and no heal effect, and raising the hit points of a dead pearl
// here does not take it out of state 1.
void PZPearl::setHP(int nHP)
{
    m_data.nHP = clampHP(nHP, m_data.nMaxHP);
    calDamageLevel();
    if (m_data.nHP < 1) {
        m_data.nHP = 0;
        die();
    }
    m_bTexDirty = true;
}

void PZPearl::relife(int nPercent)
{
    if (nPercent < 1 || nPercent > 100) return;
    // Must come before the death test: 1 percent of a maximum of 50 is cut to 0 hit points, and
    // die then has to set state 1 last.
    resetNormal();
    m_data.nHP = clampHP((long long)((double)m_data.nMaxHP * nPercent / 100.0), m_data.nMaxHP);
    calDamageLevel();
    if (m_data.nHP <= 0) die();
    m_bTexDirty = true;
    playEffect(10);
}

bool PZPearl::setType(int nType)
{
    m_data.nType = nType;
    return true;
}

bool PZPearl::setDefance(int nDefance)
{
    m_data.nDefance = nDefance;
    return true;
}

bool PZPearl::setDefanceDownFactor(int nPercent)
{
    m_data.nDefanceDownFactor = nPercent;
    return true;
}

// ---------------------------------------------------------------------------------------------
// An incoming hit

int PZPearl::calRealDamage(stDamageInfo* pInfo, int* pFlags)
{
    if (!pInfo) return 0;
    int nLocalFlags = 0;
    // Binding to a local when the caller wants no flags lets the code below OR bits in without
    // testing the pointer.
    int& flags = pFlags ? *pFlags : nLocalFlags;
    CGameState_PlantZombie_Ver2* pState = m_pState;

    const bool bDodgeTime = pState && pState->getTimePearlDodge() > 0;
    const int nDodgePercent = pState ? pState->getPearlDodgePercent() : 0;
    // The second draw happens only if the first dodge is off or fails, so reordering the halves
    // changes how many numbers are taken from CBattleRandom. With even draws, both active and a
    // chance of 50, 0.6 + 0.4 x 0.5 = 80 percent of hits miss.
    if ((bDodgeTime && CBattleRandom::draw() % 100 < 60) ||
        (nDodgePercent >= 1 && CBattleRandom::draw() % 100 < nDodgePercent)) {
        flags |= DF_Miss;
        playEffect(4);
        return 0;
    }

    // Wide enough that doubling the largest value cannot overflow.
    long long d = pInfo->nValue;
    // Indexed by colour; entry 0 is a filler, as the loop starts at 1.
    static const int kHalveEffect[6] = {0, 20, 19, 21, 22, 23};
    for (int e = 1; e <= 5 && pState; ++e) {
        if (pState->getTimeZombieReduceDamage(e) > 0 && pInfo->nColor == e) {
            playEffect(kHalveEffect[e]);
            // At most one pass can match the hit's colour, so the value is halved once, rounding
            // down: 25 becomes 12.
            d >>= 1;
        }
    }

    const int nRelation = calColorRelation(pInfo->nColor, m_nColor);
    if (nRelation == 2) {
        flags |= DF_ElementRestrained;
        d = (long long)(d * 0.5);
    } else if (nRelation == 1) {
        flags |= DF_ElementRestrain;
        d = 2 * d;
    }

    const int nReduceChance = pState ? pState->getPearlDamageReduceChance() : 0;
    if (nReduceChance >= 1 && CBattleRandom::draw() % 100 < nReduceChance) {
        // The draw decides the percent taken off: p = 30 turns 100 into 70.
        const int p = CBattleRandom::range(pState->getPearlDamageReduceMin(), pState->getPearlDamageReduceMax());
        playEffect(5);
        const float fd = (float)d;
        d = (long long)(fd - fd * (float)p / 100.0f);
    }

    const long long D = m_data.nDefance;
    long long raised = D;
    if (pState && pState->getTimePearlDefenceUp() > 0) raised += D * pState->getPearlDefenceUpValue() / 100;
    if (!pInfo->nArmorBreak) {
        // Both percentages are taken from the base defence, not from each other's result. Defence
        // 50, up 20 and down 40 give 60 - 20 = 40, so a hit of 100 comes out as -60.
        const long long e = raised - D * m_data.nDefanceDownFactor / 100;
        // A down factor large enough to push the defence below 0 adds no damage; the defence is
        // then just ignored.
        if (e >= 0) d -= e;
    }
    if (d < 0) return 0;
    // The cap keeps the value inside an int, and the minus sign makes it a change that addHP can
    // add.
    return (int)-std::min<long long>(d, 2147483647LL);
}

// ---------------------------------------------------------------------------------------------
// Data copies and pictures

void PZPearl::getPearlData(PZPearlData* pData) const
{
    if (!pData) return;
    *pData = m_data;
    // The live colour, drag flag and factor are kept outside m_data, so they are written over the
    // copied fields.
    pData->nColor = m_nColor;
    pData->nOnDrag = m_bOnDrag ? 1 : 0;
    pData->fEnhanceFactor = m_fEnhanceFactor;
}

void PZPearl::setPearlData(const PZPearlData* pData)
{
    if (!pData) return;
    m_data = *pData;
    m_nColor = pData->nColor;
    // The level is derived from the new hit points. The state is not: a record with 0 hit points
    // does not call die here.
    calDamageLevel();
    m_bTexDirty = true;
    setOnDrag(pData->nOnDrag != 0);
    setEnhanceFactor(pData->fEnhanceFactor);
}

void PZPearl::updateTexture(bool bDim)
{
    if (!m_bTexDirty) return;
    if (m_nState == 1 || m_nState == 9) {
        setVisible(false);
    } else {
        setVisible(true);
        // Each colour has seven pictures in a row, levels 0 to 5 and the dim one at 6. Colour 3 at
        // level 2 gives 7 x 2 + 2 = 16; a colour outside 1..6 gets no texture.
        const int t = (m_nDamageLevel == 0 && bDim) ? 6 : m_nDamageLevel;
        showTexture(m_pColorSprite, (m_nColor >= 1 && m_nColor <= 6) ? getPearlTex(7 * (m_nColor - 1) + t) : nullptr);
    }
    if (m_bOnDrag) {
        m_pColorSprite->setOpacity(g_PearlOnDragAlpha);
        m_pPlusSprite->setOpacity(g_PearlOnDragAlpha);
    }
    m_bTexDirty = false;
    for (CCSprite* pSprite : {m_pColorSprite, m_pPlusSprite}) {
        CCTexture2D* pTexture = pSprite->getTexture();
        if (!pTexture) continue;
        CCSize size = pTexture->getContentSize();
        // An empty texture would make the scales below divide by 0.
        if (size.width <= 0 || size.height <= 0) continue;
        pSprite->setScaleX(m_nWidth / size.width);
        pSprite->setScaleY(m_nHeight / size.height);
    }
}

// ---------------------------------------------------------------------------------------------
// Element animations

void PZPearl::showAnimBlock(int nSlot, bool bShow)
{
    // A reference to the slot, so that an animation created below is stored in the array.
    spine::SkeletonAnimation*& pAnim = m_pAnimBlock[nSlot];
    if (!bShow) {
        if (pAnim) pAnim->setVisible(false);
        return;
    }
    if (!pAnim) {
        pAnim = CBattleResource::createSkeleton(kAnimBlockNames[nSlot], 1.0f);
        // The slot stays null after a failed creation, so the next show tries again.
        if (!pAnim) return;
        pAnim->retain();
        m_pPearlNode->addChild(pAnim, kAnimZOrder);
        pAnim->setPosition(ccp(PZLevelConfig::HalfPearlWidth, PZLevelConfig::HalfPearlHeight));
    }
    pAnim->setVisible(true);
    // Plays once without looping; showing it again restarts it from the beginning.
    pAnim->setAnimation(0, "play", false);
}

void PZPearl::removeAnimBlocks()
{
    for (spine::SkeletonAnimation*& pAnim : m_pAnimBlock) {
        if (!pAnim) continue;
        // The pearl's own reference keeps the animation alive while its parent lets go of it.
        pAnim->removeFromParent();
        pAnim->release();
        pAnim = nullptr;
    }
}

void PZPearl::showAnimBlockDefanceUp(bool bShow) { showAnimBlock(0, bShow); }
void PZPearl::showAnimBlockFire(bool bShow) { showAnimBlock(1, bShow); }
void PZPearl::showAnimBlockWater(bool bShow) { showAnimBlock(2, bShow); }
void PZPearl::showAnimBlockWood(bool bShow) { showAnimBlock(3, bShow); }
void PZPearl::showAnimBlockLight(bool bShow) { showAnimBlock(4, bShow); }
void PZPearl::showAnimBlockDark(bool bShow) { showAnimBlock(5, bShow); }

// A valid slot also gives null until its animation has been shown, and again after a change of
// panel.
CCNode* PZPearl::getAnimBlock(int nSlot) const { return nSlot >= 0 && nSlot < 6 ? m_pAnimBlock[nSlot] : nullptr; }
