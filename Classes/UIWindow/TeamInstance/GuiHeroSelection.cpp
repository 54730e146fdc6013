/*
 * Lets the player put a team together by tapping heroes in a list and dragging them between slots,
 * then sends the changed team to the server. m_strSlotIds is the working team; m_pSavedTeam is the
 * state it is compared with, and m_sentTeam carries the request and takes in the reply. Totals,
 * skill name and slot pictures are worked out from the working ids, while CGuiHeroTeamModel flags
 * the heroes that are in. Taps and drags leave the stored user data alone; an accepted reply
 * writes it.
 */
#include "UIWindow/TeamInstance/GuiHeroSelection.h"

#include <algorithm>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/TeamInstance/GuiHeroSelectionItem.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace ns_HeroSelection;
using cocos2d::CCLog;

namespace {
const char* const kSelectionItemFile = "HeroSelectionItem.uii";
// The index is the filter's value: 0 shows all heroes, the others are compared with a card's
// Porperty. The order must therefore follow the element numbers: Water 1, Fire 2, Wood 3, Light 4,
// Dark 5.
const char* const kFilterButtons[c_nFilters] = {"UIButton_Btn_All",   "UIButton_Btn_Water", "UIButton_Btn_Fire",
                                                "UIButton_Btn_Wood",  "UIButton_Btn_Light", "UIButton_Btn_Dark"};
// The shown totals, by element: Fire 2, Wood 3, Water 1, Light 4, Dark 5.
const struct
{
    const char* szName;
    int nElement;
} kTotals[] = {{"UIText_Fire_ability", 2},
               {"UIText_Wood_ability", 3},
               {"UIText_Water_ability", 1},
               {"UIText_Light_ability", 4},
               {"UIText_Dark_ability", 5}};
const char* const kDragWidgets[] = {"UITexture_Drag_Frame", "UITexture_Drag_Icon", "UITexture_Drag_Property"};

// Slots count from 0 and widget names from 1: slot 0 with "UIText_HeroMember%d_Level" gives
// "UIText_HeroMember1_Level". A name longer than 63 characters would be cut off.
std::string selectionSlotName(const char* szFormat, int nSlot)
{
    char szName[64];
    snprintf(szName, sizeof(szName), szFormat, nSlot + 1);
    return szName;
}

std::string heroLevelText(int nLevel) { return CTablePool::shared()->formatStrByKeyword("HeroLevelKey", {nLevel}); }

// The SkillName of the skill, "" for 0 or a skill without a definition.
std::string heroSkillName(int nSkillID)
{
    const SC_SkillDefinition* pSkill = nSkillID ? CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillID) : nullptr;
    return pSkill ? pSkill->SkillName : std::string();
}
}  // namespace

CGuiHeroSelection::CGuiHeroSelection() = default;
CGuiHeroSelection::~CGuiHeroSelection() = default;

int CGuiHeroSelection::onRegister()
{
    for (int f = 0; f < c_nFilters; ++f)
        bindButton(kFilterButtons[f], callfuncI_selector(CGuiHeroSelection::handleUIButton_Filter), f);
    bindButton("UISpriteButton_Close", callfunc_selector(CGuiHeroSelection::handleUISpriteButton_Close));
    bindButton("UISpriteButton_TeamInstance_AllTeamCombo", callfunc_selector(CGuiHeroSelection::handleUISpriteButton_AllTeamCombo));
    bindButton("UISpriteButton_UpdateTeamMember", callfunc_selector(CGuiHeroSelection::handleUISpriteButton_UpdateTeamMember));
    return 1;
}

