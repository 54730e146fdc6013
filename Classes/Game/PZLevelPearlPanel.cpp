/*
 * Runs the zombie defence's board: the cells carry the block, wind and flame, and the board passes
 * colour changes, switches and effects on to the pearls. A cell frees the pearl it made, but game
 * actions go to the pearl now standing on it, which differs after a switch. Pearl states steer
 * much of this: 1 is dead, 10 rises in the wind, 12 is blown away and 11 comes back. The pictures
 * need the board's panel node; the block's flags and hit points and the wind's rounds are kept
 * without it.
 */
#include "Game/PZLevelPearlPanel.h"

#include <cstdio>

#include "Game/BattleRandom.h"
#include "Game/BattleResource.h"
#include "Game/GamePopFontManager.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const int kPanelCellSize = PZLevelConfig::CellSize;
const float kHalf = PZLevelConfig::HalfPearlWidth;
// A blown-away pearl comes back from this far above its cell.
const float kFallHeight = 600.0f;
const int kEffectZOrder = 4;

// Removes the node from the scene (only while it still hangs there) and drops the reference.
void dropAnim(spine::SkeletonAnimation*& pAnim)
{
    // The reference held here keeps the node alive while it leaves its parent, so the release
    // comes after the removal. Clearing the caller's pointer lets the picture be created again and
    // makes a second call harmless.
    if (!pAnim) return;
    if (pAnim->getParent()) pAnim->removeFromParent();
    pAnim->release();
    pAnim = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cell

PZLevelPearlPanelGrid::PZLevelPearlPanelGrid(PZLevelPearlPanel* pBoard, int nColumn, int nRow,
                                             CGameState_PlantZombie_Ver2* pState)
    : m_pOwnPearl(new PZPearl(pState)), m_pBlockAnim(nullptr), m_pFireAnim(nullptr), m_pWindAnim(nullptr),
      m_pBoard(pBoard), m_nBlockHP(0), m_nBlockMaxHP(0), m_nBlockFlags(0), m_nBlowRounds(0)
{
    // Rows count from the top while y grows upward, hence the flip. Cell 9 is column 2, row 1: x =
    // 216, y = (5 - 1 - 1) * 108 = 324, display row 3. The pearl takes its place from the cell, so
    // these come first.
    column = nColumn;
    row = nRow;
    x = nColumn * kPanelCellSize;
    y = (PZLevelConfig::Rows - 1 - nRow) * kPanelCellSize;
    displayColumn = nColumn;
    displayRow = PZLevelConfig::Rows - 1 - nRow;
    m_pOwnPearl->setPearlGrid(this);
    m_pOwnPearl->setPosByGrid(this);
}

PZLevelPearlPanelGrid::~PZLevelPearlPanelGrid()
{
    // Frees the pearl made here, not the one standing here, so after switches each pearl is still
    // deleted exactly once.
    removeAnims();
    delete m_pOwnPearl;
}

CCNode* PZLevelPearlPanelGrid::panelNode() const { return m_pBoard ? m_pBoard->getPanelNode() : nullptr; }

CCNode* PZLevelPearlPanelGrid::getWindAnim() const { return m_pWindAnim; }

CCNode* PZLevelPearlPanelGrid::getFireAnim() const { return m_pFireAnim; }

void PZLevelPearlPanelGrid::removeAnims()
{
    dropAnim(m_pBlockAnim);
    dropAnim(m_pFireAnim);
    dropAnim(m_pWindAnim);
}

// The flags alone tell whether a block exists; removing it leaves the old hit points in place.
// Placing one again sets the flags back to 1, so it must be enabled anew.
void PZLevelPearlPanelGrid::setBlock(bool bBlock, int nHP)
{
    if (bBlock) {
        m_nBlockHP = m_nBlockMaxHP = nHP;
        m_nBlockFlags = 1;
        createBlockAnim();
    } else {
        m_nBlockFlags = 0;
    }
    if (m_pBlockAnim) m_pBlockAnim->setVisible(false);
}

void PZLevelPearlPanelGrid::enableBlock(bool bEnable)
{
    // Only bit 2 changes, so a placed block goes from 1 to 3 and back to 1 without losing its
    // place or hit points.
    if (bEnable) m_nBlockFlags |= 2;
    else m_nBlockFlags &= ~2;
    if (m_pBlockAnim) m_pBlockAnim->setVisible(bEnable);
}

void PZLevelPearlPanelGrid::addBlockHP(int nDelta)
{
    // Summed in 64 bits and held within int at the low end, so a huge hit cannot wrap round to a
    // positive value and leave the block standing. A block of 50 hit for 80 gets -30 here and 0
    // below.
    m_nBlockHP = (int)std::max<long long>(-2147483647LL, (long long)m_nBlockHP + nDelta);
    if (m_pBlockAnim) {
        char szText[16];
        snprintf(szText, sizeof(szText), "%d", nDelta);
        GamePopFontManager::createPopNum_ver1(m_pBlockAnim, nDelta > 0 ? "number_green.fnt" : "number_red.fnt",
                                             szText, 0, (int)PZLevelConfig::HalfPearlHeight, 0, 1.0f, 1.0f);
    }
    if (m_nBlockHP <= 0) {
        m_nBlockHP = 0;
        m_nBlockFlags = 0;
        // Hidden, not removed: the next setBlock on this cell shows the same animation again.
        if (m_pBlockAnim) m_pBlockAnim->setVisible(false);
    }
}

void PZLevelPearlPanelGrid::createBlockAnim()
{
    if (m_pBlockAnim) {
        m_pBlockAnim->setVisible(true);
        return;
    }
    CCNode* pPanel = panelNode();
    if (!pPanel) return;
    m_pBlockAnim = CBattleResource::createSkeleton("jinzhongzhao", 1.0f);
    if (!m_pBlockAnim) return;
    // The cell's own reference, given back in dropAnim; it keeps the pointer valid even if the
    // node leaves the scene by another way.
    m_pBlockAnim->retain();
    pPanel->addChild(m_pBlockAnim);
    m_pBlockAnim->setPosition(ccp(x + kHalf + 5, (float)(y + 4)));
    m_pBlockAnim->setAnimation(0, "play", true);
}

CCNode* PZLevelPearlPanelGrid::getBlockAnim()
{
    if (!m_pBlockAnim) createBlockAnim();
    return m_pBlockAnim;
}

void PZLevelPearlPanelGrid::bringPearlBack()
{
    PZPearl* pPearl = getPearl();
    // Only a pearl that is fully away comes back; one still rising in state 10 is left alone here.
    if (!pPearl || pPearl->getState() != 12) return;
    // The start height is counted from the cell: 600 for the bottom row, 4 * 108 + 600 = 1032 for
    // the top one. It is set before the state changes, so the return begins there.
    pPearl->setPos((float)x, (float)(kPanelCellSize * displayRow) + kFallHeight);
    pPearl->changeState(11);
}

void PZLevelPearlPanelGrid::blowPearl(int nRounds)
{
    // Winds do not add up: with 3 rounds left, a wind of 2 keeps 3 and a wind of 5 makes it 5. A
    // call with 0 therefore cannot end a wind that is still blowing.
    if (nRounds > m_nBlowRounds) m_nBlowRounds = nRounds;
    PZPearl* pPearl = getPearl();
    if (m_nBlowRounds >= 1) {
        showWindAnim(true);
        // A missing pearl counts as dead, so the null pointer is not used in the test below. A
        // pearl already blown up is not sent to state 10 again.
        const int s = pPearl ? pPearl->getState() : 1;
        if (s != 1 && !pPearl->isBlowUp()) pPearl->changeState(10);
        return;
    }
    if (m_pWindAnim && panelNode()) dropAnim(m_pWindAnim);
    bringPearlBack();
}

void PZLevelPearlPanelGrid::finishBlowPearl()
{
    // A calm cell stops here, which keeps the count from going below 0. After blowPearl(2) the
    // first call leaves 1 and returns; the second reaches 0, drops the wind and calls the pearl
    // back.
    if (m_nBlowRounds < 1) return;
    if (--m_nBlowRounds > 0) return;
    if (m_pWindAnim && panelNode()) dropAnim(m_pWindAnim);
    bringPearlBack();
}

void PZLevelPearlPanelGrid::showWindAnim(bool bShow)
{
    CCNode* pPanel = panelNode();
    if (!pPanel) return;
    if (!bShow) {
        dropAnim(m_pWindAnim);
        return;
    }
    // One wind per cell: a renewed wind keeps the running animation instead of stacking another on
    // it.
    if (m_pWindAnim) return;
    m_pWindAnim = CBattleResource::createSkeleton("eff_wind", 1.0f);
    if (!m_pWindAnim) return;
    m_pWindAnim->retain();
    pPanel->addChild(m_pWindAnim, kEffectZOrder);
    m_pWindAnim->setPosition(ccp(x + kHalf, (float)y));
    m_pWindAnim->setAnimation(0, "play", true);
}

void PZLevelPearlPanelGrid::burnPearl()
{
    CCNode* pPanel = panelNode();
    if (!pPanel) return;
    spine::SkeletonAnimation* pFire = CBattleResource::createSkeleton("flamespread2", 1.0f);
    if (!pFire) return;
    // An earlier flame still playing removes itself; only the reference to it goes.
    if (m_pFireAnim) m_pFireAnim->release();
    m_pFireAnim = pFire;
    m_pFireAnim->retain();
    pPanel->addChild(m_pFireAnim, kEffectZOrder);
    m_pFireAnim->setPosition(ccp(x + kHalf, y + kHalf));
    spine::spTrackEntry* pEntry = m_pFireAnim->setAnimation(0, "play", false);
    // The flame lives as long as its track; without a track entry the delay is 0 and it goes
    // almost at once.
    const float fDuration = pEntry ? pEntry->endTime : 0.0f;
    // This takes the flame off the scene but leaves m_pFireAnim set, valid through the cell's own
    // reference. That is why dropAnim tests for a parent before removing.
    m_pFireAnim->runAction(CCSequence::create(CCDelayTime::create(fDuration), CCRemoveSelf::create(true), NULL));
}

// ---------------------------------------------------------------------------------------------
// Board

PZLevelPearlPanel::PZLevelPearlPanel(CGameState_PlantZombie_Ver2* pState)
    : GamePearlPanel(EPPT_PlantZombie), m_grids{}, m_pPZState(pState)
{
    setGameState(pState);
    // The array order is the cell index order, which both getGrid lookups rely on.
    for (int i = 0; i < PZLevelConfig::CellCount; ++i) {
        m_grids[i] = new PZLevelPearlPanelGrid(this, i % PZLevelConfig::Columns, i / PZLevelConfig::Columns, pState);
    }
}

PZLevelPearlPanel::~PZLevelPearlPanel()
{
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        // The pearl nodes hang on the battle screen's panel node, which outlives the board.
        pGrid->getOwnPearl()->setPanelNode(nullptr);
        delete pGrid;
    }
}

