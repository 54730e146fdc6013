/*
 * Copies the borrowed friend teams out of the user data and draws one of them into the troop
 * panel. Opening the window loads the copies, clears the widgets and then fills them, in that
 * order, because the clearing also hides the panels and only a non-empty list brings them back. A
 * team copy holds ids for its hero cards and equipment, so each fill looks those records up in the
 * user data again. The drawing itself is left to ns_ReliefTroopPanel, which window and slot
 * widgets share by name.
 */
#include "UIWindow/ReliefTroops/GuiReliefTroopsTroops.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendList.h"
#include "UIWindow/ReliefTroops/ReliefTroopPanel.h"
#include "UIWindow/cc_params.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

// Widgets are bound by name, so a button renamed in the layout must be renamed here too; the
// compiler cannot notice a mismatch.
int CGuiReliefTroopsTroops::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiReliefTroopsTroops::onBtnClick_Close));
    bindButton("Button_Add", E_SpriteButtonEvent_Selected, callfunc_selector(CGuiReliefTroopsTroops::onBtnClick_Add));
    bindButton("Button_Hero", E_SpriteButtonEvent_Selected, callfunc_selector(CGuiReliefTroopsTroops::onBtnClick_Hero));
    bindButton("Button_Troop", E_SpriteButtonEvent_Selected, callfunc_selector(CGuiReliefTroopsTroops::onBtnClick_Troops));
    for (const char* szName : {"UITexture_BG_Container", "Textrue_Team_equiment_BG", "Textrue_Team_Skill_BG"})
        findUINode(szName);
    return 1;
}

void CGuiReliefTroopsTroops::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    updateReliefTroops();
    // Must come before the fill: it blanks slots that the team may leave unused, and its hidden
    // panels are the final state when there is no team.
    clearTroopInfo();
    if (!m_vecTeams.empty()) {
        showTroopPanels(true);
        updateTroopInfo(0);
    }
}

void CGuiReliefTroopsTroops::updateReliefTroops()
{
    m_vecTeams.clear();
    // Null entries are skipped, so an index into m_vecTeams need not equal the position in the
    // map. The copies do not follow later changes to the store until this runs again.
    for (const auto& entry : CUserData::shared()->m_mapFriendCardTeam)
        if (entry.second) m_vecTeams.push_back(*entry.second);
}

// The text for having no troop is the exact opposite of the two panels, so one flag keeps the
// three consistent.
void CGuiReliefTroopsTroops::showTroopPanels(bool bShown)
{
    setUIVisible("Custom_Troop", bShown);
    setUIVisible("Custom_Team_Info", bShown);
    setUIVisible("Text_No_Relief_Troop", !bShown);
}

void CGuiReliefTroopsTroops::clearTroopInfo()
{
    showTroopPanels(false);
    // Slots count from 1, as the widget names do. The empty level text leaves the level label
    // blank, while the slot's numbers become "0".
    for (int n = 1; n <= ns_ReliefTroopPanel::kSlots; ++n) ns_ReliefTroopPanel::clearSlot(this, n, "");
    setUITexture("Textrue_pic", ns_ReliefTroopPanel::szEmptyCard);
    for (const char* szName : {"Text_Weapon_Attack_Value", "Text_Weapon_Defense_Value", "Text_Weapon_HP_Value",
                               "Text_Weapon_Restore_Value", "Text_Weapon_Skill_Name", "Text_Weapon_Skill_Value",
                               "Text_Weapon_Remain_Num", "Text_Team_Skill_Name"})
        setUIText(szName, "");
    setUIText("Text_Troop_Attack_Power_Value", "0");
    setUIText("Text_Troop_Left_Time_Value", "0");
    if (auto* pNotes = findUINode<CUINode_NotePad>("NotePad_Team_Skill_Des")) pNotes->clearAllNotes();
}

// Expects a valid index into m_vecTeams, since the panels are made visible before updateTroopInfo
// checks the range.
void CGuiReliefTroopsTroops::updateReliefTroopsInfo(int nTeam)
{
    showTroopPanels(true);
    updateTroopInfo(nTeam);
}