void CGuiHeroSelection::onInit(cc_params*)
{
    // What an earlier opening left is cleared first, so without a current team the slots are empty
    // and m_pSavedTeam stays null, which other methods test.
    m_pSavedTeam.reset();
    m_sentTeam.resetData();
    for (std::string& strID : m_strSlotIds) strID.clear();
    // Each opening lists the heroes as the store holds them now.
    CGuiHeroTeamModel::purgeShared();
    if (const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam()) {
        m_pSavedTeam.reset(new st_TeamInstance_HeroTeam());
        m_pSavedTeam->cloneData(pTeam);
        // The request starts as a copy of the saved team; the update button later overwrites just
        // its member ids and positions.
        m_sentTeam.cloneData(m_pSavedTeam.get());
        for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) m_strSlotIds[s] = m_pSavedTeam->Members[s].SavedTNUserHeroCardsID;
    }
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) resetControlWithTeamInstance_Member(s);
    showTeamSkillName("");
    if (m_pSavedTeam) processHeroTeam(m_pSavedTeam.get());
    if (auto* pDrag = getUINodeAs<KelvoUI::CUINode_ActionBtn>("UIActionBtn_HeroDisplay_Drag")) {
        // The home position has to be read before clearDragWidgets below, which moves the button
        // to it.
        m_ptDragHome = pDrag->getPosition();
        pDrag->setCallFunction(this, callfunc_selector(CGuiHeroSelection::onBtnDragBegan), nullptr,
                               callfunc_selector(CGuiHeroSelection::onBtnDragEnded),
                               callfunc_selector(CGuiHeroSelection::onBtnClicked));
    }
    clearDragWidgets();
    handleUIButton_Filter(0);
}

// Adds up AttackPower by element from the working ids: two Fire cards of 300 and 450 make
// m_nTotals[2] 750. Empty slots and ids without a stored card add nothing.
void CGuiHeroSelection::recountTotals()
{
    std::fill(std::begin(m_nTotals), std::end(m_nTotals), 0);
    for (const std::string& strID : m_strSlotIds) {
        const SC_TNUserHeroCards* pCard = strID.empty() ? nullptr : CUserData::shared()->getSCTNUserHeroCards(strID.c_str());
        // The element is used as an index, so values outside 0 to 6 are skipped.
        if (pCard && pCard->Porperty >= 0 && pCard->Porperty < 7) m_nTotals[pCard->Porperty] += pCard->AttackPower;
    }
}

void CGuiHeroSelection::showTotals()
{
    recountTotals();
    for (const auto& t : kTotals) setUIText(getUINodeByName(t.szName), m_nTotals[t.nElement]);
}

void CGuiHeroSelection::processHeroTeam(const st_TeamInstance_HeroTeam* pTeam)
{
    if (!pTeam) return;
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) {
        const st_TeamInstance_HeroTeamMember& member = pTeam->Members[s];
        // Positions count from 1, so the member at slot 0 must have position 1 to be drawn.
        if (!member.SavedTNUserHeroCardsID.empty() && member.Position == s + 1)
            processTNUserHeroCardsID(member.SavedTNUserHeroCardsID, s);
    }
    // For the saved team the stored skill is shown; after a change by tap it is calculated from
    // the slots.
    showTeamSkillName(heroSkillName(pTeam->TeamSkillID));
    showTotals();
}

// Clears what the slot shows but not its id, so the totals still count the hero until the id is
// cleared as well.
void CGuiHeroSelection::resetControlWithTeamInstance_Member(int nSlot)
{
    if (!checkValidTeamInstance_Member(nSlot)) return;
    for (const char* szFormat : {"UITexture_HeroMember%d_Frame", "UITexture_HeroMember%d_Icon", "UITexture_HeroMember%d_Property",
                                 "UITextrue_Member%d_Star"})
        setUITexture(getUINodeByName(selectionSlotName(szFormat, nSlot).c_str()), "");
    setUIText(getUINodeByName(selectionSlotName("UIText_HeroMember%d_Level", nSlot).c_str()), "");
    showTotals();
}

// An empty id or a missing card leaves the slot as it looks now, so a slot that showed another
// hero has to be reset before this call.
void CGuiHeroSelection::processTNUserHeroCardsID(const std::string& strID, int nSlot)
{
    const SC_TNUserHeroCards* pCard = strID.empty() ? nullptr : CUserData::shared()->getSCTNUserHeroCards(strID.c_str());
    if (!pCard) return;
    showTotals();
    processTNUserHeroCard(pCard, nSlot);
}

