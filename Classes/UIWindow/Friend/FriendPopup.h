#ifndef __FRIEND_POPUP_H__
#define __FRIEND_POPUP_H__

#include <string>

#include "base/CCObject.h"

namespace cocos2d {
class CCTouch;
}
namespace KelvoUI {
class CUINode;
}
class CUIWindow;

namespace ns_FriendPopup {
// Whether the touch ended outside the node's box around its anchor point (the edges are inside).
bool endedOutside(cocos2d::CCTouch* pTouch, KelvoUI::CUINode* pNode);
// The closing pulse on the root (1.05, a pause, 0.9, a pause), then the target's handler.
void closeWithPulse(KelvoUI::CUINode* pRoot, cocos2d::CCObject* pTarget, cocos2d::SEL_CallFunc pfnClose);
// The profile lines of a player card: with a player, the "ID:" caption and the "公会:" one only
// beside a guild; without one, "Text_Word_Empty" in their place, so the card never shows bare
// captions.
void showProfile(CUIWindow* pWindow, bool bPlayer, const std::string& strGuild);
}  // namespace ns_FriendPopup

#endif