bool PZLevelPearlPanel::changePearlColor(int nFromColor, int nToColor)
{
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        PZPearl* pPearl = pGrid->getPearl();
        // Colour is the only test, so dead pearls change too, unlike in the effects further down
        // that skip state 1.
        if (!pPearl || pPearl->getColor() != nFromColor) continue;
        pPearl->changeColor(nToColor);
        pPearl->playEffect(7);
    }
    return true;
}

bool PZLevelPearlPanel::enhancePearl(int nColor, float fFactor)
{
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        PZPearl* pPearl = pGrid->getPearl();
        // A damaged pearl is passed over and keeps whatever factor it had.
        if (!pPearl || pPearl->getColor() != nColor || pPearl->getHP() != pPearl->getMAXHP()) continue;
        pPearl->setEnhanceFactor(fFactor);
        pPearl->playEffect(8);
    }
    return true;
}

bool PZLevelPearlPanel::changePearlProb(int, int) { return true; }

void PZLevelPearlPanel::setPanelNode(CCNode* pNode)
{
    // The base class takes the node first, because the cells ask the board for it whenever they
    // create a picture. Pictures on the old node are dropped, but block flags, hit points and wind
    // rounds stay.
    GamePearlPanel::setPanelNode(pNode);
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        pGrid->removeAnims();
        pGrid->getOwnPearl()->setPanelNode(pNode);
    }
}