void CGuiHeroSelection::processTNUserHeroCard(const SC_TNUserHeroCards* pCard, int nSlot)
{
    if (!pCard || !checkValidTeamInstance_Member(nSlot)) return;
    if (const char* szFrame = CTNConstData::getCardFrame_SmallHero((E_StarLevel)pCard->Stars))
        setUITexture(getUINodeByName(selectionSlotName("UITexture_HeroMember%d_Frame", nSlot).c_str()), szFrame);
    if (const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID))
        setUITexture(getUINodeByName(selectionSlotName("UITexture_HeroMember%d_Icon", nSlot).c_str()), pHero->SmallIcon);
    if (const char* szIcon = CTNConstData::getBeadPropertyIcon((E_BeadType)pCard->Porperty))
        setUITexture(getUINodeByName(selectionSlotName("UITexture_HeroMember%d_Property", nSlot).c_str()), szIcon);
    setUIText(getUINodeByName(selectionSlotName("UIText_HeroMember%d_Level", nSlot).c_str()), heroLevelText(pCard->CardLevel));
    setUITexture(getUINodeByName(selectionSlotName("UITextrue_Member%d_Star", nSlot).c_str()),
                 "Star" + std::to_string(pCard->Stars) + ".png");
}

// The reset comes first because the drawing skips any picture it cannot find, and the former
// hero's would remain.
void CGuiHeroSelection::drawSlot(int nSlot)
{
    resetControlWithTeamInstance_Member(nSlot);
    processTNUserHeroCardsID(m_strSlotIds[nSlot], nSlot);
}

// Previews the team skill without the server: a temporary team is built from the slots and
// CUserData calculates its values.
void CGuiHeroSelection::UpdateSkillDesForTeamAfterChangeTeamMemberTemp()
{
    SC_TNCardTeam team;
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) {
        // Empty slots are left out but do not shift the others: heroes in slots 0 and 2 get
        // positions 1 and 3.
        if (m_strSlotIds[s].empty()) continue;
        SC_TNCardTeamMember member;
        member.TNUserHeroCardsID = m_strSlotIds[s];
        member.Position = s + 1;
        team.vecCardTeamMember.push_back(member);
    }
    // Skill 0 stands for none and gives an empty name, so a team without a combination also hides
    // the caption.
    team.TeamSkillID = 0;
    CUserData::shared()->calculateSCTNCardTeamValue(&team, true);
    showTeamSkillName(heroSkillName(team.TeamSkillID));
}

void CGuiHeroSelection::showTeamSkillName(const std::string& strName)
{
    setUIText(getUINodeByName("UIText_TeamSkillName"), strName);
    // Without a combination the caption would stand over nothing.
    setUIVisible("Text_TeamSkill_Caption", !strName.empty());
}

void CGuiHeroSelection::markListEntry(const std::string& strID, bool bChosen)
{
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    const int nIndex = pModel->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID(strID, m_nFilter);
    // A hero that the present filter hides has no entry to mark, and the method ends here. The
    // next build of the list is handed the slot ids again.
    if (nIndex < 0) return;
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_HeroSelection_List");
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nIndex) : nullptr;
    if (pItem) setUIVisible(pItem->getUINodeByName("Custom_HeroSelection_Selected_Container"), bChosen);
    // The flag is set even when no built entry was found; fillQueuedEntry hands the hero, flag
    // included, to the item when it is built.
    pModel->setTeamMemberFlags(strID, bChosen ? eTeamInstance_TeamMemberFlags_In : eTeamInstance_TeamMemberFlags_Out);
}

// Puts the hero into the lowest free slot: with slots 0 and 2 taken it goes to slot 1. With no
// free slot the tap does nothing.
void CGuiHeroSelection::selectMemberWithListIndex(int nIndex)
{
    int nSlot = 0;
    while (nSlot < ns_HeroSelection::c_nSlots && !m_strSlotIds[nSlot].empty()) ++nSlot;
    if (nSlot == ns_HeroSelection::c_nSlots) return;
    HeroTeamMemberItem* pHero = CGuiHeroTeamModel::shared()->getHeroTeamMemberItemWithIndex(nIndex, m_nFilter);
    // A hero already flagged as in is refused, so that it cannot take two slots.
    if (!pHero || !pHero->getCard() || pHero->MemberFlags == eTeamInstance_TeamMemberFlags_In) return;
    // The id must be in its slot before the calls below, since the skill and the totals are both
    // worked out from m_strSlotIds.
    m_strSlotIds[nSlot] = pHero->TNUserHeroCardsID;
    UpdateSkillDesForTeamAfterChangeTeamMemberTemp();
    processTNUserHeroCardsID(m_strSlotIds[nSlot], nSlot);
    markListEntry(pHero->TNUserHeroCardsID, true);
}

