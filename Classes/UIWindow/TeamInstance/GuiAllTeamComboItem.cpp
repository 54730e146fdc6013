/*
 * Fills one row with a team combination: its name, its skill and, per member, the hero with the
 * chips held towards it. The row's nodes are bound first and written second, because the writing
 * goes to whatever row was bound last; this lets one object fill many rows in turn. Held chips
 * come from the user's storage, the amount needed from the hero definition, and the shared parts
 * of a row from the base class.
 */
#include "UIWindow/TeamInstance/GuiAllTeamComboItem.h"

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "UIWindow/UIWindow.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;
using namespace ns_TeamComboItem;

namespace {
const int kHeroChipType = 2;

// Chips are stored under the hero's HeroNum. No hero and no storage row both count as 0 chips.
int chipsHeld(const SC_HeroDefinition* pHero)
{
    const SC_TNStorage* pChips = pHero ? CUserData::shared()->getSCTNStorage(kHeroChipType, pHero->HeroNum) : nullptr;
    return pChips ? pChips->Amount : 0;
}
}  // namespace

CGuiAllTeamComboItem* CGuiAllTeamComboItem::create()
{
    CGuiAllTeamComboItem* pItem = new CGuiAllTeamComboItem();
    // The caller gets no ownership: the object goes when the autorelease pool drains, unless it is
    // retained.
    pItem->autorelease();
    return pItem;
}

void CGuiAllTeamComboItem::processTNUserHeroDefinitionForTeamCombDefinition(const SC_TeamCombDefinition* pDefinition,
                                                                            CUIInterface* pRow)
{
    if (!pDefinition || !pRow) return;
    getControlsFromUIInterface(pRow, pDefinition);
    initControlsFromUIInterface(pDefinition);
}

void CGuiAllTeamComboItem::getControlsFromUIInterface(CUIInterface* pRow, const SC_TeamCombDefinition* pDefinition)
{
    // A null row leaves the nodes of the row before it bound.
    if (!pRow) return;
    bindRow(pRow, pDefinition);
    m_pSkillIcon = pRow->getUINodeByName(UITextrue_Skill_Icon);
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) {
        m_apFragmentNum[i] = memberNode(pRow, UIText_TeamComboItem_Member_Fragment_Num_Pattern, i);
        m_apFragmentBG[i] = memberNode(pRow, UITextrue_TeamComboItem_Member_Fragment_Num_BG_Pattern, i);
        m_apProperty[i] = memberNode(pRow, UITextrue_TeamComboItem_Member_Property_Pattern, i);
        m_apMemberButton[i] = memberNode(pRow, UIButton_TeamComboItem_Member_Pattern, i);
        m_apProgress[i] = memberNode(pRow, UITextrue_TeamComboItem_Member_Fragment_Progress_Pattern, i);
    }
}

void CGuiAllTeamComboItem::initControlsFromUIInterface(const SC_TeamCombDefinition* pDefinition)
{
    if (!pDefinition) return;
    CUIWindow::setUIText(m_pName, pDefinition->TeamCombName);
    // Without a skill definition the icon and the text stay as the layout has them.
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pDefinition->SkillDefinitionID)) {
        CUIWindow::setUITexture(m_pSkillIcon, pSkill->SkillIcon);
        CUIWindow::setUIText(m_pSkillDescription, pSkill->SkillName);
    }
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) {
        // The base class fills its part of the member and hands back the hero, or null when there
        // is none to show.
        const SC_HeroDefinition* pHero = fillMember(pDefinition, i);
        if (pHero) {
            // The element number is part of the file name, spelling included: 3 gives
            // "Porperty3.png".
            CUIWindow::setUITexture(m_apProperty[i], "Porperty" + std::to_string(pHero->Porperty) + ".png");
            setTeamComboItem_Member_Fragment_Num(i, pHero);
            setTeamComboItem_Member_Fragment_Bar_Progress(i, pHero);
            CUIWindow::setUIVisible(m_apFragmentBG[i], false);
        } else {
            // The chip bar of a member without a hero stays as the layout has it.
            CUIWindow::setUITexture(m_apProperty[i], "");
            setTeamComboItem_Member_Fragment_Num(i, nullptr);
        }
    }
}

void CGuiAllTeamComboItem::setTeamComboItem_Member_Fragment_Num(ETeamInstance_Member eMember, const SC_HeroDefinition* pHero)
{
    // The member indexes the node arrays, so a value out of range must stop here.
    if (!checkValidTeamInstance_Member(eMember)) return;
    if (!pHero) {
        CUIWindow::setUIText(m_apFragmentNum[eMember], std::string());
        return;
    }
    // Three chips held of ten needed read "3/10". The held number is not capped, so "12/10" can
    // appear.
    CUIWindow::setUIText(m_apFragmentNum[eMember], std::to_string(chipsHeld(pHero)) + "/" + std::to_string(pHero->MergerAmount));
}

// With 10 chips needed, 0 held gives 0.0 and 1 held already gives 1.0; with 0 needed the bar is
// full even when none is held. A progress node that is not a texture node is passed over.
void CGuiAllTeamComboItem::setTeamComboItem_Member_Fragment_Bar_Progress(ETeamInstance_Member eMember,
                                                                         const SC_HeroDefinition* pHero)
{
    if (!checkValidTeamInstance_Member(eMember) || !pHero) return;
    auto* pBar = dynamic_cast<CUINode_Texture*>(m_apProgress[eMember]);
    if (!pBar) return;
    // All or nothing: a full bar once any chip is held, or when the hero needs none.
    pBar->setProgress(chipsHeld(pHero) >= 1 || pHero->MergerAmount == 0 ? 1.0f : 0.0f);
}
