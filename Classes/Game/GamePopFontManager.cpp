/*
 * Shows a short-lived number, and for a critical hit a mark as well, by adding nodes that animate
 * and then remove themselves. The caller gets no handle back: once added, a node lives as long as
 * its parent keeps it.
 */
#include "Game/GamePopFontManager.h"

#include "Game/BattleResource.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelBMFont.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

namespace {

const int kPopZOrder = 8;
const int kCriticalFlag = 0x80;

// With a scale of 0.8 the node starts at 0.4, peaks at 1.2 wide and 0.96 high, and settles at 0.8.
// The whole run lasts one second.
void pop(CCNode* pParent, CCNode* pNode, float x, float y, float fScaleX, float fScaleY)
{
    pParent->addChild(pNode, kPopZOrder);
    pNode->setPosition(ccp(x, y));
    pNode->setScaleX(fScaleX * 0.5f);
    pNode->setScaleY(fScaleY * 0.5f);
    pNode->runAction(CCSequence::create(CCScaleTo::create(0.2f, fScaleX * 1.5f, fScaleY * 1.2f),
                                        CCScaleTo::create(0.3f, fScaleX, fScaleY),
                                        CCMoveBy::create(0.5f, ccp(0, 64)), CCRemoveSelf::create(true), NULL));
}

}  // namespace

void GamePopFontManager::createPopNum_ver1(CCNode* pParent, const char* szFont, const char* szText, int x, int y,
                                           int nFlags, float fScaleX, float fScaleY)
{
    if (!pParent || !szFont) return;
    CCLabelBMFont* pLabel = CBattleResource::createLabel(szText, szFont);
    if (!pLabel) return;
    pop(pParent, pLabel, (float)x, (float)y, fScaleX, fScaleY);
    if (nFlags & kCriticalFlag) {
        CCSprite* pMark = CBattleResource::createSprite("baoji_pop.png");
        if (pMark) {
            // The mark is raised by its full texture height, unscaled; without a texture it sits
            // at the number's own position.
            const float fHeight = pMark->getTexture() ? (float)pMark->getTexture()->getPixelsHigh() : 0.0f;
            pop(pParent, pMark, (float)x, y + fHeight, fScaleX, fScaleY);
        }
    }
}
