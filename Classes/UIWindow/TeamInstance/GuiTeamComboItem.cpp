/*
 * Fills one row of a combination list from a combination definition: its name, skill text, five
 * members and the button that opens the tip. A fill runs in two steps: binding looks up the row's
 * widgets by name and hooks the button, then the definition's values are written into the widgets
 * just found. The binder keeps those widget pointers as its state and replaces them at each bind,
 * so one object can fill several rows in turn, but a row must be bound before it is filled. The
 * tip button holds on to the definition pointer and hands it back when pressed.
 */
#include "UIWindow/TeamInstance/GuiTeamComboItem.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace ns_TeamComboItem {
// Widgets are found by comparing these strings with the names in the row's layout, so odd
// spellings such as "UITextrue" must stay as they are.
const char* const UIText_TeamComboItem_Name = "UIText_TeamComboItem_Name";
const char* const UIText_TeamComboItem_SkillDescription = "UIText_TeamComboItem_SkillDescription";
const char* const UITexture_TeamComboItem_BG = "UITexture_TeamComboItem_BG";
const char* const UIButton_TeamComboItem = "UIButton_TeamComboItem";
const char* const UITextrue_Skill_Icon = "UITextrue_Skill_Icon";
// The %d in the patterns is the member number 1 to 5, which memberNode makes from the slot 0 to 4.
const char* const UITexture_TeamComboItem_Member_Frame_Pattern = "UITexture_TeamComboItem_Member%d_Frame";
const char* const UITexture_TeamComboItem_Member_Icon_Pattern = "UITexture_TeamComboItem_Member%d_Icon";
const char* const UIText_TeamComboItem_Member_Name_Pattern = "UIText_TeamComboItem_Member%d_Name";
const char* const UITextrue_TeamComboItem_Member_MASK_Pattern = "UITextrue_TeamComboItem_Member%d_MASK";
const char* const UIText_TeamComboItem_Member_Fragment_Num_Pattern = "UIText_TeamComboItem_Member%d_Fragment_Num";
const char* const UITextrue_TeamComboItem_Member_Fragment_Num_BG_Pattern = "UITextrue_TeamComboItem_Member%d_Fragment_Num_BG";
const char* const UITextrue_TeamComboItem_Member_Property_Pattern = "UITextrue_TeamComboItem_Member%d_Property";
const char* const UIButton_TeamComboItem_Member_Pattern = "UIButton_TeamComboItem_Member%d";
const char* const UITextrue_TeamComboItem_Member_Fragment_Progress_Pattern =
    "UITextrue_TeamComboItem_Member%d_Fragment_Progress";

const SC_HeroDefinition* memberHero(int nHeroNum)
{
    return CDefinitionData::shared()->getSCHeroDefinitionRecord(nHeroNum, 1);
}

bool ownsMember(const SC_HeroDefinition* pHero, int nSkill)
{
    // The null test comes first, so a member number without a hero definition counts as not held
    // and the store is not asked.
    return pHero && CUserData::shared()->isUserHeroCardExist(pHero->HeroDefinitionID, nSkill) == 1;
}

int memberHeroNum(const SC_TeamCombDefinition* pDefinition, ETeamInstance_Member eMember)
{
    if (!pDefinition || !checkValidTeamInstance_Member(eMember)) return 0;
    // Lays the five separate fields out in slot order, so slot 2 picks TeamMember3. The check
    // above has to stay in front of the indexing.
    const int anNum[] = {pDefinition->TeamMember1, pDefinition->TeamMember2, pDefinition->TeamMember3,
                         pDefinition->TeamMember4, pDefinition->TeamMember5};
    return anNum[eMember];
}

int memberSkill(const SC_TeamCombDefinition* pDefinition, ETeamInstance_Member eMember)
{
    if (!pDefinition || !checkValidTeamInstance_Member(eMember)) return 0;
    // Same slot order as in memberHeroNum; fillMember pairs the hero and the skill of one slot, so
    // the two arrays must stay aligned.
    const int anSkill[] = {pDefinition->Member1Skill, pDefinition->Member2Skill, pDefinition->Member3Skill,
                           pDefinition->Member4Skill, pDefinition->Member5Skill};
    return anSkill[eMember];
}

CUINode* memberNode(CUIInterface* pRow, const char* szPattern, ETeamInstance_Member eMember)
{
    if (!pRow || !checkValidTeamInstance_Member(eMember)) return nullptr;
    char szName[96];
    // Slot 0 with the frame pattern gives "UITexture_TeamComboItem_Member1_Frame". A name longer
    // than the buffer would be cut, not written past its end.
    std::snprintf(szName, sizeof(szName), szPattern, eMember + 1);
    return pRow->getUINodeByName(szName);
}

