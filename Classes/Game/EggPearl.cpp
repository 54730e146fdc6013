/*
 * Drives one egg pearl's look and its timed states. update adds the frame time to a clock and
 * calls changeState when the time is up: 2 goes on to 3, 4 and 8 go to 9, and 5, 6 and 7 return to
 * 0. updateTexture picks an image from type and colour, but only while m_bTexDirty is set. The
 * data pair carries colour, type and drag flag from one pearl to another.
 */
#include "Game/EggPearl.h"

#include <cmath>

#include "director/CCDirector.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;

namespace {
// By colour 1 water .. 6 heart; the fire image carries no suffix.
const char* const kBombTex[4][6] = {
    {"bomb_4_5.png", "bomb_4.png", "bomb_4_1.png", "bomb_4_2.png", "bomb_4_3.png", "bomb_4_4.png"},
    {"bomb_3_5.png", "bomb_3.png", "bomb_3_1.png", "bomb_3_2.png", "bomb_3_3.png", "bomb_3_4.png"},
    {"bomb_1_5.png", "bomb_1.png", "bomb_1_1.png", "bomb_1_2.png", "bomb_1_3.png", "bomb_1_4.png"},
    {"bomb_2_5.png", "bomb_2.png", "bomb_2_1.png", "bomb_2_2.png", "bomb_2_3.png", "bomb_2_4.png"},
};

// Scales each axis on its own, so proportions are not kept: a 54 x 108 texture in a 108 x 108 cell
// gets scales 2 and 1. Without a texture, or with an empty one, the scale stays and no division by
// zero happens.
void fitToCell(CCSprite* pSprite, int nWidth, int nHeight)
{
    CCTexture2D* pTexture = pSprite->getTexture();
    if (!pTexture) return;
    CCSize size = pTexture->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    pSprite->setScaleX(nWidth / size.width);
    pSprite->setScaleY(nHeight / size.height);
}
}  // namespace

const char* EggPearl::getBombTexName(int nType, int nColor)
{
    if (nColor < 1 || nColor > 6) return nullptr;
    // Types 2, 3, 6 and 7 map to table rows 0 to 3: type 6 with colour 3 gives bomb_1_1.png.
    switch (nType) {
    case 2: return kBombTex[0][nColor - 1];
    case 3: return kBombTex[1][nColor - 1];
    case 6: return kBombTex[2][nColor - 1];
    case 7: return kBombTex[3][nColor - 1];
    default: return nullptr;
    }
}

void EggPearl::updateTexture()
{
    if (!m_bTexDirty) return;
    // Re-initialising the sprite blanks it, and clearing the flag keeps it blank until something
    // marks the pearl dirty again.
    if (m_nState == 4 || m_nState == 8 || m_nState == 9) {
        m_pColorSprite->init();
        m_bTexDirty = false;
        return;
    }
    CCTextureCache* pCache = CCTextureCache::sharedTextureCache();
    if (m_nPearlType == 0) {
        showTexture(m_pColorSprite, (m_nColor >= 1 && m_nColor <= 6) ? getPearlTex((m_nColor - 1) * 7) : nullptr);
    } else if (const char* szBomb = getBombTexName(m_nPearlType, m_nColor)) {
        showTexture(m_pColorSprite, pCache->addImage(szBomb));
    } else if (m_nPearlType == 1) {
        showTexture(m_pColorSprite, pCache->addImage("bomb_6.png"));
    } else if (m_nPearlType == 8) {
        showTexture(m_pColorSprite, pCache->addImage("pearlBlock.png"));
    }
    if (m_bOnDrag) {
        m_pColorSprite->setOpacity(g_PearlOnDragAlpha);
        m_pPlusSprite->setOpacity(g_PearlOnDragAlpha);
    }
    fitToCell(m_pColorSprite, m_nWidth, m_nHeight);
    fitToCell(m_pPlusSprite, m_nWidth, m_nHeight);
    m_bTexDirty = false;
}

void EggPearl::update(float dt)
{
    switch (m_nState) {
    case 2:
        m_fStateTime += dt;
        // The scale swings between 1.0 and 1.3 in about 12.6 frames; using the global frame count
        // keeps lit bombs in step.
        m_pColorSprite->setScale(1.15f + 0.15f * std::sin(0.5f * (float)CCDirector::sharedDirector()->getTotalFrames()));
        if (m_fStateTime >= g_bombLightTime) changeState(3);
        break;
    case 4:
        m_fStateTime += dt;
        if (m_fStateTime >= g_bombExplodeTime) {
            // Back to type 0 before state 9, so a spent bomb does not stay a bomb.
            setPearlType(0);
            resetNormal();
            changeState(9);
        }
        break;
    case 5:
        m_fStateTime += dt;
        if (m_fStateTime >= g_bombGenerateTime) changeState(0);
        break;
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
        if (m_fStateTime >= g_pearlEliminateTime) changeState(9);
        break;
    default: break;
    }
}

void EggPearl::onEnterState(int nState)
{
    if (nState == 3) m_pColorSprite->setScale(1.0f);
}

void EggPearl::getPearlData(EggPearlData* pData) const
{
    if (!pData) return;
    pData->nColor = m_nColor;
    pData->nPearlType = m_nPearlType;
    pData->nOnDrag = m_bOnDrag ? 1 : 0;
}

void EggPearl::setPearlData(const EggPearlData* pData)
{
    if (!pData) return;
    setColor(pData->nColor);
    setPearlType(pData->nPearlType);
    setOnDrag(pData->nOnDrag != 0);
    // Marked stale so the next updateTexture shows the copied values.
    m_bTexDirty = true;
}
