/*
 * Gives windows their small scale animations and the framed text prompts that hold, fade and
 * remove themselves. Both showPrompt forms work out a position in the UI root layer and leave the
 * building to buildPrompt, which adds label and frame as separate children of that layer. A prompt
 * placed by a node is tagged and replaces the previous tagged one, while a prompt placed by
 * coordinates is untagged and leaves the others alone.
 */
#include "UIWindow/Common/GuiAction.h"

#include <algorithm>

#include "Config/DeviceConfig.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "director/CCDirector.h"
#include "label_nodes/CCLabelTTF.h"
#include "modules/UIWidget/UINode.h"
#include "platform/KVResManager.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

namespace ns_GuiAction {
const char* const szFrameLeft = "FrameLeft.png";
const char* const szFrameMiddle = "FrameMiddle.png";
const char* const szFrameRight = "FrameRight.png";
const char* const szPromptFont = "黑体";
}  // namespace ns_GuiAction

namespace {

CCSprite* frameSprite(const char* szFile)
{
    CCSpriteFrame* pFrame = CKVResManager::shared()->getSpriteFrameByFile(szFile);
    return pFrame ? CCSprite::createWithSpriteFrame(pFrame) : nullptr;
}

void fadeAway(CCNode* pNode, float fFadeTime)
{
    // Each piece removes itself at the end of its own sequence, so nobody has to keep a pointer to
    // the prompt.
    pNode->runAction(CCSequence::create(CCDelayTime::create(ns_GuiAction::kPromptHoldTime),
                                        CCFadeOut::create(fFadeTime), CCRemoveSelf::create(true), NULL));
}

// Label, then the three frame pieces beneath it; a missing piece stops after the label.
void buildPrompt(CCNode* pLayer, const char* szText, const CCPoint& position, float fFontSize, float fFadeTime,
                 bool bTagged)
{
    using namespace ns_GuiAction;
    // The font size follows the content scale: size 20 at a factor of 2 is created as 40.
    CCLabelTTF* pLabel =
        CCLabelTTF::create(szText, szPromptFont, fFontSize * CCDirector::sharedDirector()->getContentScaleFactor());
    if (!pLabel) return;
    pLabel->setAnchorPoint(ccp(0.5f, 0.5f));
    pLabel->setPosition(position);
    pLayer->addChild(pLabel, kPromptZOrder, bTagged ? kPromptTagLabel : kCCNodeTagInvalid);

    CCSprite* pMiddle = frameSprite(szFrameMiddle);
    if (!pMiddle) return;
    CCSprite* pLeft = frameSprite(szFrameLeft);
    if (!pLeft) return;
    CCSprite* pRight = frameSprite(szFrameRight);
    if (!pRight) return;
    // The pieces are added only once all three exist, so a partial frame is never shown.
    pLayer->addChild(pMiddle, kPromptFrameZOrder, bTagged ? kPromptTagMiddle : kCCNodeTagInvalid);
    pLayer->addChild(pLeft, kPromptFrameZOrder, bTagged ? kPromptTagLeft : kCCNodeTagInvalid);
    pLayer->addChild(pRight, kPromptFrameZOrder, bTagged ? kPromptTagRight : kCCNodeTagInvalid);

    float fLabelWidth = pLabel->getContentSize().width;
    float fLeftWidth = pLeft->getContentSize().width;
    float fMiddleWidth = pMiddle->getContentSize().width;
    float fRightWidth = pRight->getContentSize().width;
    // The middle stretches over the label's width less both ends, plus a fifth of its own width as
    // margin. With a label of 200, ends of 20 and a middle of 40 the scale is 160 / 40 + 0.2 =
    // 4.2, so the middle is 168 wide and the frame 208. The test avoids dividing by a width of 0.
    float fMiddleScale = fMiddleWidth > 0 ? (fLabelWidth - fLeftWidth - fRightWidth) / fMiddleWidth + 0.2f : 1.0f;
    pMiddle->setScaleX(fMiddleScale);
    CCSprite* pieces[3] = {pLeft, pMiddle, pRight};
    for (CCSprite* pPiece : pieces) {
        pPiece->setScaleY(1.5f);
        pPiece->setAnchorPoint(ccp(0.5f, 0.5f));
    }
    float fHalfMiddle = fMiddleScale * fMiddleWidth / 2;
    // A long text beside the screen's edge would be cut: the prompt moves in until its frame
    // fits (a prompt wider than the screen stays centred on it).
    CCPoint at = position;
    // Takes the wider end, so both sides fit even when the ends differ. In the example above it is
    // 84 + 20 = 104.
    const float fHalfFrame = std::max(fHalfMiddle + fLeftWidth, fHalfMiddle + fRightWidth);
    const CCSize ui = CDeviceConfig::getUISize();
    // On a screen 480 wide, a half frame of 104 keeps x between 104 and 376: a prompt asked for at
    // 50 moves to 104.
    if (fHalfFrame * 2 <= ui.width) at.x = std::min(std::max(at.x, fHalfFrame), ui.width - fHalfFrame);
    else at.x = ui.width / 2;
    pLabel->setPosition(at);
    pMiddle->setPosition(at);
    // The pieces are anchored at their centres, so each end sits half its own width beyond the
    // middle: at x 104 the left end is centred on 10 and covers 0 to 20.
    pLeft->setPosition(ccp(at.x - fHalfMiddle - fLeftWidth / 2, at.y));
    pRight->setPosition(ccp(at.x + fHalfMiddle + fRightWidth / 2, at.y));

    // Label and pieces get the same hold and fade times, so the prompt disappears as a whole.
    fadeAway(pLabel, fFadeTime);
    for (CCSprite* pPiece : pieces) fadeAway(pPiece, fFadeTime);
}

}  // namespace