void CGuiHeroSelection::unselectMemberWithListIndex(int nIndex)
{
    HeroTeamMemberItem* pHero = CGuiHeroTeamModel::shared()->getHeroTeamMemberItemWithIndex(nIndex, m_nFilter);
    if (!pHero || !pHero->getCard() || pHero->MemberFlags != eTeamInstance_TeamMemberFlags_In) return;
    const std::string strID = pHero->TNUserHeroCardsID;
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) {
        if (m_strSlotIds[s] != strID) continue;
        unSelectMemberWithStrTNUserHeroCardsID(s);
        return;
    }
    // Reached when the hero is flagged as in but no slot holds it: the flag and the mark are taken
    // back alone.
    markListEntry(strID, false);
}

void CGuiHeroSelection::unSelectMemberWithStrTNUserHeroCardsID(int nSlot)
{
    if (!checkValidTeamInstance_Member(nSlot) || m_strSlotIds[nSlot].empty()) return;
    // Copied before the slot is cleared, because markListEntry needs the id at the end.
    const std::string strID = m_strSlotIds[nSlot];
    m_strSlotIds[nSlot].clear();
    // The id is gone by now, so the totals redrawn by the reset no longer include this hero.
    resetControlWithTeamInstance_Member(nSlot);
    UpdateSkillDesForTeamAfterChangeTeamMemberTemp();
    markListEntry(strID, false);
}

void CGuiHeroSelection::processHeroSelectionAgain_List() { processHeroSelectionAgain_ListByProperty(0); }

void CGuiHeroSelection::processHeroSelectionAgain_ListByProperty(int nFilter)
{
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_HeroSelection_List");
    if (!pList) return;
    pList->m_bClipping = true;
    // The list drops its queue with its entries, so no queued entry still points at a dropped one.
    pList->removeAllItems();
    m_queuedEntries.clear();
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    // Tags number the entries that pass the filter: under Fire, tag 0 is the first Fire hero. The
    // handlers look a tag up in the model together with m_nFilter, so both sides have to count in
    // the same order.
    int nTag = 0;
    // Entries past the list's view are queued and built as the list shows them: a long list
    // opens with the entries in view only.
    for (HeroTeamMemberItem* pHero : pModel->getHeroTeamMemberArrayWithCurHeroTeam(m_pSavedTeam.get(), m_strSlotIds)) {
        const SC_TNUserHeroCards* pCard = pHero ? pHero->getCard() : nullptr;
        if (!pCard || (nFilter != 0 && pCard->Porperty != nFilter)) continue;
        m_queuedEntries.push_back(SC_QueuedEntry{pHero->TNUserHeroCardsID, nTag});
        // The list is given the address of the queued element and reads it when the entry is
        // built, so m_queuedEntries must not move its elements as it grows.
        pList->addListItemWithUIFile_ToQueue(kSelectionItemFile, this, callfuncP_selector(CGuiHeroSelection::fillQueuedEntry),
                                             &m_queuedEntries.back());
        ++nTag;
    }
}

void CGuiHeroSelection::fillQueuedEntry(void* pData)
{
    const SC_QueuedEntry* pQueued = static_cast<const SC_QueuedEntry*>(pData);
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_HeroSelection_List");
    // The list calls right after adding the entry.
    KelvoUI::CUIInterface* pItem = pQueued && pList ? pList->getLastItem() : nullptr;
    if (!pItem) return;
    // The hero is found again by its id; if the model no longer has it, the new entry stays as the
    // layout has it.
    for (const HeroTeamMemberItem& hero : CGuiHeroTeamModel::shared()->getHeroList()) {
        if (hero.TNUserHeroCardsID != pQueued->strID) continue;
        CGuiHeroSelectionItem::processHeroSelectionItem(
            pItem, hero, this, callfuncI_selector(CGuiHeroSelection::handleUISpriteButton_HeroSelection_HeroSelected), this,
            callfuncI_selector(CGuiHeroSelection::handleUISpriteButton_HeroSelection_HeroInfo), pQueued->nTag);
        return;
    }
}