void bindTipButton(CUINode* pNode, cocos2d::CCObject* pBinder, cocos2d::SEL_CallFuncP pfn,
                   const SC_TeamCombDefinition* pDefinition)
{
    // The cast gives null for a missing widget as well as for one of another type, so a row
    // without the button is simply left unhooked.
    auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pNode);
    if (!pButton) return;
    pButton->setUserObject(pBinder);
    // The definition travels as a bare pointer and is not copied here, so its owner must keep it
    // alive as long as the button can be pressed. The const removed here is put back in
    // onBtnClick_Button_Pop_Tips.
    pButton->setEvent(pBinder, E_SpriteButtonEvent_Activate, pfn,
                      const_cast<void*>(static_cast<const void*>(pDefinition)));
}

void openTip(const SC_TeamCombDefinition* pDefinition)
{
    if (!pDefinition) return;
    cc_params params;
    // A slot without a hero still pushes its 0, which keeps the skill in sixth place.
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) params.push_back(memberHeroNum(pDefinition, i));
    params.push_back(pDefinition->SkillDefinitionID);
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_CommonTeamComboTip, &params);
}

}  // namespace ns_TeamComboItem

using namespace ns_TeamComboItem;

// Needs a non-null row; getControlsFromUIInterface checks that before calling.
void CGuiTeamComboRowBinder::bindRow(CUIInterface* pRow, const SC_TeamCombDefinition* pDefinition)
{
    m_pName = pRow->getUINodeByName(UIText_TeamComboItem_Name);
    m_pSkillDescription = pRow->getUINodeByName(UIText_TeamComboItem_SkillDescription);
    m_pBG = pRow->getUINodeByName(UITexture_TeamComboItem_BG);
    m_pButton = pRow->getUINodeByName(UIButton_TeamComboItem);
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) {
        m_apFrame[i] = memberNode(pRow, UITexture_TeamComboItem_Member_Frame_Pattern, i);
        m_apIcon[i] = memberNode(pRow, UITexture_TeamComboItem_Member_Icon_Pattern, i);
        m_apMemberName[i] = memberNode(pRow, UIText_TeamComboItem_Member_Name_Pattern, i);
        m_apMask[i] = memberNode(pRow, UITextrue_TeamComboItem_Member_MASK_Pattern, i);
    }
    bindTipButton(m_pButton, this, callfuncP_selector(CGuiTeamComboRowBinder::onBtnClick_Button_Pop_Tips), pDefinition);
}

const SC_HeroDefinition* CGuiTeamComboRowBinder::fillMember(const SC_TeamCombDefinition* pDefinition,
                                                            ETeamInstance_Member eMember)
{
    if (!checkValidTeamInstance_Member(eMember)) return nullptr;
    const SC_HeroDefinition* pHero = memberHero(memberHeroNum(pDefinition, eMember));
    // Without a hero the SL_Star0 frame is asked for, and a null frame name becomes an empty
    // string, since a std::string or text setter should get a real string.
    const char* szFrame =
        CTNConstData::getCardFrame_SmallHero(pHero ? static_cast<E_StarLevel>(pHero->MinStars) : SL_Star0);
    CUIWindow::setUITexture(m_apFrame[eMember], szFrame ? szFrame : "");
    CUIWindow::setUITexture(m_apIcon[eMember], pHero ? pHero->SmallIcon : std::string());
    // Name and mask are written only when there is a hero; otherwise they keep what the row
    // already shows. The mask depends on the skill too: holding the same hero with a different
    // skill leaves it up.
    if (pHero) {
        CUIWindow::setUIText(m_apMemberName[eMember], pHero->HeroName);
        CUIWindow::setUIVisible(m_apMask[eMember], !ownsMember(pHero, memberSkill(pDefinition, eMember)));
    }
    return pHero;
}

void CGuiTeamComboRowBinder::onBtnClick_Button_Pop_Tips(void* pDefinition)
{
    openTip(static_cast<const SC_TeamCombDefinition*>(pDefinition));
}

CGuiTeamComboItem* CGuiTeamComboItem::create()
{
    CGuiTeamComboItem* pItem = new CGuiTeamComboItem();
    // The caller receives no reference of its own. The object goes when the pool drains unless
    // something retains it, as the hooked tip button does.
    pItem->autorelease();
    return pItem;
}

void CGuiTeamComboItem::processTNUserHeroDefinitionForTeamCombDefinition(const SC_TeamCombDefinition* pDefinition,
                                                                         CUIInterface* pRow)
{
    if (!pDefinition || !pRow) return;
    // Binding has to come first, because the fill writes through the member pointers and would
    // otherwise reach the widgets of the row bound before.
    getControlsFromUIInterface(pRow, pDefinition);
    initControlsFromUIInterface(pDefinition);
}

void CGuiTeamComboItem::getControlsFromUIInterface(CUIInterface* pRow, const SC_TeamCombDefinition* pDefinition)
{
    if (pRow) bindRow(pRow, pDefinition);
}

void CGuiTeamComboItem::initControlsFromUIInterface(const SC_TeamCombDefinition* pDefinition)
{
    if (!pDefinition) return;
    CUIWindow::setUIText(m_pName, pDefinition->TeamCombName);
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) fillMember(pDefinition, i);
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pDefinition->SkillDefinitionID))
        CUIWindow::setUIText(m_pSkillDescription, pSkill->SkillDescription);
}