void CGuiAction::runScaleAction(KelvoUI::CUINode* pNode)
{
    if (!pNode) return;
    // Stops a run still in progress and starts again from full size, so quick repeats don't pile
    // up. It also ends any other action on the node.
    pNode->stopAllActions();
    pNode->setScale(1.0f);
    pNode->runAction(CCSequence::create(CCScaleTo::create(0.1f, 1.6f), CCScaleTo::create(0.1f, 1.0f),
                                        CCScaleTo::create(0.1f, 0.8f), CCScaleTo::create(0.1f, 1.0f), NULL));
}

void CGuiAction::runShowScaleAction(KelvoUI::CUINode* pNode, float fDuration)
{
    if (!pNode) return;
    // Starts from nothing, so the node is invisible until the action's first steps; running
    // actions are not stopped here.
    pNode->setScale(0.0f);
    pNode->runAction(CCScaleTo::create(fDuration, 1.0f));
}

void CGuiAction::showPrompt(const char* szText, float x, float y, float fFontSize, float fFadeTime)
{
    if (!szText || !*szText) return;
    CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer();
    if (!pLayer) return;
    CCPoint position(x, y);
    // Exactly (0, 0) stands for the middle of the screen, so it can't be used to ask for the
    // corner.
    if (x == 0 && y == 0) {
        CCSize ui = CDeviceConfig::getUISize();
        position = CCPoint(ui.width / 2, ui.height / 2);
    }
    buildPrompt(pLayer, szText, position, fFontSize, fFadeTime, false);
}

void CGuiAction::showPrompt(const char* szText, KelvoUI::CUINode* pNode, float fFontSize, float fFadeTime)
{
    if (!szText || !*szText || !pNode) return;
    CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer();
    if (!pLayer) return;
    // Walks the tags from label to right piece, so the constants must stay consecutive, with the
    // other two between them. The inner loop clears every child with the tag, as getChildByTag
    // returns one at a time.
    for (int nTag = ns_GuiAction::kPromptTagLabel; nTag <= ns_GuiAction::kPromptTagRight; ++nTag) {
        while (CCNode* pOld = pLayer->getChildByTag(nTag)) {
            pOld->stopAllActions();
            pOld->removeFromParentAndCleanup(true);
        }
    }
    // The centre of the node where the screen shows it (a node away from the corner included).
    CCSize size = pNode->getContentSize();
    // Goes through world space because the prompt becomes a child of the layer, not of the node.
    CCPoint centre = pLayer->convertToNodeSpace(pNode->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2)));
    buildPrompt(pLayer, szText, centre, fFontSize, fFadeTime, true);
}