void CGuiHeroSelection::handleUIButton_Filter(int nFilter)
{
    if (nFilter < 0 || nFilter >= c_nFilters) return;
    for (int f = 0; f < c_nFilters; ++f)
        if (auto* pButton = getUINodeAs<KelvoUI::CUINode_SpriteButton>(kFilterButtons[f]))
            pButton->setNormalImage(f == nFilter ? "propertyBtn-Selected_02.png" : "propertyBtn-NotSelect_02.png");
    // The filter and the list change together, because a tag has a meaning only under the filter
    // it was numbered with.
    m_nFilter = nFilter;
    processHeroSelectionAgain_ListByProperty(nFilter);
}

void CGuiHeroSelection::handleUISpriteButton_HeroSelection_HeroSelected(int nTag)
{
    playSoundEffect(SEI_BtnCommon01);
    HeroTeamMemberItem* pHero = CGuiHeroTeamModel::shared()->getHeroTeamMemberItemWithIndex(nTag, m_nFilter);
    if (!pHero || !pHero->getCard()) return;
    // The model's flag, not the slots, decides whether the tap adds or removes the hero.
    if (pHero->MemberFlags == eTeamInstance_TeamMemberFlags_In)
        unselectMemberWithListIndex(nTag);
    else
        selectMemberWithListIndex(nTag);
}

void CGuiHeroSelection::handleUISpriteButton_HeroSelection_HeroInfo(int nTag)
{
    playSoundEffect(SEI_BtnCommon01);
    HeroTeamMemberItem* pHero = CGuiHeroTeamModel::shared()->getHeroTeamMemberItemWithIndex(nTag, m_nFilter);
    if (!pHero || !pHero->getCard()) return;
    cc_params params;
    params.push_back(pHero->TNUserHeroCardsID);
    pushUIWnd(E_UIWND_HeroSelected, &params);
}

// Empties the pictures that follow the finger and puts the drag button back, ready for the next
// drag.
void CGuiHeroSelection::clearDragWidgets()
{
    for (const char* szName : kDragWidgets) setUITexture(getUINodeByName(szName), "");
    setUIText(getUINodeByName("UIText_Drag_Level"), "");
    if (KelvoUI::CUINode* pDrag = getUINodeByName("UIActionBtn_HeroDisplay_Drag")) pDrag->setPosition(m_ptDragHome);
}

// Returns the slot under a point given in world coordinates, or -1. The slot backgrounds are
// compared in the container's space.
int CGuiHeroSelection::checkStartMember(const cocos2d::CCPoint& ptWorld)
{
    KelvoUI::CUINode* pContainer = getUINodeByName("UICustom_HeroDisplay_Container");
    if (!pContainer) return -1;
    const cocos2d::CCPoint pt = pContainer->convertToNodeSpace(ptWorld);
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) {
        KelvoUI::CUINode* pBg = getUINodeByName(selectionSlotName("UITexture_HeroMember%d_BG", s).c_str());
        if (!pBg) continue;
        // The position is taken as the corner with the smallest x and y: a background at (100, 20)
        // of 80 by 80 covers x 100 to 180 and y 20 to 100. If two overlap, the lower slot wins.
        const cocos2d::CCRect rect(pBg->getPositionX(), pBg->getPositionY(), pBg->getContentSize().width,
                                   pBg->getContentSize().height);
        if (rect.containsPoint(pt)) return s;
    }
    return -1;
}

