/*
 * Shows, moves and animates one pearl of a battle board and carries it through its states. Each
 * pearl holds a node with a colour sprite and an overlay, and the node is hung on a panel.
 * Changing the colour or type only stores the number and raises m_bTexDirty; the redraw is left to
 * an override of updateTexture. changeState is the usual road between states and calls the exit
 * and enter hooks around the switch, while a move or effect started here runs on its own and does
 * not change the state when it finishes. The free functions at the end answer which colour
 * restrains which.
 */
#include "Game/BasePearl.h"

#include <string>
#include "Audio/AudioManager.h"
#include "Game/BattleRandom.h"
#include "Game/PearlMoveTo.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;

const float g_bombGenerateTime = 0.5f;
const float g_bombExplodeTime = 0.5f;
const float g_bombLightTime = 0.5f;
const float g_pearlUnderAttackTime = 1.0f;
const float g_pearlSwitchTime = 0.15f;
const float g_pearlDropTime = 0.3f;
const float g_pearlEliminateTime = 0.4f;
const int g_PearlOnDragAlpha = 64;
const char* const g_PearlPlusTexture = "pearl_plus.png";

namespace {

// Seven names per colour in the order water, fire, wood, light, dark, heart, so colour c starts at
// index 7 * (c - 1). getPearlTextureName relies on this stride: a name added to one colour must be
// added to all six.
const char* const kPearlTexNames[42] = {
    "pearl_water.png", "water_80.png", "water_60.png", "water_40.png", "water_20.png", "water_00.png",
    "pearl_water_dark.png",
    "pearl_fire.png", "fire_80.png", "fire_60.png", "fire_40.png", "fire_20.png", "fire_00.png",
    "pearl_fire_dark.png",
    "pearl_wood.png", "wood_80.png", "wood_60.png", "wood_40.png", "wood_20.png", "wood_00.png",
    "pearl_wood_dark.png",
    "pearl_light.png", "light_80.png", "light_60.png", "light_40.png", "light_20.png", "light_00.png",
    "pearl_light_dark.png",
    "pearl_dark.png", "dark_80.png", "dark_60.png", "dark_40.png", "dark_20.png", "dark_00.png",
    "pearl_dark_dark.png",
    "pearl_heart.png", "heart_80.png", "heart_60.png", "heart_40.png", "heart_20.png", "heart_00.png",
    "pearl_heart_dark.png",
};

const char* const kBombTexNames[6] = {
    "bomb_2_5.png", "bomb_2.png", "bomb_2_1.png", "bomb_2_2.png", "bomb_2_3.png", "bomb_2_4.png",
};

const int kEffectZOrder = 3;
const float kEffectLife = 2.0f;

void playSound(E_SoundEffectId eId)
{
    CAudioManager::shared()->playSoundEffect(eId, false);
}

}  // namespace

BasePearl::BasePearl()
    : m_nColor(0), m_nPearlType(0), m_nWidth(0), m_nHeight(0), m_fEnhanceFactor(1.0f), m_bOnDrag(false),
      m_bTexDirty(false), m_nState(0), m_fStateTime(0), m_nPendingBombType(-1), m_pGrid(nullptr),
      m_pPanelNode(nullptr), m_pPearlNode(nullptr), m_pColorSprite(nullptr), m_pPlusSprite(nullptr),
      m_pEliminateAnimation(nullptr)
{
    m_pPearlNode = CCNode::create();
    // create() hands out autoreleased objects, so the pearl retains each one until its destructor.
    // The sprites are retained apart from the node because clear() takes them off it and adds them
    // again.
    m_pPearlNode->retain();
    m_pColorSprite = CCSprite::create();
    m_pColorSprite->retain();
    m_pPlusSprite = CCSprite::create();
    m_pPlusSprite->retain();
    m_pPearlNode->addChild(m_pColorSprite);
    m_pPearlNode->addChild(m_pPlusSprite);
}

BasePearl::~BasePearl()
{
    // The node's actions (an effect's timed removal, a move) hold it and its children through
    // the action manager: stopped here, or a pearl that dies while they run would keep them for
    // good.
    m_pPearlNode->cleanup();
    m_pColorSprite->release();
    m_pPlusSprite->release();
    m_pPearlNode->release();
}

// Unlike setColor, this marks the texture dirty even when the colour stays the same.
bool BasePearl::changeColor(int nColor)
{
    m_nColor = nColor;
    m_bTexDirty = true;
    return true;
}

bool BasePearl::isCanEliminate() { return m_nState == 0; }

bool BasePearl::isCanSwitch() { return m_nState == 0 || m_nState == 6; }

