#ifndef __GUI_TEAM_COMBO_ITEM_H__
#define __GUI_TEAM_COMBO_ITEM_H__

#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "base/CCObject.h"

struct SC_TeamCombDefinition;
struct SC_HeroDefinition;

namespace KelvoUI {
class CUIInterface;
class CUINode;
}  // namespace KelvoUI

namespace ns_TeamComboItem {
extern const char* const UIText_TeamComboItem_Name;
extern const char* const UIText_TeamComboItem_SkillDescription;
extern const char* const UITexture_TeamComboItem_BG;
extern const char* const UIButton_TeamComboItem;
extern const char* const UITextrue_Skill_Icon;
extern const char* const UITexture_TeamComboItem_Member_Frame_Pattern;
extern const char* const UITexture_TeamComboItem_Member_Icon_Pattern;
extern const char* const UIText_TeamComboItem_Member_Name_Pattern;
extern const char* const UITextrue_TeamComboItem_Member_MASK_Pattern;
extern const char* const UIText_TeamComboItem_Member_Fragment_Num_Pattern;
extern const char* const UITextrue_TeamComboItem_Member_Fragment_Num_BG_Pattern;
extern const char* const UITextrue_TeamComboItem_Member_Property_Pattern;
extern const char* const UIButton_TeamComboItem_Member_Pattern;
extern const char* const UITextrue_TeamComboItem_Member_Fragment_Progress_Pattern;

// The hero of a combination member: the star-1 definition of that hero number, or null.
const SC_HeroDefinition* memberHero(int nHeroNum);
// Whether the player holds a card of the hero with the member's skill.
bool ownsMember(const SC_HeroDefinition* pHero, int nSkill);
// The member's hero number and skill, for slots 0 to 4.
int memberHeroNum(const SC_TeamCombDefinition* pDefinition, ETeamInstance_Member eMember);
int memberSkill(const SC_TeamCombDefinition* pDefinition, ETeamInstance_Member eMember);
// The row widget of a member pattern (member numbers 1 to 5), or null.
KelvoUI::CUINode* memberNode(KelvoUI::CUIInterface* pRow, const char* szPattern, ETeamInstance_Member eMember);
// Hooks the row's combination button to the binder's tip handler with the definition. The
// button holds the binder, since the windows release theirs as soon as the rows are filled.
void bindTipButton(KelvoUI::CUINode* pButton, cocos2d::CCObject* pBinder, cocos2d::SEL_CallFuncP pfn,
                   const SC_TeamCombDefinition* pDefinition);
// Opens the team-combo tip with the five member hero numbers and the team skill.
void openTip(const SC_TeamCombDefinition* pDefinition);
}  // namespace ns_TeamComboItem

// What both combination rows share: the combination's name, its skill text and button, and each
// member's frame, portrait, name and the mask over a member the player does not hold.
class CGuiTeamComboRowBinder : public cocos2d::CCObject
{
public:
    void onBtnClick_Button_Pop_Tips(void* pDefinition);

protected:
    // Looks up the shared widgets of the row (forgetting the last row's) and hooks its button.
    void bindRow(KelvoUI::CUIInterface* pRow, const SC_TeamCombDefinition* pDefinition);
    // Fills the member's shared widgets; its star-1 hero, or null (an empty frame then).
    const SC_HeroDefinition* fillMember(const SC_TeamCombDefinition* pDefinition, ETeamInstance_Member eMember);

    KelvoUI::CUINode* m_pName = nullptr;
    KelvoUI::CUINode* m_pBG = nullptr;
    KelvoUI::CUINode* m_pSkillDescription = nullptr;
    KelvoUI::CUINode* m_pButton = nullptr;
    KelvoUI::CUINode* m_apFrame[eTeamInstance_Member_Count] = {};
    KelvoUI::CUINode* m_apIcon[eTeamInstance_Member_Count] = {};
    KelvoUI::CUINode* m_apMemberName[eTeamInstance_Member_Count] = {};
    KelvoUI::CUINode* m_apMask[eTeamInstance_Member_Count] = {};
};

// Fills a row of the card team's combination list ("TeamComboItem.uii").
class CGuiTeamComboItem : public CGuiTeamComboRowBinder
{
public:
    static CGuiTeamComboItem* create();

    void processTNUserHeroDefinitionForTeamCombDefinition(const SC_TeamCombDefinition* pDefinition,
                                                          KelvoUI::CUIInterface* pRow);
    void getControlsFromUIInterface(KelvoUI::CUIInterface* pRow, const SC_TeamCombDefinition* pDefinition);
    void initControlsFromUIInterface(const SC_TeamCombDefinition* pDefinition);

private:
    CGuiTeamComboItem() = default;
};

#endif