void CGuiHeroSelection::onBtnDragBegan()
{
    auto* pDrag = getUINodeAs<KelvoUI::CUINode_ActionBtn>("UIActionBtn_HeroDisplay_Drag");
    KelvoUI::CUINode* pFrame = getUINodeByName("UITexture_Drag_Frame");
    if (!pDrag || !pFrame) return;
    // Reset ahead of the checks below, so a drag that starts outside the slots does not act on the
    // slot of the one before.
    m_nDragStart = m_nDragEnd = -1;
    m_nTapMark = 0;
    clearDragWidgets();
    // Converted after clearDragWidgets, because the result is relative to the button, which that
    // call may have moved.
    const cocos2d::CCPoint ptTouch = pDrag->convertToNodeSpace(pDrag->getLastTouchPoint());
    const float fHalf = pFrame->getContentSize().width * 0.5f;
    // Centres the frame on the finger: with a width of 80, a touch at (100, 60) puts it at (60,
    // 20). Half the width serves for both axes, so the frame is treated as square.
    pFrame->setPosition(cocos2d::CCPoint(ptTouch.x - fHalf, ptTouch.y - fHalf));
    m_nDragStart = checkStartMember(pDrag->getLastTouchPoint());
    // An empty slot has nothing to drag; the swap at the end of the drag makes the same check.
    if (m_nDragStart < 0 || m_strSlotIds[m_nDragStart].empty()) return;
    const SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards(m_strSlotIds[m_nDragStart].c_str());
    if (!pCard) return;
    // The slot keeps its id (and its share of the totals) while its hero is under the finger.
    resetControlWithTeamInstance_Member(m_nDragStart);
    if (const char* szFrame = CTNConstData::getCardFrame_SmallHero((E_StarLevel)pCard->Stars)) setUITexture(pFrame, szFrame);
    if (const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID))
        setUITexture(getUINodeByName("UITexture_Drag_Icon"), pHero->SmallIcon);
    if (const char* szIcon = CTNConstData::getBeadPropertyIcon((E_BeadType)pCard->Porperty))
        setUITexture(getUINodeByName("UITexture_Drag_Property"), szIcon);
    setUIText(getUINodeByName("UIText_Drag_Level"), heroLevelText(pCard->CardLevel));
}

// Marks the touch as a tap. onBtnDragBegan sets the mark to 0 and onBtnDragEnded reads it, so the
// click has to be reported between the two for the tap to remove a hero.
void CGuiHeroSelection::onBtnClicked() { m_nTapMark = 2; }

void CGuiHeroSelection::onBtnDragEnded()
{
    auto* pDrag = getUINodeAs<KelvoUI::CUINode_ActionBtn>("UIActionBtn_HeroDisplay_Drag");
    if (!pDrag) return;
    m_nDragEnd = checkStartMember(pDrag->getLastTouchPoint());
    // Called for a tap as well: with equal slots it clears the drag pictures and draws again the
    // hero that was taken off the slot when the touch began.
    swapDataFromMemberBeforeToMemberAfter(m_nDragStart, m_nDragEnd);
    // For a tap outside the slots both values are -1, which the slot check in the called method
    // turns away.
    if (m_nTapMark == 2 && m_nDragEnd == m_nDragStart) unSelectMemberWithStrTNUserHeroCardsID(m_nDragStart);
}

void CGuiHeroSelection::swapDataFromMemberBeforeToMemberAfter(int nStart, int nEnd)
{
    if (!checkValidTeamInstance_Member(nStart) || m_strSlotIds[nStart].empty()) return;
    clearDragWidgets();
    // A drop outside the slots, or back on the same one, returns the hero to where it started.
    if (nEnd < 0 || nEnd == nStart || !checkValidTeamInstance_Member(nEnd)) {
        drawSlot(nStart);
        return;
    }
    // An empty target makes this a move: hero A in slot 0 dropped on empty slot 3 leaves slot 0
    // empty and A in slot 3. The list's flags need no change, as the same heroes are still in.
    std::swap(m_strSlotIds[nStart], m_strSlotIds[nEnd]);
    drawSlot(nStart);
    drawSlot(nEnd);
}

// Compares slot by slot, so the same heroes in another order count as a change. Without a saved
// team the answer is false, and the update button then just closes the window.
bool CGuiHeroSelection::checkTeamModified() const
{
    if (!m_pSavedTeam) return false;
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s)
        if (m_strSlotIds[s] != m_pSavedTeam->Members[s].SavedTNUserHeroCardsID) return true;
    return false;
}

void CGuiHeroSelection::handleUISpriteButton_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    // Without a card team the update button is the way out.
    if (!m_pSavedTeam) return;
    // Discards the working choice and takes the marks off the listed heroes; m_pSavedTeam is not
    // changed.
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) unSelectMemberWithStrTNUserHeroCardsID(s);
    popUIWnd(getUIWndId());
}