void BasePearl::setPanelNode(CCNode* pPanel)
{
    // The node owns the animation and this pointer is not retained, so it is dropped together with
    // the child. The next eliminate() creates a new one.
    if (m_pEliminateAnimation) {
        m_pEliminateAnimation->removeFromParent();
        m_pEliminateAnimation = nullptr;
    }
    m_pPanelNode = pPanel;
    // The pearl's own reference keeps the node alive between the two parents.
    m_pPearlNode->removeFromParent();
    if (pPanel) pPanel->addChild(m_pPearlNode);
}

void BasePearl::showTexture(CCSprite* pSprite, CCTexture2D* pTexture)
{
    if (!pTexture) {
        pSprite->init();
        return;
    }
    pSprite->setTexture(pTexture);
    CCSize size = pTexture->getContentSize();
    // Setting a texture does not resize the sprite, so the rectangle is set to the full texture as
    // well.
    pSprite->setTextureRect(CCRectMake(0, 0, size.width, size.height));
}

void BasePearl::onEnhanceFactorChanged()
{
    // Exactly 1.0 means not enhanced and empties the overlay; any other factor, even one below 1,
    // shows the plus picture.
    if (m_fEnhanceFactor == 1.0f) {
        m_pPlusSprite->init();
        return;
    }
    m_pPlusSprite->setVisible(true);
    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(g_PearlPlusTexture);
    if (pTexture) {
        m_pPlusSprite->setTexture(pTexture);
        CCSize size = pTexture->getContentSize();
        m_pPlusSprite->setTextureRect(CCRectMake(0, 0, size.width, size.height));
    }
    // An overlay that appears during a drag has to be as faint as the colour sprite beside it.
    m_pPlusSprite->setOpacity(m_bOnDrag ? g_PearlOnDragAlpha : 255);
}

void BasePearl::changeState(int nState)
{
    if (nState == m_nState) return;
    // The exit hook still sees the old state and its elapsed time. The enter hook runs last, with
    // the new state set and the time at 0, so it may itself change the state again.
    onExitState(m_nState);
    m_nState = nState;
    m_fStateTime = 0;
    onEnterState(nState);
}

void BasePearl::drop(float x, float y)
{
    if (m_nState != 0) return;
    changeState(7);
    m_pPearlNode->setPosition(ccp(x, y));
    if (m_pGrid) {
        // The target is the cell's corner in display units: with 80 x 80 pearls, display column 3
        // and display row 2 give (240, 160). Without a cell the pearl enters state 7 but stays at
        // (x, y).
        CCPoint end((float)(m_nWidth * m_pGrid->displayColumn), (float)(m_nHeight * m_pGrid->displayRow));
        m_pPearlNode->runAction(CCPearlMoveTo::create(g_pearlDropTime, end));
    }
    playSound(SEI_PearlDrop);
}

void BasePearl::pearlSwitch(float x, float y)
{
    changeState(6);
    // A move still running would pull the node towards its old target at the same time as the new
    // one.
    m_pPearlNode->stopAllActions();
    m_pPearlNode->setPosition(ccp(x, y));
    if (m_pGrid) {
        m_pPearlNode->runAction(CCPearlMoveTo::create(g_pearlSwitchTime, ccp((float)m_pGrid->x, (float)m_pGrid->y)));
    }
    playSound(SEI_PearSwap);
}

void BasePearl::setColor(int nColor)
{
    if (nColor == m_nColor) return;
    m_nColor = nColor;
    m_bTexDirty = true;
}

void BasePearl::setPearlType(int nType)
{
    if (nType == m_nPearlType) return;
    m_nPearlType = nType;
    m_bTexDirty = true;
}

// Undoes enhancement, drag, hiding and state. Colour, pearl type, pending bomb type and cell are
// kept, so a caller that reuses the pearl sets those itself.
void BasePearl::resetNormal()
{
    m_fEnhanceFactor = 1.0f;
    onEnhanceFactorChanged();
    // onEnhanceFactorChanged is virtual, so the overlay is emptied here whatever an override did
    // with it.
    m_pPlusSprite->init();
    m_pColorSprite->setVisible(true);
    m_pPlusSprite->setVisible(true);
    m_bOnDrag = false;
    m_pColorSprite->setOpacity(255);
    m_pPlusSprite->setOpacity(255);
    if (m_nState != 0) {
        onExitState(m_nState);
        m_nState = 0;
        m_fStateTime = 0;
        onEnterState(0);
    }
    m_bTexDirty = true;
}

void BasePearl::setEnhanceFactor(float fFactor)
{
    m_fEnhanceFactor = fFactor;
    onEnhanceFactorChanged();
}

