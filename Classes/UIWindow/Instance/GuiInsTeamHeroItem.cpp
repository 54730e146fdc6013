/*
 * Fills one entry of the hero list and binds its selection button. The two public overloads check
 * their input and get the card, then share one template that draws own and friend heroes alike,
 * differing only in the relief mark. No state is kept between calls.
 */
#include "UIWindow/Instance/GuiInsTeamHeroItem.h"

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNConstData.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

namespace {
// Gives null both when the name is unknown and when the node has another type, so each caller
// tests the result and a layout without that node is simply filled less.
template <class T>
T* nodeInItem(CUIInterface* pItem, const char* szName)
{
    return dynamic_cast<T*>(pItem->getUINodeByName(szName));
}

// Shared by own and friend heroes: both cards carry the hero, stars and card level.
template <class Card>
void fill(CUIInterface* pItem, const Card* pCard, bool bRelief, bool bSelected, cocos2d::CCObject* pTarget,
          cocos2d::SEL_CallFuncI pfnHandler, int nTag)
{
    CUINode* pRelief = pItem->getUINodeByName("Textrue_Relief");
    // Only the icon and the property need the hero's definition. Frame, level and stars come from
    // the card, so an unknown hero id still gives a usable entry with a working button.
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    if (auto* p = nodeInItem<CUINode_Texture>(pItem, "Textrue_HeroFrame"))
        p->setTexture(CTNConstData::getCardFrame_SmallHero((E_StarLevel)pCard->Stars));
    if (pHero) {
        if (auto* p = nodeInItem<CUINode_Texture>(pItem, "Textrue_HeroCard")) p->setTexture(pHero->SmallIcon.c_str());
        if (auto* p = nodeInItem<CUINode_Texture>(pItem, "Textrue_HeroProperty"))
            p->setTexture(CTNConstData::getBeadPropertyIcon((E_BeadType)pHero->Porperty));
    }
    if (auto* p = nodeInItem<CUINode_Text>(pItem, "Text_HeroLv")) p->setText(std::to_string(pCard->CardLevel).c_str());
    // The picture name is built from the star count: 4 stars give "Star4.png".
    if (auto* p = nodeInItem<CUINode_Texture>(pItem, "Textrue_HeroStar"))
        p->setTexture(("Star" + std::to_string(pCard->Stars) + ".png").c_str());
    if (bRelief && pRelief) pRelief->setVisible(true);
    if (auto* p = nodeInItem<CUINode_SpriteButton>(pItem, "Button_Selection")) {
        // The same number goes to the menu item's tag and to the event, so the handler can tell
        // which entry was pressed by either one.
        if (p->getMenuItem()) p->getMenuItem()->setTag(nTag);
        p->setEvent(pTarget, E_SpriteButtonEvent_Activate, pfnHandler, nTag);
    }
    // Selection is set both ways, as is the relief mark, so the result does not depend on what the
    // item showed before.
    if (CUINode* p = pItem->getUINodeByName("Custom_Selected_Container")) p->setVisible(bSelected);
    if (!bRelief && pRelief) pRelief->setVisible(false);
}
}  // namespace

void CGuiInsTeamHeroItem::processHeroSelectionItem(CUIInterface* pItem, HeroTeamMemberItem& hero, cocos2d::CCObject* pTarget,
                                                   cocos2d::SEL_CallFuncI pfnHandler, int nTag)
{
    if (!pItem || !pTarget) return;
    const SC_TNUserHeroCards* pCard = hero.getCard();
    // Without a card the item is left untouched, its button binding included.
    if (!pCard) return;
    fill(pItem, pCard, false, hero.MemberFlags == eTeamInstance_TeamMemberFlags_In, pTarget, pfnHandler, nTag);
}

void CGuiInsTeamHeroItem::processHeroSelectionItem(CUIInterface* pItem, FriendHeroMemberItem& hero, cocos2d::CCObject* pTarget,
                                                   cocos2d::SEL_CallFuncI pfnHandler, int nTag)
{
    if (!pItem || !pTarget) return;
    const SC_TNFriendCard* pCard = hero.getCard();
    if (!pCard) return;
    // MemberFlags decides the selected mark for friends just as for own heroes; the true argument
    // turns the relief mark on.
    fill(pItem, pCard, true, hero.MemberFlags == eTeamInstance_TeamMemberFlags_In, pTarget, pfnHandler, nTag);
}
