/*
 * Declares a reusable filler that holds the nodes of one row at a time. The first public method
 * binds a row and then draws it; called separately, the binding has to come before the drawing.
 */
#ifndef __GUI_ALL_TEAM_COMBO_ITEM_H__
#define __GUI_ALL_TEAM_COMBO_ITEM_H__

#include "UIWindow/TeamInstance/GuiTeamComboItem.h"

// Fills a row of the all-combinations list ("AllTeamComboItem.uii"), with the hero chips the
// player holds towards each member.
class CGuiAllTeamComboItem : public CGuiTeamComboRowBinder
{
public:
    static CGuiAllTeamComboItem* create();

    void processTNUserHeroDefinitionForTeamCombDefinition(const SC_TeamCombDefinition* pDefinition,
                                                          KelvoUI::CUIInterface* pRow);
    void getControlsFromUIInterface(KelvoUI::CUIInterface* pRow, const SC_TeamCombDefinition* pDefinition);
    void initControlsFromUIInterface(const SC_TeamCombDefinition* pDefinition);
    void setTeamComboItem_Member_Fragment_Num(ETeamInstance_Member eMember, const SC_HeroDefinition* pHero);
    void setTeamComboItem_Member_Fragment_Bar_Progress(ETeamInstance_Member eMember, const SC_HeroDefinition* pHero);

private:
    // Private, so that objects come from create() and are already autoreleased.
    CGuiAllTeamComboItem() = default;

    // These nodes are borrowed from the row bound last and must not be used once the list has
    // dropped that row.
    KelvoUI::CUINode* m_pSkillIcon = nullptr;
    KelvoUI::CUINode* m_apProperty[eTeamInstance_Member_Count] = {};
    KelvoUI::CUINode* m_apFragmentBG[eTeamInstance_Member_Count] = {};
    KelvoUI::CUINode* m_apFragmentNum[eTeamInstance_Member_Count] = {};
    KelvoUI::CUINode* m_apMemberButton[eTeamInstance_Member_Count] = {};
    KelvoUI::CUINode* m_apProgress[eTeamInstance_Member_Count] = {};
};

#endif