void BasePearl::setOnDrag(bool bOnDrag)
{
    m_bOnDrag = bOnDrag;
    GLubyte opacity = bOnDrag ? g_PearlOnDragAlpha : 255;
    m_pColorSprite->setOpacity(opacity);
    m_pPlusSprite->setOpacity(opacity);
}

void BasePearl::setVisible(bool bVisible)
{
    m_pColorSprite->setVisible(bVisible);
    m_pPlusSprite->setVisible(bVisible);
}

void BasePearl::setOpacity(int nOpacity)
{
    // Wraps into 0..255 instead of clamping: 256 becomes 0 and 300 becomes 44. The remainder of a
    // negative number is negative in C++, hence the added 256: -1 becomes 255.
    GLubyte opacity = (GLubyte)(((nOpacity % 256) + 256) % 256);
    m_pColorSprite->setOpacity(opacity);
    m_pPlusSprite->setOpacity(opacity);
}

void BasePearl::setSize(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    // Integer halves, as in cellCentre, so sprites and effects share one centre: a width of 85
    // gives 42.
    CCPoint centre((float)(nWidth / 2), (float)(nHeight / 2));
    m_pColorSprite->setPosition(centre);
    m_pPlusSprite->setPosition(centre);
}

void BasePearl::setPos(float x, float y) { m_pPearlNode->setPosition(ccp(x, y)); }

void BasePearl::resetPos()
{
    if (!m_pGrid) return;
    m_pPearlNode->setPosition(ccp((float)(m_nWidth * m_pGrid->displayColumn), (float)(m_nHeight * m_pGrid->displayRow)));
}

// Uses the cell's pixel position and stops a running move, whereas resetPos uses the display cell
// and leaves actions running.
void BasePearl::setPosByGrid(PearlGrid* pGrid)
{
    m_pPearlNode->stopAllActions();
    if (pGrid) m_pPearlNode->setPosition(ccp((float)pGrid->x, (float)pGrid->y));
}

void BasePearl::setPearlGrid(PearlGrid* pGrid)
{
    m_pGrid = pGrid;
    // The cell the pearl leaves still points to it, so when two pearls trade places both must be
    // linked to their new cells.
    if (pGrid) pGrid->pearl = this;
}

// Removing the sprites with cleanup also stops their actions, such as the shrinking of a new bomb.
// They are added back in the constructor's order, which keeps the overlay above the colour.
void BasePearl::clear()
{
    m_pPearlNode->removeChild(m_pColorSprite, true);
    m_pPearlNode->removeChild(m_pPlusSprite, true);
    m_pPearlNode->removeAllChildrenWithCleanup(true);
    m_pEliminateAnimation = nullptr;
    m_pPearlNode->addChild(m_pColorSprite);
    m_pPearlNode->addChild(m_pPlusSprite);
}

bool BasePearl::bombGenerate(int nType)
{
    if (m_nState != 0 || m_nPearlType != 0) return false;
    m_nPendingBombType = -1;
    // The type is stored before the state changes, so the enter hook already sees the bomb. Type 0
    // plays the same appearance on a pearl that stays normal.
    if (nType != 0) {
        m_nPearlType = nType;
        m_bTexDirty = true;
    }
    changeState(5);
    playSound(SEI_BtnCommon01);
    m_pColorSprite->setScale(1.8f);
    m_pColorSprite->runAction(CCScaleTo::create(g_bombGenerateTime, 1.0f));
    return true;
}

bool BasePearl::bombLight()
{
    changeState(2);
    playEffect("zhuzibaozha", cellCentre());
    return true;
}

bool BasePearl::bombExplode()
{
    if (m_nState != 3) return false;
    changeState(4);
    playSound(SEI_Bomb);
    // Only the pearl's own sprite: the panel node is shared by the whole board.
    m_pColorSprite->stopAllActions();
    // Stopping a scale action midway leaves the sprite at whatever size it had reached.
    m_pColorSprite->setScale(1.0f);
    m_bTexDirty = true;
    return true;
}

bool BasePearl::eliminate()
{
    if (m_nState != 0) return false;
    if (m_nPearlType == 0) {
        // Hides the two sprites rather than the node, because the animation is a child of the node
        // and would vanish with it. resetNormal shows them again.
        setVisible(false);
        // Created at the first elimination and replayed later. If it cannot be created, the pearl
        // still goes to state 8.
        if (!m_pEliminateAnimation) {
            m_pEliminateAnimation = spine::SkeletonAnimation::createWithFile("xiaoshi.json", "xiaoshi.atlas", 1.0f);
            if (m_pEliminateAnimation) {
                m_pPearlNode->addChild(m_pEliminateAnimation, kEffectZOrder);
                m_pEliminateAnimation->setPosition(cellCentre());
            }
        }
        if (m_pEliminateAnimation) m_pEliminateAnimation->setAnimation(0, "play", false);
        changeState(8);
    } else if (isBomb()) {
        bombLight();
    }
    return true;
}