PZPearl* PZLevelPearlPanel::getPearl(int nIndex)
{
    PZLevelPearlPanelGrid* pGrid = getGrid(nIndex);
    return pGrid ? pGrid->getPearl() : nullptr;
}

PZPearl* PZLevelPearlPanel::getPearlByGrid(int nColumn, int nRow)
{
    PZLevelPearlPanelGrid* pGrid = getGrid(nColumn, nRow);
    return pGrid ? pGrid->getPearl() : nullptr;
}

PZLevelPearlPanelGrid* PZLevelPearlPanel::getGrid(int nIndex) const
{
    return nIndex >= 0 && nIndex < PZLevelConfig::CellCount ? m_grids[nIndex] : nullptr;
}

PZLevelPearlPanelGrid* PZLevelPearlPanel::getGrid(int nColumn, int nRow) const
{
    if (nColumn < 0 || nColumn >= PZLevelConfig::Columns || nRow < 0 || nRow >= PZLevelConfig::Rows) return nullptr;
    return m_grids[nColumn + PZLevelConfig::Columns * nRow];
}

PZLevelPearlPanelGrid* PZLevelPearlPanel::getGridByPos(float x, float y) const
{
    // Points far off the board (or not numbers) would not fit the int conversion.
    if (!(x > -1.0e6f && x < 1.0e6f && y > -1.0e6f && y < 1.0e6f)) return nullptr;
    // The point (250, 330) gives column 2 and d = 3, so row 4 - 3 = 1, cell 9. Truncation also
    // lets a point less than one cell left of or below the board count as column 0 or the bottom
    // row.
    const int nColumn = (int)(x / kPanelCellSize);
    const int d = (int)(y / kPanelCellSize);
    if (nColumn < 0 || nColumn >= PZLevelConfig::Columns || d < 0 || d >= PZLevelConfig::Rows) return nullptr;
    return getGrid(nColumn, PZLevelConfig::Rows - 1 - d);
}