// Fills the panel from one team copy in three parts: members, equipment, then power, daily use and
// team skill. It does not blank the slots first, so a slot without a usable member keeps what it
// showed before.
void CGuiReliefTroopsTroops::updateTroopInfo(int nTeam)
{
    // Also covers the empty list, where even index 0 is out of range. With two teams, 0 and 1 pass
    // and 2 returns.
    if (nTeam < 0 || nTeam >= static_cast<int>(m_vecTeams.size())) return;
    const SC_TNCardTeam& team = m_vecTeams[nTeam];
    CUserData* pUserData = CUserData::shared();
    for (const SC_TNCardTeamMember& member : team.vecCardTeamMember) {
        const SC_TNUserHeroCards* pCard = pUserData->getSCTNFriendHeroCards(member.TNUserHeroCardsID.c_str());
        // A member is passed over when its card record is absent or its position is outside 1 to
        // 5; position 6, for example, has no widgets. The other members are still drawn.
        if (!pCard || member.Position < 1 || member.Position > ns_ReliefTroopPanel::kSlots) continue;
        // The same labels as the relief hero rows: life is HP, attack is AttackPower.
        ns_ReliefTroopPanel::fillSlot(this, member.Position, pCard->HeroDefinitionID, pCard->Stars, pCard->CardLevel,
                                      pCard->HP, pCard->AttackPower, pCard->RestoreHP, pCard->DefensePower,
                                      CGUIHeroUpgradeData::getPowerNum(pCard->HP, pCard->RestoreHP, pCard->AttackPower,
                                                                       pCard->DefensePower),
                                      pCard->SkillDefinitionID);
    }
    // An empty equipment id means the team carries none, which is a different case from an id
    // whose record cannot be found.
    if (!team.TeamEquipmentID.empty()) {
        setUIVisible("Custom_Team_Equipment", true);
        setUIVisible("Custom_No_Team_Equipment", false);
        // A missing record leaves only the equipment unfilled; the rest of the troop still shows.
        const SC_TNUserEquipment* pEquipment = pUserData->getSCTNFriendEquipment(team.TeamEquipmentID.c_str());
        // The goods definition is reached through the equipment record, so a missing record gives
        // a null definition as well.
        const SC_GoodsDefinition* pGoods =
            pEquipment ? CDefinitionData::shared()->getSCGoodsDefinitionByID(pEquipment->GoodsID) : nullptr;
        // Both are needed: the record supplies level, bonuses and credit, the definition supplies
        // the icon.
        if (pEquipment && pGoods) {
            ns_ReliefTroopPanel::fillEquipment(this, pEquipment->EquipLevel, pEquipment->TeamSkillID, pEquipment->Skill,
                                               pEquipment->Attack, pEquipment->Restore, pEquipment->Defense,
                                               pEquipment->HP, pEquipment->TotalCredit);
            setUITexture("Textrue_pic", pGoods->GoodsIcon);
        }
    } else {
        ns_ReliefTroopPanel::showNoEquipment(this);
    }
    // The power is the one stored with the team, not a sum of the strengths drawn in the slots.
    setUIText("Text_Troop_Attack_Power_Value", team.TeamPower);
    setUIText("Text_Troop_Left_Time_Value", ns_ReliefTroopPanel::dailyUseText());
    ns_ReliefTroopPanel::showTeamSkill(this, team.TeamSkillID);
}

void CGuiReliefTroopsTroops::onBtnClick_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiReliefTroopsTroops::onBtnClick_Add()
{
    playSoundEffect(SEI_BtnCommon01);
    // The window is pushed before it is fetched, so that the calls below have an open friend list
    // to work on.
    pushUIWnd(E_UIWND_ReliefTroopsFriendList);
    auto* pFriendList =
        dynamic_cast<CGuiReliefTroopsFriendList*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ReliefTroopsFriendList, false));
    // Reached with null when the window is not there or is of another class; the list then keeps
    // its own state.
    if (!pFriendList) return;
    pFriendList->updateFriendList();
    pFriendList->setMode(CGuiReliefTroopsFriendList::E_Mode_Troop);
}

void CGuiReliefTroopsTroops::onBtnClick_Hero()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_ReliefTroops);
    // Closes by this window's own id, so the hero window pushed just before is not the one named.
    popUIWnd(getUIWndId());
}

void CGuiReliefTroopsTroops::onBtnClick_Troops()
{
    // The troop view is already showing, so the click is only acknowledged with a sound.
    playSoundEffect(SEI_BtnCommon01);
}
