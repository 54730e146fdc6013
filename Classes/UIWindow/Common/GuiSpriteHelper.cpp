/*
 * Builds a clipping node that shows one sprite through the shape of another and hangs it at the
 * centre of a given UI node. The old clipping node goes first, before any check, so a null result
 * still means the old one has left its parent and the caller's pointer to it must be replaced.
 */
#include "UIWindow/Common/GuiSpriteHelper.h"

#include "misc_nodes/CCClippingNode.h"
#include "modules/UIWidget/UINode.h"
#include "platform/KVResManager.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

CCClippingNode* CGuiSpriteHelper::create_ClippingNode(KelvoUI::CUINode* pNode, CCClippingNode* pOld,
                                                      const char* szStencilFile, const char* szContentFile)
{
    if (pOld) pOld->removeFromParentAndCleanup(true);
    if (!szStencilFile || !*szStencilFile || !szContentFile || !*szContentFile) return nullptr;
    CCSpriteFrame* pStencilFrame = CKVResManager::shared()->getSpriteFrameByFile(szStencilFile);
    CCSpriteFrame* pContentFrame = CKVResManager::shared()->getSpriteFrameByFile(szContentFile);
    if (!pStencilFrame || !pContentFrame || !pNode) return nullptr;
    CCSprite* pStencil = CCSprite::createWithSpriteFrame(pStencilFrame);
    CCSprite* pContent = CCSprite::createWithSpriteFrame(pContentFrame);
    if (!pStencil || !pContent) return nullptr;
    CCClippingNode* pClip = CCClippingNode::create(pStencil);
    if (!pClip) return nullptr;
    pClip->addChild(pContent);
    pClip->setInverted(false);
    // Only stencil pixels with alpha above 0.5 let the content through; at the default threshold
    // of 1 the stencil's whole rectangle would.
    pClip->setAlphaThreshold(0.5f);
    pClip->setAnchorPoint(ccp(0.5f, 0.5f));
    CCSize size = pNode->getContentSize();
    // Both sprites sit at the clipping node's origin, so a 100x60 parent centres them at (50, 30).
    pClip->setPosition(ccp(size.width / 2, size.height / 2));
    pNode->addChild(pClip, 0);
    return pClip;
}