void BasePearl::setEliminated()
{
    m_nState = 9;
    m_fStateTime = 0;
    m_bTexDirty = true;
}

void BasePearl::playEffect(const char* szName, const CCPoint& point)
{
    if (!szName || !*szName) return;
    std::string strName = szName;
    spine::SkeletonAnimation* pEffect =
        spine::SkeletonAnimation::createWithFile((strName + ".json").c_str(), (strName + ".atlas").c_str(), 1.0f);
    if (!pEffect) return;
    m_pPearlNode->addChild(pEffect, kEffectZOrder);
    pEffect->setPosition(point);
    pEffect->setAnimation(0, "play", false);
    // The effect removes itself after two seconds, whether or not its animation has ended; clear()
    // can take it away sooner. The closing NULL ends the variable argument list.
    pEffect->runAction(CCSequence::create(CCDelayTime::create(kEffectLife), CCRemoveSelf::create(true), NULL));
}

// Looks the id up in a fixed table and does nothing for an id that is not there. Lowered effects
// play 20 units below the centre: with a height of 80, effect 5 plays at y = 20.
void BasePearl::playEffect(int nEffectId)
{
    struct SC_Effect
    {
        int nId;
        const char* szName;
        bool bLower;
        bool bSound;
    };
    static const SC_Effect kEffects[] = {
        {4, "shanbi", false, false},         {5, "jianshang", true, false},
        {7, "toutianhuanri", false, true},   {8, "toutianhuanri", false, true},
        {10, "fuhuo", true, false},          {14, "doupeng", false, false},
        {15, "huifu", false, false},         {17, "denfense_pu", false, false},
        {19, "denfense_huo", false, false},  {20, "denfense_shui", false, false},
        {21, "denfense_mu", false, false},   {22, "denfense_guang", false, false},
        {23, "denfense_an", false, false},
    };
    for (const SC_Effect& effect : kEffects) {
        if (effect.nId != nEffectId) continue;
        CCPoint point = cellCentre();
        if (effect.bLower) point.y -= 20;
        playEffect(effect.szName, point);
        if (effect.bSound) playSound(SEI_PearlChange);
        return;
    }
}

CCTexture2D* BasePearl::getPearlTex(int nIndex)
{
    const char* szName = getPearlTexName(nIndex);
    return szName ? CCTextureCache::sharedTextureCache()->addImage(szName) : nullptr;
}

const char* BasePearl::getPearlTexName(int nIndex)
{
    return (nIndex >= 0 && nIndex < 42) ? kPearlTexNames[nIndex] : nullptr;
}

const char* BasePearl::getPearlTextureName(int nColor)
{
    // Colour 4 gives index 21, pearl_light.png.
    return (nColor >= 1 && nColor <= 6) ? kPearlTexNames[7 * (nColor - 1)] : nullptr;
}

const char* BasePearl::getBombTextureName(int nValue)
{
    return (nValue >= 1 && nValue <= 6) ? kBombTexNames[nValue - 1] : nullptr;
}

CCPoint BasePearl::cellCentre() const { return CCPoint((float)(m_nWidth / 2), (float)(m_nHeight / 2)); }

int calColorRelation(int a, int b)
{
    if (a < 1 || a > 5) return 0;
    // The colour each of 1..5 restrains: water fire, fire wood, wood water, light and dark each other.
    static const int kRestrains[6] = {0, 2, 3, 1, 5, 4};
    if (b >= 1 && b <= 5) {
        // Water against fire (1, 2) gives 1, and fire against water (2, 1) gives 2. Light and dark
        // restrain each other, so this first test answers 1 both ways and 2 never arises between
        // them. Equal colours, or a heart as b, give 3.
        if (kRestrains[a] == b) return 1;
        if (kRestrains[b] == a) return 2;
    }
    return 3;
}

int getRelationColor(int nColor, int nKind)
{
    if (nColor < 1 || nColor > 5) return nColor;
    static const int kRestrains[6] = {0, 2, 3, 1, 5, 4};
    // The inverse of kRestrains: water restrains fire, so entry 2 holds 1. A change to one table
    // has to be made in the other and in calColorRelation's copy.
    static const int kRestrainedBy[6] = {0, 3, 1, 2, 5, 4};
    if (nKind == 2) return kRestrains[nColor];
    if (nKind == 1) return kRestrainedBy[nColor];
    return nColor;
}

// Colour 6, the heart row of the texture table, lies outside the drawn range.
int getRandomPearlWithoutHeartPearl() { return CBattleRandom::range(1, 5); }
