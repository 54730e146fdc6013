#ifndef __GUI_HERO_SELECTION_ITEM_H__
#define __GUI_HERO_SELECTION_ITEM_H__

#include "base/CCObject.h"

namespace KelvoUI {
class CUIInterface;
}
struct HeroTeamMemberItem;

// Fills one entry of the team formation window's hero list ("HeroSelectionItem.uii") from an own
// hero and tags its select and info buttons with the entry's list position.
class CGuiHeroSelectionItem : public cocos2d::CCObject
{
public:
    ~CGuiHeroSelectionItem() override;

    static void processHeroSelectionItem(KelvoUI::CUIInterface* pItem, const HeroTeamMemberItem& hero,
                                         cocos2d::CCObject* pSelectTarget, cocos2d::SEL_CallFuncI pfnSelect,
                                         cocos2d::CCObject* pInfoTarget, cocos2d::SEL_CallFuncI pfnInfo, int nIndex);
    // How many of the seven stars are lit for a card's Stars.
    static int activeStars(int nStars) { return nStars < 0 ? 0 : nStars > 7 ? 7 : nStars; }
};

#endif
