#ifndef __FRIEND_POPUP_H__
#define __FRIEND_POPUP_H__

#include "base/CCObject.h"

namespace cocos2d {
class CCTouch;
}
namespace KelvoUI {
class CUINode;
}

namespace ns_FriendPopup {
// Whether the touch ended outside the node's box around its anchor point (the edges are inside).
bool endedOutside(cocos2d::CCTouch* pTouch, KelvoUI::CUINode* pNode);
// The closing pulse on the root (1.05, a pause, 0.9, a pause), then the target's handler.
void closeWithPulse(KelvoUI::CUINode* pRoot, cocos2d::CCObject* pTarget, cocos2d::SEL_CallFunc pfnClose);
}  // namespace ns_FriendPopup

#endif
