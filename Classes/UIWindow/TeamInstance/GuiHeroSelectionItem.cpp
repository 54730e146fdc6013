/*
 * Follows the item's id to the card in the user data, and the card's HeroDefinitionID on to the
 * hero and its skill. Level, stars, element and fighting values come from the card; icon, hero
 * name and skill name come from the definitions. Nothing is stored here, so an entry has to be
 * filled again after its hero changes.
 */
#include "UIWindow/TeamInstance/GuiHeroSelectionItem.h"

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNConstData.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/UIWindow.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

CGuiHeroSelectionItem::~CGuiHeroSelectionItem() {}

// Without an item or a card it returns before touching a widget, so the entry keeps what it
// showed.
void CGuiHeroSelectionItem::processHeroSelectionItem(CUIInterface* pItem, const HeroTeamMemberItem& hero,
                                                     cocos2d::CCObject* pSelectTarget, cocos2d::SEL_CallFuncI pfnSelect,
                                                     cocos2d::CCObject* pInfoTarget, cocos2d::SEL_CallFuncI pfnInfo, int nIndex)
{
    if (!pItem) return;
    const SC_TNUserHeroCards* pCard = hero.getCard();
    if (!pCard) return;
    auto node = [pItem](const char* szName) { return pItem->getUINodeByName(szName); };
    CDefinitionData* pDefs = CDefinitionData::shared();
    if (const char* szFrame = CTNConstData::getCardFrame_SmallHero((E_StarLevel)pCard->Stars))
        CUIWindow::setUITexture(node("UITexture_HeroSelection_Frame"), szFrame);
    const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    // A missing hero or skill definition leaves just its own widgets as they were; the card's
    // values below are still filled in.
    if (pHero) {
        CUIWindow::setUITexture(node("UITexture_HeroSelection_Icon"), pHero->SmallIcon);
        CUIWindow::setUIText(node("UIText_HeroSelection_Name"), pHero->HeroName);
        if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pHero->SkillDefinitionID))
            CUIWindow::setUIText(node("UIText_Property_Skill"), pSkill->SkillName);
    }
    if (const char* szIcon = CTNConstData::getBeadPropertyIcon((E_BeadType)pCard->Porperty))
        CUIWindow::setUITexture(node("UITexture_HeroSelection_Property"), szIcon);
    CUIWindow::setUIText(node("UIText_HeroSelection_Level"), pCard->CardLevel);
    const int nLit = activeStars(pCard->Stars);
    // Sets all seven, so none stays lit from an earlier fill. Stars 3 lights 1 to 3 and puts 4 to
    // 7 out; Stars 9 is capped to 7 and lights them all.
    for (int k = 1; k <= 7; ++k)
        CUIWindow::setUITexture(node(("UITexture_HeroSelection_Star" + std::to_string(k)).c_str()),
                                k <= nLit ? "star_active.png" : "star_inactive.png");
    CUIWindow::setUIText(node("UIText_Property_Attack_Power"), pCard->AttackPower);
    CUIWindow::setUIText(node("UIText_Property_HP"), pCard->HP);
    CUIWindow::setUIText(node("UIText_Property_Strength"), pCard->HeroPower);
    CUIWindow::setUIText(node("UIText_Property_Defence_Power"), pCard->DefensePower);
    CUIWindow::setUIText(node("UIText_Property_Recover_Power"), pCard->RestoreHP);
    struct
    {
        const char* szName;
        cocos2d::CCObject* pTarget;
        cocos2d::SEL_CallFuncI pfn;
    } buttons[] = {{"UISpriteButton_HeroSelection_Select", pSelectTarget, pfnSelect},
                   {"UISpriteButton_HeroSelection_Info", pInfoTarget, pfnInfo}};
    for (const auto& b : buttons) {
        // The cast gives null for a missing node and for one of another type; the button is then
        // skipped, as it is when its target is null.
        auto* pButton = dynamic_cast<CUINode_SpriteButton*>(node(b.szName));
        if (!pButton || !b.pTarget) continue;
        if (pButton->getMenuItem()) pButton->getMenuItem()->setTag(nIndex);
        pButton->setEvent(b.pTarget, E_SpriteButtonEvent_Activate, b.pfn, nIndex);
    }
    // Set both ways, so refilling the entry also takes the mark off.
    CUIWindow::setUIVisible(node("Custom_HeroSelection_Selected_Container"),
                            hero.MemberFlags == eTeamInstance_TeamMemberFlags_In);
}