void CGuiHeroSelection::handleUISpriteButton_AllTeamCombo() { pushUIWnd(E_UIWND_AllTeamCombo); }

void CGuiHeroSelection::handleUISpriteButton_UpdateTeamMember()
{
    playSoundEffect(SEI_BtnCommon01);
    if (!checkTeamModified()) {
        popUIWnd(getUIWndId());
        return;
    }
    // All the slots are copied, emptied ones with an empty id, so no former member is left in the
    // request. Slot 4 is sent as position 5.
    for (int s = 0; s < ns_HeroSelection::c_nSlots; ++s) {
        m_sentTeam.Members[s].TNUserHeroCardsID = m_strSlotIds[s];
        m_sentTeam.Members[s].Position = s + 1;
    }
    sendRequest(CGuiTeamJsonData::shared()->getPostData(&m_sentTeam),
                httpengine_selector(CGuiHeroSelection::handleResponseDataForUpdateTeam));
}

void CGuiHeroSelection::handleResponseDataForUpdateTeam(void* pData)
{
    CGuiTeamJsonData* pJson = CGuiTeamJsonData::shared();
    // A refused update leaves the window open with the working team as it is, so the player can
    // change it or send it again.
    if (!pJson->parseJsonData(static_cast<const char*>(pData))) {
        CCLog("there is an error in handleResponseData");
        showPrompt(pJson->m_strErrMsg);
        return;
    }
    SC_TNCardTeam& selfTeam = pJson->getST_UserCardTeam()->SelfTeam;
    // Only positions 1 to 5 are slots; rows elsewhere would be stored as members of no slot.
    std::vector<SC_TNCardTeamMember>& rows = selfTeam.vecCardTeamMember;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const SC_TNCardTeamMember& row) { return !checkValidTeamInstance_Member(row.Position - 1); }),
               rows.end());
    // The server's values replace those sent before the team is stored.
    m_sentTeam.TNCardTeamID = selfTeam.TNCardTeamID;
    m_sentTeam.TeamNum = selfTeam.TeamNum;
    m_sentTeam.Usage = selfTeam.Usage;
    m_sentTeam.TeamSkillID = selfTeam.TeamSkillID;
    m_sentTeam.TeamPower = selfTeam.TeamPower;
    m_sentTeam.TeamEquipmentID = selfTeam.TeamEquipmentID;
    // Rows are placed by position, not by their order: position 3 goes to Members[2]. A position
    // without a row keeps the id that was sent. The filter above keeps this index in range.
    for (const SC_TNCardTeamMember& row : rows) m_sentTeam.Members[row.Position - 1].TNUserHeroCardsID = row.TNUserHeroCardsID;
    // Gathers the achievement and the team into one write of the listed tables, and finish() tells
    // whether it was kept.
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserHeroCards, KelvoDB::TblUserData_TNCardTeam,
                               KelvoDB::TblUserData_TNCardTeamMember, KelvoDB::TblUserData_TNAchievementRec},
                              "CGuiHeroSelection::handleResponseDataForUpdateTeam");
    pJson->storeAchievement(write);
    CGuiTeamModel::shared()->doAddNewSC_TNCardTeam(&m_sentTeam, &write);
    // Leaving here skips the update of m_pSavedTeam, so checkTeamModified still sees the change
    // and the update can be sent again.
    if (!write.finish()) {
        CCLog("CGuiHeroSelection::handleResponseDataForUpdateTeam: team %d was not stored", m_sentTeam.TeamNum);
        showPrompt(ns_ReplyFailure::text());
        return;
    }
    // The saved ids are brought level before the copy below, since checkTeamModified compares the
    // slots with exactly these.
    for (st_TeamInstance_HeroTeamMember& member : m_sentTeam.Members) member.SavedTNUserHeroCardsID = member.TNUserHeroCardsID;
    m_sentTeam.Status = eTeamInstance_HeroTeamStatus_Saved;
    if (m_pSavedTeam) m_pSavedTeam->cloneData(&m_sentTeam);
    showPrompt(str("UpdateSuccess"));
    // Posted once the write has succeeded, so that the team window finds the new team in the
    // store.
    postEvent(E_UIWND_TeamInstance, 1);
    popUIWnd(getUIWndId());
}
