#ifndef __GUI_INS_TEAM_HERO_ITEM_H__
#define __GUI_INS_TEAM_HERO_ITEM_H__

#include "base/CCObject.h"

namespace KelvoUI {
class CUIInterface;
}
struct HeroTeamMemberItem;
struct FriendHeroMemberItem;

// Fills one item of window 27's hero list ("InstanceTeam_Item.uii") from an own or a friend's
// hero and binds its selection button to the window's handler with the item's list position.
class CGuiInsTeamHeroItem
{
public:
    static void processHeroSelectionItem(KelvoUI::CUIInterface* pItem, HeroTeamMemberItem& hero, cocos2d::CCObject* pTarget,
                                         cocos2d::SEL_CallFuncI pfnHandler, int nTag);
    static void processHeroSelectionItem(KelvoUI::CUIInterface* pItem, FriendHeroMemberItem& hero, cocos2d::CCObject* pTarget,
                                         cocos2d::SEL_CallFuncI pfnHandler, int nTag);
};

#endif