bool PZLevelPearlPanel::switchPearl(int a, int b)
{
    PZLevelPearlPanelGrid* pGridA = getGrid(a);
    PZLevelPearlPanelGrid* pGridB = getGrid(b);
    if (!pGridA || !pGridB) return false;
    // Both pearls are fetched before either gets its new cell, so the second lookup cannot see the
    // first move. Each then starts its switch from the corner of the cell it leaves.
    PZPearl* pPearlA = pGridA->getPearl();
    PZPearl* pPearlB = pGridB->getPearl();
    pPearlA->setPearlGrid(pGridB);
    pPearlB->setPearlGrid(pGridA);
    pPearlA->pearlSwitch((float)pGridA->x, (float)pGridA->y);
    pPearlB->pearlSwitch((float)pGridB->x, (float)pGridB->y);
    return true;
}

bool PZLevelPearlPanel::changeDestPearlColor(int nIndex, int nColor)
{
    if (PZPearl* pPearl = getPearl(nIndex)) {
        pPearl->changeColor(nColor);
        pPearl->playEffect(7);
    }
    return true;
}

void PZLevelPearlPanel::getPearlOnAttack(std::vector<PZPearl*>& vecOut)
{
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        PZPearl* pPearl = pGrid->getPearl();
        if (pPearl && pPearl->getUnderAttackTime() > 0) vecOut.push_back(pPearl);
    }
}

void PZLevelPearlPanel::getPearlDied(std::vector<PZPearl*>& vecOut)
{
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        PZPearl* pPearl = pGrid->getPearl();
        if (pPearl && pPearl->getState() == 1) vecOut.push_back(pPearl);
    }
}

PZPearl* PZLevelPearlPanel::getRandomPearlOnLine(int nRow)
{
    if (nRow < 0 || nRow >= PZLevelConfig::Rows) return nullptr;
    std::vector<PZPearl*> living;
    for (int c = 0; c < PZLevelConfig::Columns; ++c) {
        PZPearl* pPearl = getPearlByGrid(c, nRow);
        if (pPearl && pPearl->getState() != 1) living.push_back(pPearl);
    }
    // Keeps the modulo below from dividing by zero, and a row without living pearls uses up no
    // draw. With three living pearls a draw of 7 picks index 1, the second from the left.
    if (living.empty()) return nullptr;
    return living[CBattleRandom::draw() % (int)living.size()];
}

void PZLevelPearlPanel::showPropertyDefenceUpEffect(int nElement, bool bShow)
{
    // With other values turned away here, the default case below stands for 5 alone.
    if (nElement < 1 || nElement > 5) return;
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        PZPearl* pPearl = pGrid->getPearl();
        if (!pPearl || pPearl->getState() == 1) continue;
        switch (nElement) {
        case 1: pPearl->showAnimBlockWater(bShow); break;
        case 2: pPearl->showAnimBlockFire(bShow); break;
        case 3: pPearl->showAnimBlockWood(bShow); break;
        case 4: pPearl->showAnimBlockLight(bShow); break;
        default: pPearl->showAnimBlockDark(bShow); break;
        }
    }
}

void PZLevelPearlPanel::showDefenceUpEffect(bool bShow)
{
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        PZPearl* pPearl = pGrid->getPearl();
        // Dead pearls are skipped for hiding as well as for showing.
        if (pPearl && pPearl->getState() != 1) pPearl->showAnimBlockDefanceUp(bShow);
    }
}

void PZLevelPearlPanel::playEffect(int nEffectId)
{
    for (PZLevelPearlPanelGrid* pGrid : m_grids) {
        PZPearl* pPearl = pGrid->getPearl();
        if (pPearl && pPearl->getState() != 1) pPearl->playEffect(nEffectId);
    }
}
