/*
 * Small helpers for friend popups: a hit test for touches outside a box, a closing animation that
 * ends in a callback, and the switching of a card's profile lines.
 */
#include "UIWindow/Friend/FriendPopup.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "modules/UIWidget/UINode.h"
#include "touch/CCTouch.h"
#include "UIWindow/UIWindow.h"

namespace ns_FriendPopup {

bool endedOutside(cocos2d::CCTouch* pTouch, KelvoUI::CUINode* pNode)
{
    // A missing touch or node counts as inside.
    if (!pTouch || !pNode) return false;
    const cocos2d::CCPoint pt = pNode->convertToNodeSpaceAR(pTouch->getLocation());
    // Half the size on each side fits an anchor in the middle: at width 200, x = 100 is inside and
    // 101 outside.
    const cocos2d::CCSize size = pNode->getContentSize();
    return pt.x < -size.width / 2 || pt.x > size.width / 2 || pt.y < -size.height / 2 || pt.y > size.height / 2;
}

void closeWithPulse(KelvoUI::CUINode* pRoot, cocos2d::CCObject* pTarget, cocos2d::SEL_CallFunc pfnClose)
{
    using namespace cocos2d;
    // With nothing to animate, the handler runs at once, before this call returns.
    if (!pRoot) {
        (pTarget->*pfnClose)();
        return;
    }
    // The steps add up to 0.5 seconds before the handler runs; NULL ends the argument list.
    pRoot->runAction(CCSequence::create(CCScaleTo::create(0.1f, 1.05f), CCDelayTime::create(0.1f),
                                        CCScaleTo::create(0.1f, 0.9f), CCDelayTime::create(0.1f),
                                        CCCallFunc::create(pTarget, pfnClose), NULL));
}

void showProfile(CUIWindow* pWindow, bool bPlayer, const std::string& strGuild)
{
    if (!pWindow) return;
    pWindow->setUIVisible("Text_IDLabel", bPlayer);
    pWindow->setUIVisible("Text_SocialLabel", bPlayer && !strGuild.empty());
    pWindow->setUIVisible("Text_Word_Empty", !bPlayer);
}

}  // namespace ns_FriendPopup
