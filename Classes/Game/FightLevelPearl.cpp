/*
 * Redraws a fight pearl when its textures are marked stale, moves it out of its timed states and
 * exchanges its colour, enhance factor and drag flag with a plain record. Drawing and timing are
 * independent: update advances the clock and changes state, while updateTexture acts on the dirty
 * flag. The record has no field for position or state, so neither is copied.
 */
#include "Game/FightLevelPearl.h"

#include "Game/FightLevelConfig.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

void FightLevelPearl::updateTexture()
{
    if (!m_bTexDirty) return;
    m_bTexDirty = false;
    if (m_nPearlType == 0) {
        // Colours start at 1 and their base images sit seven entries apart, so colour 1 reads
        // index 0 and colour 6 reads index 35.
        showTexture(m_pColorSprite, (m_nColor >= 1 && m_nColor <= 6) ? getPearlTex((m_nColor - 1) * 7) : nullptr);
    }
    if (m_bOnDrag) {
        m_pColorSprite->setOpacity(g_PearlOnDragAlpha);
        m_pPlusSprite->setOpacity(g_PearlOnDragAlpha);
    }
    // The overlay follows the colour image's size; without a colour image there is nothing to
    // measure it by.
    CCTexture2D* pColorTexture = m_pColorSprite->getTexture();
    if (m_pPlusSprite->getTexture() && pColorTexture) {
        CCSize size = pColorTexture->getContentSize();
        if (size.width > 0 && size.height > 0) {
            m_pPlusSprite->setScaleX(FightLevelConfig::CellSize / size.width);
            m_pPlusSprite->setScaleY(FightLevelConfig::CellSize / size.height);
        }
    }
}

void FightLevelPearl::update(float dt)
{
    if (m_nState < 6 || m_nState > 8) return;
    m_fStateTime += dt;
    // The switch (6) is timed by the elimination constant too, so changing that constant alters
    // both durations.
    if (m_nState == 8 && m_fStateTime >= g_pearlEliminateTime) {
        changeState(9);
    } else if (m_nState == 7 && m_fStateTime >= g_pearlDropTime) {
        changeState(0);
    } else if (m_nState == 6 && m_fStateTime >= g_pearlEliminateTime) {
        changeState(0);
    }
}

void FightLevelPearl::getPearlData(FightLevelPearlData* pData) const
{
    if (!pData) return;
    pData->nColor = m_nColor;
    pData->fEnhanceFactor = m_fEnhanceFactor;
    pData->nOnDrag = m_bOnDrag ? 1 : 0;
}

void FightLevelPearl::setPearlData(const FightLevelPearlData* pData)
{
    if (!pData) return;
    setColor(pData->nColor);
    setEnhanceFactor(pData->fEnhanceFactor);
    setOnDrag(pData->nOnDrag != 0);
}
