/*
 * Runs the window where the player fills a team's slots and starts a battle. onInit stores which
 * battle was chosen and loads the first bookmark's team; the slot ids and friend markers, two
 * parallel arrays, then hold the line-up being edited, while a copy of the stored team serves as
 * the baseline for spotting changes. List taps go through selectMember and its counterpart, drags
 * through the swap at the end of the file. Fight sends a changed line-up, fills the battle state's
 * team, switches state, loads the level and writes a battle record, in that order. The hero and
 * team models are singletons shared by these steps.
 */
#include "UIWindow/Instance/GuiInstanceTeam.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/CombatTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "GameState/GameStateManager.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "PlatformHelper/PlatformHelper.h"
#include "Table/TablePool.h"
#include "UIWindow/Instance/GuiInsReliefRefreshData.h"
#include "UIWindow/Instance/GuiInsTeamHeroItem.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamLockPrompt.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/time/KVTime.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace ns_GuiInstanceTeam;
using cocos2d::CCLog;

namespace {
// Layout loaded for each row of the hero list; fillQueuedHeroItem fills the row once the list has
// built it.
const char* const kTeamItemFile = "InstanceTeam_Item.uii";
// Items built a frame once the list's view is full: 3,000 heroes in 59 frames, within a second.
// The first fill touches fresh memory for every item, so more a frame would crowd a busy
// machine's frame.
const int kItemsPerFrame = 50;
// Node names and pictures of one element filter. Its place in kFilters is the filter's number, so
// the struct itself carries no id.
struct FilterArt
{
    const char* szButton;
    const char* szTab;
    // The picture the button gets while its filter is the current one; szOther is put on the
    // remaining five by showSwitches.
    const char* szChosen;
    const char* szOther;
};
// The order is part of the logic: the index is passed to onClickBtn_Filter, kept in m_nFilter and
// compared with a hero's Porperty. Entry 0 means no filtering. Moving a row would make a button
// list heroes of another element than its picture shows.
const FilterArt kFilters[6] = {{"UIButton_Btn_All", "UITextrue_All", "InsAll_Selected.png", "InsAll_UnSelected.png"},
                               {"UIButton_Btn_Water", "UITextrue_Water", "InsWater_Selected.png", "InsWater_UnSelected.png"},
                               {"UIButton_Btn_Fire", "UITextrue_Fire", "InsFire_Selected.png", "InsFire_UnSelected.png"},
                               {"UIButton_Btn_Wood", "UITextrue_Wood", "InsWood_Selected.png", "InsWood_UnSelected.png"},
                               {"UIButton_Btn_Light", "UITextrue_Light", "InsLight_Selected.png", "InsLight_UnSelected.png"},
                               {"UIButton_Btn_Dark", "UITextrue_Dark", "InsDark_Selected.png", "InsDark_UnSelected.png"}};

// Percent bonuses of a team's equipment, applied in single precision and cut toward zero.
int scaled(int nStat, float fBonus) { return static_cast<int>(static_cast<float>(nStat) * (100.0f + fBonus) / 100.0f); }
}  // namespace

CGuiInstanceTeam::CGuiInstanceTeam() = default;
CGuiInstanceTeam::~CGuiInstanceTeam() = default;

// Ties the layout's nodes to the handlers by name. The loops here and elsewhere count from 0 while
// the numbered nodes start at 1, so slot 0 is drawn on the nodes with "Member1" in their name.
int CGuiInstanceTeam::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiInstanceTeam::onClickBtn_Close));
    bindButton("UIButton_Fight", callfunc_selector(CGuiInstanceTeam::onClickBtn_Fight));
    bindButton("UIButton_Replace_Other", callfunc_selector(CGuiInstanceTeam::onClickBtn_Relief_Refresh));
    // Stays hidden until showSwitches finds the relief list chosen; it refreshes that list and has
    // no meaning for the player's own heroes.
    setUIVisible(getUINodeByName("UIButton_Replace_Other"), false);
    setUIVisible(getUINodeByName("UITextrue_Lock_team_Bg"), false);
    bindButtons("UISpriteButton_BookMark%d", 1, ns_GuiInstanceTeam::c_nBookMarks, callfuncI_selector(CGuiInstanceTeam::onBookMark));
    bindButton("UISpriteButton_BookMark_Lock", callfunc_selector(CGuiInstanceTeam::handle_UISpriteButton_BookMark_Lock_Or_Add));
    // The loop index travels with the tap and becomes m_nFilter, which is why it must match the
    // position in kFilters.
    for (int f = 0; f < 6; ++f) bindButton(kFilters[f].szButton, callfuncI_selector(CGuiInstanceTeam::onClickBtn_Filter), f);
    bindButtons("Button_Member%d", 1, ns_GuiInstanceTeam::c_nSlots, callfuncI_selector(CGuiInstanceTeam::onClickBtn_Member));
    // One action button covers dragging and tapping for the whole member area. The slot meant is
    // worked out from the touch point by checkStartMember, not from the button that was hit.
    if (auto* pDrag = getUINodeAs<KelvoUI::CUINode_ActionBtn>("UIActionBtn_HeroDisplay_Drag"))
        pDrag->setCallFunction(this, callfunc_selector(CGuiInstanceTeam::onBtnDragBegan), nullptr,
                               callfunc_selector(CGuiInstanceTeam::onBtnDragEnded), callfunc_selector(CGuiInstanceTeam::onBtnClicked));
    bindButton("UIButton_Owned_Hero", callfunc_selector(CGuiInstanceTeam::onClickBtn_OwnedHero));
    bindButton("UIButton_Relief_Hero", callfunc_selector(CGuiInstanceTeam::onClickBtn_ReliefHero));
    return 1;
}

// Takes four integers, the first being the instance type, which decides how the rest are read. (3,
// 12, 2, 1) is activity level 12 in week 2 with stage type 1; (1, 4, 40, 0) is world map 4, scene
// 40, first stage. With another count the values are left alone and the window still opens and
// draws.
void CGuiInstanceTeam::onInit(cc_params* pParams)
{
    if (pParams && pParams->size() == 4) {
        int v[4];
        // get_param counts from 1, so v[0] receives the first parameter.
        for (int i = 0; i < 4; ++i) v[i] = pParams->get_param(i + 1)->getInt();
        m_nInstanceType = v[0];
        if (m_nInstanceType == 3) {
            m_nActDiffDefinitionID = v[1];
            m_nWhichWeek = v[2];
            m_nStageType = v[3];
        } else {
            m_nTNWorldMapID = v[1];
            m_nTNInstanceSceneID = v[2];
            m_nStageIndex = v[3];
            // Stage type and instance id are copied only when the scene, the index and the stage's
            // instance are all found. The fight handler looks the stage up again by scene and
            // index, so a miss here does not decide whether the battle can start.
            SC_InstanceItem* pItem = CInstanceData::shared()->getSCInstanceItem(m_nTNInstanceSceneID);
            if (pItem && m_nStageIndex >= 0 && m_nStageIndex < (int)pItem->vecCInstanceStage.size()) {
                CInstanceStage* pStage = pItem->vecCInstanceStage[m_nStageIndex];
                if (pStage && pStage->pSCTNInstance) {
                    m_nStageType = pStage->nStageType;
                    m_strTNInstanceID = pStage->pSCTNInstance->TNInstanceID;
                }
            }
        }
    } else {
        CCLog("CGuiInstanceTeam::onInit: four parameters expected");
    }
    // The hero model carries in-team marks from earlier use; dropping it makes the list start from
    // the team loaded below.
    CGuiHeroTeamModel::purgeShared();
    // The bookmark, mode and filter are set before the drawing calls because showSwitches and
    // initBookMarkWithTeamBeginIndex paint from these members.
    m_nCurrentBookMark = 0;
    m_bReliefMode = false;
    m_nFilter = 0;
    showSwitches();
    // Bookmarks come first: this call purges the team model, and the next one selects a team in
    // the model built afterwards. In the other order the selection would be thrown away.
    initBookMarkWithTeamBeginIndex(0);
    changeBookMarkForTeamNumIndex(0);
}

// Shows one bookmark per team and puts the add-or-lock button on the first free place. With 3
// teams and nBegin 0, marks 1 to 3 are visible and the button moves to the position of mark 4.
void CGuiInstanceTeam::initBookMarkWithTeamBeginIndex(int nBegin)
{
    // The count below is taken from a fresh model, so a change in the number of teams shows up on
    // the bookmarks.
    CGuiTeamModel::purgeShared();
    const int n = CGuiTeamModel::shared()->getCardTeamNumCount();
    for (int i = 0; i < ns_GuiInstanceTeam::c_nBookMarks; ++i) {
        const std::string suffix = std::to_string(i + 1);
        if (KelvoUI::CUINode* pMark = getUINodeByName(("UISpriteButton_BookMark" + suffix).c_str()))
            pMark->setVisible(nBegin + i < n);
        if (KelvoUI::CUINode_Texture* pBg = getUINodeAs<KelvoUI::CUINode_Texture>(("UITexture_SelectedBookMark" + suffix).c_str())) {
            pBg->setVisible(nBegin + i < n);
            // The highlight follows m_nCurrentBookMark, so callers have to set that member before
            // calling.
            pBg->setTexture(nBegin + i == m_nCurrentBookMark ? "Lable_Vertical_Selected.png" : "Lable_Vertical_Normal.png");
        }
    }
    KelvoUI::CUINode* pLock = getUINodeByName("UISpriteButton_BookMark_Lock");
    KelvoUI::CUINode* pLockBg = getUINodeByName("UITexture_SelectedBookMark_Lock");
    // True once there are at least as many teams as bookmarks; no place is left for the
    // add-or-lock button, so it is hidden.
    if (n > ns_GuiInstanceTeam::c_nBookMarks - 1) {
        if (pLock) pLock->setVisible(false);
        if (pLockBg) pLockBg->setVisible(false);
    } else {
        // Node names count from 1, so n + 1 names the first mark without a team. The loop above
        // may have hidden it, but its x position can still be read.
        KelvoUI::CUINode* pAt = getUINodeByName(("UISpriteButton_BookMark" + std::to_string(n + 1)).c_str());
        for (KelvoUI::CUINode* pNode : {pLock, pLockBg}) {
            if (!pNode) continue;
            pNode->setVisible(true);
            if (pAt) pNode->setPositionX(pAt->getPositionX());
        }
        // The add and lock marks belong on the bookmark they label, wherever it moved.
        for (const char* szMark : {"UITexture_BookMark_Lock_Text", "UITexture_BookMark_Add_Text"}) {
            KelvoUI::CUINode* pMark = getUINodeByName(szMark);
            if (pMark && pAt) pMark->setPositionX(pAt->getPositionX());
        }
    }
    SetAddorLockSymbol(n);
}

// Decides whether the free bookmark offers a new team or shows a lock, by comparing the number of
// teams with what the player's level permits. With NumOfTeam 4, three teams give the add mark and
// four give the lock.
void CGuiInstanceTeam::SetAddorLockSymbol(int nTeams)
{
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    const SC_LevelDefinition* pLevel = pUser ? CDefinitionData::shared()->getSCLevelDefinitionByLevel(pUser->m_nLevel) : nullptr;
    // Without a user or a definition for the level, m_bAddAllowed and both marks keep their
    // previous state.
    if (!pLevel) return;
    // Kept in a member because the tap handler acts on this answer later instead of working it out
    // again.
    m_bAddAllowed = nTeams < pLevel->NumOfTeam;
    setUIVisible(getUINodeByName("UITexture_BookMark_Add_Text"), m_bAddAllowed);
    setUIVisible(getUINodeByName("UITexture_BookMark_Lock_Text"), !m_bAddAllowed);
    // The bookmark's button is a tap area over its mark; its word says what a tap does.
    setUIText(getUINodeByName("UISpriteButton_BookMark_Lock_Label"), str(m_bAddAllowed ? "TeamBookMarkAdd" : "TeamBookMarkLock"));
}

// Switches to bookmark k, counted from 0. List mode and filter stay as they are; the line-up in
// the slots is replaced by the stored one of the new team.
void CGuiInstanceTeam::handleUISpriteButton_BookMark_Array(int k)
{
    playSoundEffect(SEI_BtnCommon01);
    // The marks in the hero model belong to the line-up being left. Purging lets the list, rebuilt
    // at the end of the switch, take its marks from the new team.
    CGuiHeroTeamModel::purgeShared();
    if (k < 0 || k >= ns_GuiInstanceTeam::c_nBookMarks) return;
    // Must precede initBookMarkWithTeamBeginIndex, which picks the highlighted mark by this value.
    m_nCurrentBookMark = k;
    if (KelvoUI::CUINode_Texture* pBg = getUINodeAs<KelvoUI::CUINode_Texture>("UITexture_SelectedBookMark_Lock"))
        pBg->setTexture("Lable_Vertical_Normal.png");
    initBookMarkWithTeamBeginIndex(0);
    changeBookMarkForTeamNumIndex(m_nCurrentBookMark);
}

// What the tap does depends on the last run of SetAddorLockSymbol: a window for buying a team
// while another is allowed, the lock prompt otherwise.
void CGuiInstanceTeam::handle_UISpriteButton_BookMark_Lock_Or_Add()
{
    playSoundEffect(SEI_BtnCommon01);
    if (m_bAddAllowed)
        pushUIWnd(E_UIWND_TeamInstanceBuyTeam);
    else
        popLockPrompt();
}

void CGuiInstanceTeam::popLockPrompt()
{
    showTeamLockPrompt(*this);
}

// Event 1 rebuilds the bookmarks and reloads the current team; other events are ignored. The
// reload starts from the stored team, so slot changes not yet sent by Fight are dropped.
void CGuiInstanceTeam::onEvent(int nEvent, cc_params*)
{
    if (nEvent != 1) return;
    initBookMarkWithTeamBeginIndex(0);
    changeBookMarkForTeamNumIndex(m_nCurrentBookMark);
}

void CGuiInstanceTeam::onClickBtn_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(E_UIWND_InstanceTeam);
}

// Makes the k-th team the line-up on screen. The stored team is cloned twice: m_pCardTeamCopy
// stays as loaded, for comparison and list order, while m_workingTeam receives the edited ids when
// they are sent. The slot ids are filled from the first copy, with no friend markers set.
void CGuiInstanceTeam::changeBookMarkForTeamNumIndex(int k)
{
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) {
        m_strSlotIds[s].clear();
        m_bFriendMarkers[s] = false;
    }
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    // k is a position in this array, not a team number. With numbers {1, 3}, k = 1 selects team 3.
    const std::vector<int>& numbers = pModel->getCardTeamNumArray();
    if (k >= 0 && k < (int)numbers.size()) {
        pModel->setCurTeamFlags((ETeamInstance_TeamFlags)1);
        pModel->setCurCardTeamForTeamNum(numbers[k]);
    } else {
        // An index without a team tells the model that no team is current; -1 stands for "none"
        // here.
        pModel->setCurTeamFlags((ETeamInstance_TeamFlags)0);
        pModel->setCurCardTeamForTeamNum(-1);
    }
    SC_TNCardTeam* pTeam = pModel->getCurCardTeam();
    // Dropping the copy first means that without a team checkTeamModified answers false and
    // nothing is sent.
    m_pCardTeamCopy.reset();
    if (pTeam) {
        m_pCardTeamCopy.reset(new st_TeamInstance_HeroTeam());
        m_pCardTeamCopy->cloneData(pTeam);
    }
    if (!m_pCardTeamCopy) {
        _SetMembersRelated();
        return;
    }
    // Brings over the team's other data, so that UpdateTeamMember has just the member ids to
    // replace.
    m_workingTeam.cloneData(m_pCardTeamCopy.get());
    if (k >= 0 && k < (int)numbers.size()) m_nSelectedTeamIndex = k;
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) m_strSlotIds[s] = m_pCardTeamCopy->Members[s].SavedTNUserHeroCardsID;
    // The label and power are worked out once the ids are in, so they match the stored line-up.
    _SetMembersRelated();
    // Comes last because the model receives the slot ids just filled in to make up the list.
    processHeroSelectionList();
}

// One filled slot is enough to fight. This looks at the ids alone; whether their cards can still
// be found is checked when the combat team is built.
void CGuiInstanceTeam::enableFight()
{
    bool bAny = false;
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) bAny = bAny || !m_strSlotIds[s].empty();
    if (KelvoUI::CUINode* pFight = getUINodeByName("UIButton_Fight")) pFight->setEnable(bAny);
}

// Puts a hero into the first empty slot and returns whether that happened. It refuses an empty
// key, a card that cannot be found, a second relief hero, a hero already in a slot, and a full
// team. With slots A, empty, C, a new hero D lands in the second slot, not after C.
bool CGuiInstanceTeam::selectMember(const std::string& strKey, bool bRelief)
{
    if (strKey.empty()) return false;
    if (bRelief ? !CUserData::shared()->getSCTNFriendCard(strKey.c_str())
                : !CUserData::shared()->getSCTNUserHeroCards(strKey.c_str()))
        return false;
    // A line-up holds at most one relief hero, so another is turned away until the first is taken
    // out.
    if (bRelief && _GetUsedFriendFlag()) return false;
    // Id and kind are compared together: the two kinds come from different card tables, so an
    // equal string in the other kind is not a duplicate.
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s)
        if (m_strSlotIds[s] == strKey && m_bFriendMarkers[s] == bRelief) return false;
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) {
        if (!m_strSlotIds[s].empty()) continue;
        // Id and marker are both set before drawSlot, which picks the card table by the marker.
        m_strSlotIds[s] = strKey;
        m_bFriendMarkers[s] = bRelief;
        markListItem(strKey, bRelief, true);
        drawSlot(s);
        // While a relief hero is in the line-up the relief list cannot be refreshed; taking the
        // hero out enables the button again.
        if (bRelief)
            if (KelvoUI::CUINode* pRefresh = getUINodeByName("UIButton_Replace_Other")) pRefresh->setEnable(false);
        _SetTeamSkillAndPower();
        enableFight();
        return true;
    }
    return false;
}

// Empties one slot and undoes what selectMember did for it: picture, list mark, refresh button,
// power and Fight button. The other slots do not move up, so the gap is the first place the next
// chosen hero can take if no earlier slot is empty.
void CGuiInstanceTeam::unSelectMemberWithStrTNUserHeroCardsID(ETeamInstance_Member eSlot)
{
    if (!checkValidTeamInstance_Member(eSlot) || m_strSlotIds[eSlot].empty()) return;
    // The key is copied because the slot is cleared before markListItem needs it.
    const std::string strKey = m_strSlotIds[eSlot];
    m_strSlotIds[eSlot].clear();
    resetControlWithTeamInstance_Member(eSlot);
    markListItem(strKey, m_bFriendMarkers[eSlot], false);
    if (m_bFriendMarkers[eSlot])
        if (KelvoUI::CUINode* pRefresh = getUINodeByName("UIButton_Replace_Other")) pRefresh->setEnable(true);
    // The marker is reset after its last use: the list mark and the refresh button above both
    // depend on the old value.
    m_bFriendMarkers[eSlot] = false;
    _SetTeamSkillAndPower();
    enableFight();
}

// Works out the team's total power and its combination skill from the slots. Power is the sum over
// the heroes found, even in a partly filled team. The skill needs a hero in every slot and a
// definition matching the whole set; it then runs at the lowest skill level among them, so levels
// 5, 3, 4, 6, 5 give 3. Without a match, skill and level are 0.
void CGuiInstanceTeam::_CalculateTeamSkillAndTeamPowerNew(int& nSkill, int& nSkillLevel, int& nPower) const
{
    nSkill = nSkillLevel = nPower = 0;
    // Filled from the front without gaps and not initialised; they are read only after the check
    // that as many heroes were collected as there are slots.
    int heroNum[ns_GuiInstanceTeam::c_nSlots], skill[ns_GuiInstanceTeam::c_nSlots];
    int nCollected = 0, nMinLevel = INT_MAX;
    CUserData* pUser = CUserData::shared();
    CDefinitionData* pDef = CDefinitionData::shared();
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) {
        if (m_strSlotIds[s].empty()) continue;
        int nHeroID = 0, nSkillID = 0, nLevel = 0, nHeroPower = 0;
        if (m_bFriendMarkers[s]) {
            const SC_TNFriendCard* pCard = pUser->getSCTNFriendCard(m_strSlotIds[s].c_str());
            if (!pCard) continue;
            nHeroID = pCard->HeroDefinitionID, nSkillID = pCard->SkillDefinitionID, nLevel = pCard->SkillLevel;
            nHeroPower = pCard->HeroPower;
        } else {
            const SC_TNUserHeroCards* pCard = pUser->getSCTNUserHeroCards(m_strSlotIds[s].c_str());
            // A card or definition that cannot be found is skipped, which also leaves the team
            // incomplete and rules out a combination skill.
            if (!pCard) continue;
            nHeroID = pCard->HeroDefinitionID, nSkillID = pCard->SkillDefinitionID, nLevel = pCard->SkillLevel;
            nHeroPower = pCard->HeroPower;
        }
        const SC_HeroDefinition* pHero = pDef->getSCHeroDefinitionByID(nHeroID);
        if (!pHero) continue;
        heroNum[nCollected] = pHero->HeroNum;
        skill[nCollected] = nSkillID;
        nMinLevel = std::min(nMinLevel, nLevel);
        nPower += nHeroPower;
        ++nCollected;
    }
    // Returning here keeps the power summed so far while skill and level stay 0.
    if (nCollected != ns_GuiInstanceTeam::c_nSlots) return;
    // The first collected hero and skill narrow the definitions; each candidate is then checked
    // against the whole team.
    for (const SC_TeamCombDefinition* pComb : pDef->getSCTeamCombDefinition(heroNum[0], skill[0])) {
        if (!pComb) continue;
        // The definition's places as pairs of hero number and skill. The order of heroes in the
        // slots need not follow the order of places.
        const int places[ns_GuiInstanceTeam::c_nSlots][2] = {{pComb->TeamMember1, pComb->Member1Skill}, {pComb->TeamMember2, pComb->Member2Skill},
                                         {pComb->TeamMember3, pComb->Member3Skill}, {pComb->TeamMember4, pComb->Member4Skill},
                                         {pComb->TeamMember5, pComb->Member5Skill}};
        // A place is used up by the hero that matched it, so two equal heroes need two equal
        // places. Without this, a pair of the same hero would pass for a definition that asks for
        // one.
        bool taken[ns_GuiInstanceTeam::c_nSlots] = {};
        bool bAll = true;
        for (int h = 0; h < ns_GuiInstanceTeam::c_nSlots && bAll; ++h) {
            bool bFound = false;
            for (int p = 0; p < ns_GuiInstanceTeam::c_nSlots && !bFound; ++p) {
                // Taking the first free equal place is enough: places that match the same hero are
                // identical, so a different choice could not help a later hero.
                if (taken[p] || places[p][0] != heroNum[h] || places[p][1] != skill[h]) continue;
                taken[p] = bFound = true;
            }
            bAll = bFound;
        }
        if (!bAll) continue;
        nSkill = pComb->SkillDefinitionID;
        nSkillLevel = nMinLevel;
        // The first definition that fits wins, even if a later one would fit too.
        return;
    }
}

// Called after each change of membership to show the new sum and skill. Skill 0 or an unknown
// skill hides the label.
void CGuiInstanceTeam::_SetTeamSkillAndPower()
{
    int nSkill = 0, nLevel = 0, nPower = 0;
    _CalculateTeamSkillAndTeamPowerNew(nSkill, nLevel, nPower);
    if (KelvoUI::CUINode_Text* pLabel = getUINodeAs<KelvoUI::CUINode_Text>("UIText_TeamSkillName")) {
        const SC_SkillDefinition* pSkill = nSkill ? CDefinitionData::shared()->getSCSkillDefinitionByID(nSkill) : nullptr;
        pLabel->setText(pSkill ? pSkill->SkillName.c_str() : CTablePool::shared()->getStrByKeyword("WU").c_str());
        pLabel->setVisible(pSkill != nullptr);
    }
    if (KelvoUI::CUINode_Text* pPower = getUINodeAs<KelvoUI::CUINode_Text>("Text_Fight_Ability_Num"))
        pPower->setText(std::to_string(nPower).c_str());
}

// Compares slot by slot with the team as loaded, so swapping two heroes counts as a change
// although the members are the same. Without a loaded team there is nothing to compare and the
// answer is false.
bool CGuiInstanceTeam::checkTeamModified() const
{
    if (!m_pCardTeamCopy) return false;
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s)
        if (m_strSlotIds[s] != m_pCardTeamCopy->Members[s].SavedTNUserHeroCardsID) return true;
    return false;
}

// Sends the line-up to the server if it differs from the loaded team. A failure to send is logged
// and does not hold up the fight.
void CGuiInstanceTeam::UpdateTeamMember()
{
    CCLog("UpdateTeamMember");
    // With a relief hero in a slot nothing is sent: that slot's id names a friend card, while the
    // team's member field takes the player's own cards.
    if (_GetUsedFriendFlag() || !checkTeamModified()) return;
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) m_workingTeam.Members[s].TNUserHeroCardsID = m_strSlotIds[s];
    // The reply goes to the request singleton, which outlives this window; the battle does not
    // wait for it.
    CGuiTeamJsonData* pData = CGuiTeamJsonData::shared();
    const std::string strBody = pData->getPostData(&m_workingTeam);
    if (strBody.empty() ||
        !CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CGuiTeamJsonData::handleResponseDataForUpdateTeam),
                                pData, nullptr, true))
        CCLog("CGuiInstanceTeam::UpdateTeamMember: the changed line-up was not sent");
}

// Finds the stored team behind the bookmark. The result comes from the model and does not contain
// unsent slot changes; it is null when no team was loaded or the index is past the end.
SC_TNCardTeam* CGuiInstanceTeam::_GetCardTeamSelected() const
{
    if (m_nSelectedTeamIndex < 0) return nullptr;
    // The k-th own team of the model, the same team the bookmark shows, whatever its number.
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    const std::vector<int>& numbers = pModel->getCardTeamNumArray();
    if (m_nSelectedTeamIndex >= (int)numbers.size()) return nullptr;
    TNCardTeamItem* pItem = pModel->findCardTeamItemForTeamNum(numbers[m_nSelectedTeamIndex]);
    return pItem ? pItem->pSCTNCardTeam : nullptr;
}

// An empty string means no team; the fight handler then leaves the cached team id alone.
std::string CGuiInstanceTeam::_GetUserTeamIDSelected() const
{
    SC_TNCardTeam* pTeam = _GetCardTeamSelected();
    return pTeam ? pTeam->TNCardTeamID : std::string();
}

// Finds the card at a position of a stored team. Positions count from 1, so slot 0 asks for
// position 1. CardTeamFlag chooses the table: 0 the player's own cards, 1 friends' cards, and
// another value gives null.
SC_TNUserHeroCards* CGuiInstanceTeam::_GetUserHeroCards(const SC_TNCardTeam* pTeam, int nPosition)
{
    if (!pTeam) return nullptr;
    for (const auto& member : pTeam->vecCardTeamMember) {
        const SC_TNCardTeamMember& m = member;
        // A member record without an id is passed over, so the search goes on in case another
        // record has the same position.
        if (m.Position != nPosition || m.TNUserHeroCardsID.empty()) continue;
        if (pTeam->CardTeamFlag == 0) return CUserData::shared()->getSCTNUserHeroCards(m.TNUserHeroCardsID.c_str());
        if (pTeam->CardTeamFlag == 1) return CUserData::shared()->getSCTNFriendHeroCards(m.TNUserHeroCardsID.c_str());
        return nullptr;
    }
    return nullptr;
}

// Tells whether a relief hero is in the line-up, as 1 or 0. The value also goes into the battle
// record. A marker counts only together with a filled slot.
int CGuiInstanceTeam::_GetUsedFriendFlag() const
{
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s)
        if (m_bFriendMarkers[s] && !m_strSlotIds[s].empty()) return 1;
    return 0;
}

namespace {
// Shared by own and friend cards, which use the same field names. Stats come from the card,
// element and figure from the hero definition. It returns 0 and leaves the member untouched if the
// card is null or its hero is unknown, so callers may pass a lookup's result directly.
template <typename Card>
int assignMember(SC_CombatTeamMember& member, const Card* pCard)
{
    if (!pCard) return 0;
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    if (!pHero) return 0;
    member.SkillDefinitionID = pCard->SkillDefinitionID;
    member.SkillLevel = pCard->SkillLevel;
    // These are the card's plain values; the equipment's percentages are applied afterwards in
    // _SetCombatTeamDataForNew.
    member.HP = pCard->HP;
    member.Attack = pCard->AttackPower;
    member.Restore = pCard->RestoreHP;
    member.Defense = pCard->DefensePower;
    member.Porperty = pHero->Porperty;
    member.Level = pCard->CardLevel;
    member.Stars = pCard->Stars;
    copyHeroFigure(member, *pHero);
    return 1;
}
}  // namespace

int CGuiInstanceTeam::_AssignSCCombatTeamMember(SC_CombatTeamMember& member, const SC_TNFriendCard* pCard)
{
    return assignMember(member, pCard);
}

int CGuiInstanceTeam::_AssignSCCombatTeamMember(SC_CombatTeamMember& member, const SC_TNUserHeroCards* pCard)
{
    return assignMember(member, pCard);
}

// Fills the battle's team from the edited slots, while name data and equipment come from the
// stored team. It returns 1 if at least one hero could be placed, otherwise it blanks the team
// again and returns 0, and the callers then do not start the battle.
int CGuiInstanceTeam::_SetCombatTeamDataForNew(SC_CombatTeam* pTeam)
{
    if (!pTeam) return 0;
    *pTeam = SC_CombatTeam();
    if (SC_TNCardTeam* pCardTeam = _GetCardTeamSelected()) {
        pTeam->TNCardTeamID = pCardTeam->TNCardTeamID;
        pTeam->TeamNum = pCardTeam->TeamNum;
        pTeam->Usage = pCardTeam->Usage;
        pTeam->TeamEquipmentID = pCardTeam->TeamEquipmentID;
    }
    // Percentages that stay 0 without equipment, which leaves the stats as they are in scaled.
    float fHP = 0, fAttack = 0, fRestore = 0, fDefense = 0;
    if (const SC_TNUserEquipment* pEquip = CUserData::shared()->getSCTNUserEquipment(pTeam->TeamEquipmentID.c_str())) {
        fHP = (float)pEquip->HP, fAttack = (float)pEquip->Attack, fRestore = (float)pEquip->Restore;
        fDefense = (float)pEquip->Defense;
        // The skill bonus is handed on with the team and not applied here, unlike the four stat
        // bonuses.
        pTeam->TeamSkillBonus = (float)pEquip->Skill;
    }
    // Skill, level and power come from the same calculation the window displays. Power is the sum
    // of the cards' own values and does not include the equipment bonuses below.
    _CalculateTeamSkillAndTeamPowerNew(pTeam->TeamSkillDefinitionID, pTeam->TeamSkillLevel, pTeam->TeamPower);
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) {
        if (m_strSlotIds[s].empty()) continue;
        SC_CombatTeamMember member;
        // Keeps the slot's place, so gaps survive: heroes in slots 0 and 2 get positions 1 and 3.
        member.Position = s + 1;
        // The marker decides which table the id is looked up in, and the pointer type then selects
        // the overload.
        const int nDone = m_bFriendMarkers[s]
                              ? _AssignSCCombatTeamMember(member, CUserData::shared()->getSCTNFriendCard(m_strSlotIds[s].c_str()))
                              : _AssignSCCombatTeamMember(member, CUserData::shared()->getSCTNUserHeroCards(m_strSlotIds[s].c_str()));
        // A hero whose card or definition is gone is left out and the rest still fight.
        if (!nDone) continue;
        // An HP of 333 with a bonus of 10 becomes 333 * 110 / 100 = 366.3, cut to 366.
        member.HP = scaled(member.HP, fHP);
        member.Attack = scaled(member.Attack, fAttack);
        member.Restore = scaled(member.Restore, fRestore);
        member.Defense = scaled(member.Defense, fDefense);
        pTeam->Members.push_back(member);
    }
    if (!pTeam->Members.empty()) return 1;
    *pTeam = SC_CombatTeam();
    return 0;
}

// Sends the changed line-up first, then leaves the start to the handler for the instance type: 1
// and 2 share one, 3 has its own. Other types end here without a battle.
void CGuiInstanceTeam::onClickBtn_Fight()
{
    playSoundEffect(SEI_BtnCommon01);
    UpdateTeamMember();
    // The handlers return early at many points without touching the flag, so it has to be false
    // beforehand. It becomes true once a level has been loaded.
    m_bBattleStarted = false;
    if (m_nInstanceType == 1 || m_nInstanceType == 2)
        _HandleFight_ComonOrElite();
    else if (m_nInstanceType == 3)
        _HandleFight_Acitvity();
    else
        return;
    // The platform is told of a start only if there was one. An activity has no instance id here
    // and passes an empty string.
    if (m_bBattleStarted) CPlatformHelper::onBegin(m_nInstanceType == 3 ? "" : m_strTNInstanceID.c_str());
}

namespace {

// Without its screen a battle state goes back to the run state on its next frame: such a battle
// must take no stamina and leave no open record waiting.
bool battleScreenBuilt(bool bWaves, const char* szCaller)
{
    const bool bBuilt = bWaves ? CGameState_PlantZombie_Ver2::shared()->getUI() != nullptr
                               : CGameState_Fight::shared()->getUI() != nullptr;
    if (bBuilt) return true;
    CCLog("CGuiInstanceTeam::%s: the %s screen could not be built, the battle does not start", szCaller,
          bWaves ? "zombie defence" : "fight");
    return false;
}

}  // namespace

// Starts the battle of a stage in a scene. The checks on stage and team come before the state
// change, so a failure there leaves the player in this window. Awards, experience and level follow
// once the battle's screen exists, and the record is written last.
void CGuiInstanceTeam::_HandleFight_ComonOrElite()
{
    SC_InstanceItem* pItem = CInstanceData::shared()->getSCInstanceItem(m_nTNInstanceSceneID);
    // The index is checked again because the scene is looked up afresh at the press, not kept from
    // onInit.
    if (!pItem || m_nStageIndex < 0 || m_nStageIndex >= (int)pItem->vecCInstanceStage.size()) return;
    CInstanceStage* pStage = pItem->vecCInstanceStage[m_nStageIndex];
    if (!pStage) return;
    // Stage type 3 is fought in waves in CGameState_PlantZombie_Ver2, type 1 in CGameState_Fight;
    // other types do not start.
    const bool bWaves = pStage->nStageType == 3;
    if (!bWaves && pStage->nStageType != 1) return;
    CGameState_GameBase* pState = bWaves ? static_cast<CGameState_GameBase*>(CGameState_PlantZombie_Ver2::shared())
                                         : static_cast<CGameState_GameBase*>(CGameState_Fight::shared());
    // The team is written straight into the state that will run the battle, before that state is
    // entered.
    if (!_SetCombatTeamDataForNew(&pState->getCombatTeam())) return;
    // The type number and the stage's class must agree. dynamic_cast gives null for a stage of the
    // other class, and the battle is then not started.
    const bool bKindMatches = bWaves ? dynamic_cast<CAttackZQStage*>(pStage) != nullptr
                                     : dynamic_cast<CAttackBossStage*>(pStage) != nullptr;
    if (!bKindMatches || !pStage->pSCTNInstance) return;
    const SC_TNInstance* pInstance = pStage->pSCTNInstance;
    const E_GameStateType eState = bWaves ? eGameState_PlantZombie : eGameState_Fight;
    CGameStateManager::shared()->changeToGameState(eState);
    // The switch reports nothing here, so its outcome is checked by asking for the state
    // afterwards.
    if (!CGameStateManager::shared()->getGameState(eState)) {
        CCLog("CGuiInstanceTeam::_HandleFight_ComonOrElite: no battle state %d", (int)eState);
        return;
    }
    if (!battleScreenBuilt(bWaves, "_HandleFight_ComonOrElite")) return;
    int nGold = 0;
    std::vector<SC_InstanceSync_AwardData> awards;
    if (CInstanceData::shared()->getVecInstanceSyncAwardData(pStage, nGold, awards)) {
        pState->setAwardGold(nGold);
        pState->setAwardData(awards);
    }
    pState->setInstanceType(m_nInstanceType);
    pState->setAwardExp(pInstance->ExpEarn);
    if (bWaves)
        CGameState_PlantZombie_Ver2::shared()->loadLevel(m_nTNInstanceSceneID, pInstance->InstanceNum);
    else
        CGameState_Fight::shared()->loadLevel(m_nTNInstanceSceneID, pInstance->InstanceNum);
    // Set after loadLevel, so the early returns above leave it false and onClickBtn_Fight reports
    // no start.
    m_bBattleStarted = true;
    CGuiInstanceHelper::keepCurrentInstanceInfo(m_nInstanceType, m_nTNWorldMapID, m_nTNInstanceSceneID,
                                                pInstance->TNInstanceID.c_str());
    const std::string strTeamID = _GetUserTeamIDSelected();
    // The cache key equals the stage type, 3 for waves and 1 for a fight, so the two kinds
    // remember their teams separately.
    if (!strTeamID.empty()) CGuiInstanceHelper::setCachedTNCardTeamID(bWaves ? 3 : 1, strTeamID.c_str());
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    // The record takes the start time, the relief flag and the stamina. If it cannot be written
    // the battle goes on and the failure is only logged.
    if (!CInstanceSyncData::shared()->saveRecordBeforeBattle_Instance(pInstance->TNInstanceID.c_str(), _GetUsedFriendFlag(),
                                                                      (int)nNow, pInstance->InitialStamina))
        CCLog("CGuiInstanceTeam::_HandleFight_ComonOrElite: the battle record was not written");
    popUIWnd(E_UIWND_InstanceTeam);
}

// The activity counterpart of the stage handler. There is no stage object, so the kind of battle
// comes from the stage type given to onInit, and the level is found by definition id and week.
void CGuiInstanceTeam::_HandleFight_Acitvity()
{
    const bool bWaves = m_nStageType == 3;
    if (!bWaves && m_nStageType != 1) return;
    // Without the week's level the battle would start with nothing to fight.
    const bool bLevel = bWaves
                            ? CInstanceData::shared()->getSCActAttackMonsterDefinition(m_nActDiffDefinitionID, m_nWhichWeek) != nullptr
                            : CInstanceData::shared()->getSCActAttackBossDefinition(m_nActDiffDefinitionID, m_nWhichWeek) != nullptr;
    if (!bLevel) {
        CCLog("CGuiInstanceTeam::_HandleFight_Acitvity: no activity level %d week %d", m_nActDiffDefinitionID, m_nWhichWeek);
        return;
    }
    CGameState_GameBase* pState = bWaves ? static_cast<CGameState_GameBase*>(CGameState_PlantZombie_Ver2::shared())
                                         : static_cast<CGameState_GameBase*>(CGameState_Fight::shared());
    if (!_SetCombatTeamDataForNew(&pState->getCombatTeam())) return;
    const E_GameStateType eState = bWaves ? eGameState_PlantZombie : eGameState_Fight;
    CGameStateManager::shared()->changeToGameState(eState);
    if (!CGameStateManager::shared()->getGameState(eState)) {
        CCLog("CGuiInstanceTeam::_HandleFight_Acitvity: no battle state %d", (int)eState);
        return;
    }
    if (!battleScreenBuilt(bWaves, "_HandleFight_Acitvity")) return;
    int nGold = 0;
    std::vector<SC_InstanceSync_AwardData> awards;
    // Boss activities take gold and drops from their definition. Waves get the explicit zero and
    // empty list below, so that nothing from an earlier battle remains in the shared state object.
    if (!bWaves && CInstanceData::shared()->getVecActBossSyncAwardData(m_nActDiffDefinitionID, m_nWhichWeek, nGold, awards)) {
        pState->setAwardGold(nGold);
        pState->setAwardData(awards);
    } else if (bWaves) {
        pState->setAwardGold(0);
        pState->setAwardData(awards);
    }
    pState->setInstanceType(3);
    // Activity battles give no experience through this value, unlike stages, which pass on
    // ExpEarn.
    pState->setAwardExp(0);
    if (bWaves)
        CGameState_PlantZombie_Ver2::shared()->loadSCActLevel(m_nActDiffDefinitionID, m_nWhichWeek);
    else
        CGameState_Fight::shared()->loadSCActLevel(m_nActDiffDefinitionID, m_nWhichWeek);
    m_bBattleStarted = true;
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    if (!CInstanceSyncData::shared()->saveRecordBeforeBattle_ActIns(m_nActDiffDefinitionID, m_nWhichWeek, _GetUsedFriendFlag(),
                                                                    (int)nNow))
        CCLog("CGuiInstanceTeam::_HandleFight_Acitvity: the battle record was not written");
    popUIWnd(E_UIWND_InstanceTeam);
}

// Asks the server for new relief heroes. An empty body means no request could be made up, and the
// press then has no effect.
void CGuiInstanceTeam::onClickBtn_Relief_Refresh()
{
    const std::string strBody = CGUIInsReliefRefreshData::shared()->getInsReliefRefreshPostData();
    if (strBody.empty()) return;
    sendRequest(strBody, httpengine_selector(CGuiInstanceTeam::handleReliefRefreshResponseData));
}

// Handles the reply to the refresh. A parse result other than 1 counts as a failure.
void CGuiInstanceTeam::handleReliefRefreshResponseData(void* pReply)
{
    CGUIInsReliefRefreshData* pData = CGUIInsReliefRefreshData::shared();
    if (pData->parseServerReturnInsReliefRefreshData(pReply) != 1) {
        // The list stays as it was; the player reads the server's words, or the common failure
        // text when there are none or the new cards could not be kept.
        showPrompt(ns_ReplyFailure::text(pData->getErrMsg()));
        return;
    }
    // Switches to the relief list without a filter so that the new cards are not hidden by an
    // element chosen earlier, then redraws switches and list from these two members.
    m_bReliefMode = true;
    m_nFilter = 0;
    showSwitches();
    processHeroSelectionList();
}

// Paints the two list tabs and six filters purely from m_bReliefMode and m_nFilter. It has to be
// called after either changes, since nothing else updates these pictures.
void CGuiInstanceTeam::showSwitches()
{
    auto art = [this](const char* szButton, const char* szImage, const char* szTab, const char* szTabImage) {
        if (auto* p = getUINodeAs<KelvoUI::CUINode_SpriteButton>(szButton)) p->setNormalImage(szImage);
        if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>(szTab)) p->setTexture(szTabImage);
    };
    // The picture names are looked up as spelled here, "InsOwnedSeleted.png" and
    // "Insrelief_UnSelected.png" included, so correcting a spelling needs the picture renamed as
    // well.
    art("UIButton_Owned_Hero", m_bReliefMode ? "InsOwnedUnSeleted.png" : "InsOwnedSeleted.png", "UITextrue_Owned_Hero",
        m_bReliefMode ? "InsTag_HeroSelection_Unselect_Left.png" : "InsTag_HeroSelection_Selected_Left.png");
    art("UIButton_Relief_Hero", m_bReliefMode ? "InsRelief_Selected.png" : "Insrelief_UnSelected.png", "UITextrue_Relief_Hero",
        m_bReliefMode ? "InsTag_HeroSelection_Selected_Left.png" : "InsTag_HeroSelection_Unselect_Left.png");
    setUIVisible(getUINodeByName("UIButton_Replace_Other"), m_bReliefMode);
    for (int f = 0; f < 6; ++f)
        art(kFilters[f].szButton, f == m_nFilter ? kFilters[f].szChosen : kFilters[f].szOther, kFilters[f].szTab,
            f == m_nFilter ? "InsTag_HeroSelection_Selected.png" : "InsTag_HeroSelection_Unselect.png");
}

// The range 0 to 5 matches kFilters. Choosing the filter already active rebuilds the list too.
void CGuiInstanceTeam::onClickBtn_Filter(int nFilter)
{
    if (nFilter < 0 || nFilter > 5) return;
    m_nFilter = nFilter;
    showSwitches();
    processHeroSelectionList();
}

void CGuiInstanceTeam::onClickBtn_OwnedHero()
{
    // The mode is set first because onClickBtn_Filter redraws the switches and the list from it.
    // Changing lists also drops the filter back to 0.
    m_bReliefMode = false;
    onClickBtn_Filter(0);
}

void CGuiInstanceTeam::onClickBtn_ReliefHero()
{
    m_bReliefMode = true;
    onClickBtn_Filter(0);
}

// Rebuilds the hero list for the current mode and filter. Rows are queued with just an id, a tag
// and a position; fillQueuedHeroItem draws them when the list builds them.
void CGuiInstanceTeam::processHeroSelectionList()
{
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_HeroSelection_List");
    if (!pList) return;
    pList->m_bClipping = true;
    // The list drops its queue with its items, so no queued item still points at a dropped hero.
    pList->removeAllItems();
    // The list holds pointers to these entries, so they are cleared after removeAllItems has
    // dropped its queue. Entries must also keep their address while more are added, since the
    // address of the last one is handed over right after each push.
    m_queuedHeroes.clear();
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    const st_TeamInstance_HeroTeam* pTeam = m_pCardTeamCopy.get();
    // Items past the list's view are queued and built as the list shows them: a long list opens
    // with the items in view only.
    // Built a page at a time: 3,000 heroes fill within a second, not a minute.
    if (pList->getListLayer()) pList->getListLayer()->setPagesPerVisit(kItemsPerFrame);
    // nAt is the hero's index in the model's full list, a shortcut for finding it again when the
    // row is built. nTag is the row's number in the filtered view.
    auto queue = [this, pList](bool bRelief, const std::string& strID, int nTag, std::size_t nAt) {
        m_queuedHeroes.push_back(SC_QueuedHero{bRelief, strID, nTag, nAt});
        pList->addListItemWithUIFile_ToQueue(kTeamItemFile, this, callfuncP_selector(CGuiInstanceTeam::fillQueuedHeroItem),
                                             &m_queuedHeroes.back());
    };
    // Counts only the rows queued. With a filter that lets through the second and fifth hero,
    // their tags are 0 and 1, and the tap handler passes that number to the model together with
    // the same filter.
    int nTag = 0;
    if (!m_bReliefMode) {
        // The view holds only heroes whose cards are there: a card is looked up (a search by its
        // key, thousands of them on a long list) only to filter by element.
        for (HeroTeamMemberItem* pHero : pModel->getHeroTeamMemberArrayWithCurHeroTeam(pTeam, m_strSlotIds)) {
            if (!pHero) continue;
            if (m_nFilter != 0) {
                const SC_TNUserHeroCards* pCard = pHero->getCard();
                if (!pCard || pCard->Porperty != m_nFilter) continue;
            }
            // The pointer refers into the model's hero list, so subtracting the start of that list
            // gives the index.
            queue(false, pHero->TNUserHeroCardsID, nTag, pHero - pModel->getHeroList().data());
            ++nTag;
        }
        return;
    }
    // The result is not used here; the rows come from the second call below, made after the relief
    // slot's mark has been set again.
    pModel->getFriendHeroTeamMemberArrayWithCurHeroTeam(pTeam, m_strSlotIds, m_nFilter == 0 ? m_bFriendMarkers : nullptr);
    // The friend view forgets its marks when the model is rebuilt; the relief slot sets them again.
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s)
        if (m_bFriendMarkers[s] && !m_strSlotIds[s].empty())
            pModel->setTeamFriendMemberFlags(m_strSlotIds[s], eTeamInstance_TeamMemberFlags_In);
    for (FriendHeroMemberItem* pHero : pModel->getFriendHeroTeamMemberArrayWithCurHeroTeam(pTeam, m_strSlotIds, nullptr)) {
        const SC_TNFriendCard* pCard = pHero ? pHero->getCard() : nullptr;
        if (!pCard) continue;
        const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
        // The element is read from the hero definition. A card without one appears under filter 0
        // and under no other.
        if (m_nFilter != 0 && (!pDef || pDef->Porperty != m_nFilter)) continue;
        queue(true, pHero->TNFriendCardID, nTag, pHero - pModel->getFriendHeroList().data());
        ++nTag;
    }
}

// Called by the list for each queued row it builds. It finds the hero named by the entry and fills
// the new row; if the hero is no longer in the model, the row stays unfilled.
void CGuiInstanceTeam::fillQueuedHeroItem(void* pData)
{
    const SC_QueuedHero* pQueued = static_cast<const SC_QueuedHero*>(pData);
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_HeroSelection_List");
    // The list calls right after adding the item.
    KelvoUI::CUIInterface* pItem = pQueued && pList ? pList->getLastItem() : nullptr;
    if (!pItem) return;
    const cocos2d::SEL_CallFuncI pfn = callfuncI_selector(CGuiInstanceTeam::handleUISpriteButton_HeroSelection_HeroSelected);
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    // The hero where it was when queued, unless the model has been rebuilt since.
    auto find = [pQueued](const auto& list, auto key) -> const typename std::decay_t<decltype(list)>::value_type* {
        // The stored index is trusted only if it is in range and the id there still matches. An
        // entry queued at index 7 is found in one step while the model is unchanged, otherwise by
        // a search through the list.
        if (pQueued->nAt < list.size() && list[pQueued->nAt].*key == pQueued->strID) return &list[pQueued->nAt];
        for (const auto& hero : list)
            if (hero.*key == pQueued->strID) return &hero;
        return nullptr;
    };
    if (pQueued->bRelief) {
        if (const FriendHeroMemberItem* pHero = find(pModel->getFriendHeroList(), &FriendHeroMemberItem::TNFriendCardID)) {
            // The row is filled from a copy, so the model's own entry is not passed on for
            // writing.
            FriendHeroMemberItem copy = *pHero;
            CGuiInsTeamHeroItem::processHeroSelectionItem(pItem, copy, this, pfn, pQueued->nTag);
        }
        return;
    }
    if (const HeroTeamMemberItem* pHero = find(pModel->getHeroList(), &HeroTeamMemberItem::TNUserHeroCardsID)) {
        HeroTeamMemberItem copy = *pHero;
        CGuiInsTeamHeroItem::processHeroSelectionItem(pItem, copy, this, pfn, pQueued->nTag);
    }
}

// Records in the model whether a hero is in the team and shows or hides the mark on its row. The
// flag matters beyond the picture: a later tap on the row reads it to choose between adding and
// removing.
void CGuiInstanceTeam::markListItem(const std::string& strKey, bool bRelief, bool bSelected)
{
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    const ETeamInstance_TeamMemberFlags eFlag = bSelected ? eTeamInstance_TeamMemberFlags_In : eTeamInstance_TeamMemberFlags_Out;
    const int nIndex = bRelief ? pModel->getCurrentpropertyResultListIndexWithStrTNFriendUserHeroCardsID(strKey, m_nFilter)
                               : pModel->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID(strKey, m_nFilter);
    if (bRelief)
        pModel->setTeamFriendMemberFlags(strKey, eFlag);
    else
        pModel->setTeamMemberFlags(strKey, eFlag);
    // The flag is set by now even if no row can be marked, for example when a relief hero is
    // tapped out of a slot while the own heroes are listed, or when the filter hides the hero.
    if (nIndex < 0 || bRelief != m_bReliefMode) return;
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_HeroSelection_List");
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nIndex) : nullptr;
    if (KelvoUI::CUINode* pMark = pItem ? pItem->getUINodeByName("Custom_Selected_Container") : nullptr) pMark->setVisible(bSelected);
}

// A tap on a row toggles that hero. The tag is turned back into a hero with the current filter, so
// the list must have been built with the same one.
void CGuiInstanceTeam::handleUISpriteButton_HeroSelection_HeroSelected(int nTag)
{
    playSoundEffect(SEI_BtnCommon01);
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    std::string strKey;
    bool bIn = false;
    if (m_bReliefMode) {
        FriendHeroMemberItem* pHero = pModel->getFriendHeroTeamMemberItemWithIndex(nTag, m_nFilter);
        if (!pHero || !pHero->getCard()) return;
        strKey = pHero->TNFriendCardID;
        bIn = pHero->MemberFlags == eTeamInstance_TeamMemberFlags_In;
    } else {
        HeroTeamMemberItem* pHero = pModel->getHeroTeamMemberItemWithIndex(nTag, m_nFilter);
        if (!pHero || !pHero->getCard()) return;
        strKey = pHero->TNUserHeroCardsID;
        bIn = pHero->MemberFlags == eTeamInstance_TeamMemberFlags_In;
    }
    if (!bIn) {
        // The result is ignored: if the team is full or the hero is refused, the line-up stays as
        // it was.
        selectMember(strKey, m_bReliefMode);
    } else {
        for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) {
            // Id and kind have to match, as in selectMember, so the right slot is emptied.
            if (m_strSlotIds[s] != strKey || m_bFriendMarkers[s] != m_bReliefMode) continue;
            unSelectMemberWithStrTNUserHeroCardsID(s);
            break;
        }
    }
    _SetTeamSkillAndPower();
    enableFight();
}

// Draws a hero's card on a slot. Slot 0 with 4 stars puts "Star4.png" on "Textrue_Member1Star". An
// unknown hero returns before a node is touched, so the slot keeps its earlier picture.
void CGuiInstanceTeam::drawSlotPicture(int s, int nHeroID, int nStars, int nLevel, bool bRelief)
{
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(nHeroID);
    if (!pHero) return;
    const std::string n = std::to_string(s + 1);
    auto texture = [this, &n](const char* szFormat, const std::string& strImage) {
        if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>(("Textrue_Member" + n + szFormat).c_str())) p->setTexture(strImage.c_str());
    };
    texture("Frame", CTNConstData::getCardFrame_SmallHero((E_StarLevel)nStars));
    texture("Card", pHero->SmallIcon);
    texture("Property", CTNConstData::getBeadPropertyIcon((E_BeadType)pHero->Porperty));
    texture("Star", "Star" + std::to_string(nStars) + ".png");
    texture("LvBG", "LvBG.png");
    if (auto* p = getUINodeAs<KelvoUI::CUINode_Text>(("Text_Member" + n + "Lv").c_str())) p->setText(std::to_string(nLevel).c_str());
    if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>(("Textrue_Member" + n + "FriendIcon").c_str())) {
        if (bRelief) p->setTexture("FriendIcon.png");
        p->setVisible(bRelief);
    }
    // _SetMembersRelated hides the container of a slot without a hero, so it has to be shown again
    // when one is placed there.
    if (KelvoUI::CUINode* p = getUINodeByName(("Custom_Member" + n).c_str())) p->setVisible(true);
}

void CGuiInstanceTeam::processTNUserHeroCard(int s, const SC_TNUserHeroCards* pCard)
{
    // A null card is accepted and draws nothing, which lets drawSlot pass its lookup on unchecked.
    if (s < 0 || s >= ns_GuiInstanceTeam::c_nSlots || !pCard) return;
    drawSlotPicture(s, pCard->HeroDefinitionID, pCard->Stars, pCard->CardLevel, false);
}

void CGuiInstanceTeam::processTNUserFriendHeroCard(int s, const SC_TNFriendCard* pCard)
{
    if (s < 0 || s >= ns_GuiInstanceTeam::c_nSlots || !pCard) return;
    drawSlotPicture(s, pCard->HeroDefinitionID, pCard->Stars, pCard->CardLevel, true);
}

// Empties the slot's pictures and level text. The slot's id and marker are untouched, which
// onBtnDragBegan relies on while the hero is under the finger.
void CGuiInstanceTeam::resetControlWithTeamInstance_Member(int s)
{
    if (s < 0 || s >= ns_GuiInstanceTeam::c_nSlots) return;
    const std::string n = std::to_string(s + 1);
    for (const char* szPart : {"Frame", "Card", "Property", "Star", "FriendIcon", "LvBG"})
        if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>(("Textrue_Member" + n + szPart).c_str())) p->setTexture("");
    if (auto* p = getUINodeAs<KelvoUI::CUINode_Text>(("Text_Member" + n + "Lv").c_str())) p->setText("");
}

// Redraws one slot from its id and marker. The index is used unchecked, so callers must pass a
// valid slot.
void CGuiInstanceTeam::drawSlot(int s)
{
    if (m_strSlotIds[s].empty())
        resetControlWithTeamInstance_Member(s);
    else if (m_bFriendMarkers[s])
        processTNUserFriendHeroCard(s, CUserData::shared()->getSCTNFriendCard(m_strSlotIds[s].c_str()));
    else
        processTNUserHeroCard(s, CUserData::shared()->getSCTNUserHeroCards(m_strSlotIds[s].c_str()));
}

// Draws the selected team as stored in the model, not from the slot arrays, and is therefore
// called when a team has just been loaded. Teams with a CardTeamFlag other than 0 show no heroes.
void CGuiInstanceTeam::_SetMembersRelated()
{
    _SetTeamSkillAndPower();
    const SC_TNCardTeam* pTeam = _GetCardTeamSelected();
    bool bAny = false;
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) {
        const std::string n = std::to_string(s + 1);
        SC_TNUserHeroCards* pCard = pTeam && pTeam->CardTeamFlag == 0 ? _GetUserHeroCards(pTeam, s + 1) : nullptr;
        const SC_HeroDefinition* pHero = pCard ? CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID) : nullptr;
        if (KelvoUI::CUINode* p = getUINodeByName(("Textrue_Member" + n + "FriendIcon").c_str())) p->setVisible(false);
        KelvoUI::CUINode* pContainer = getUINodeByName(("Custom_Member" + n).c_str());
        if (!pHero) {
            if (pContainer) pContainer->setVisible(false);
            continue;
        }
        // A disabled button still marks out the slot's area: checkStartMember uses its bounds, not
        // its taps.
        if (KelvoUI::CUINode* p = getUINodeByName(("Button_Member" + n).c_str())) p->setEnable(false);
        processTNUserHeroCard(s, pCard);
        bAny = true;
    }
    if (KelvoUI::CUINode* pFight = getUINodeByName("UIButton_Fight")) pFight->setEnable(bAny);
}

void CGuiInstanceTeam::onClickBtn_Member(int)
{
    playSoundEffect(SEI_BtnCommon01);
    _SetMembersRelated();
}

// Returns the slot under a point in world coordinates, or -1 if there is none. If areas overlap,
// the lowest slot wins.
int CGuiInstanceTeam::checkStartMember(const cocos2d::CCPoint& ptWorld)
{
    KelvoUI::CUINode* pArea = getUINodeByName("Custom_Members");
    if (!pArea) return -1;
    for (int s = 0; s < ns_GuiInstanceTeam::c_nSlots; ++s) {
        KelvoUI::CUINode* pSlot = getUINodeByName(("Button_Member" + std::to_string(s + 1)).c_str());
        if (!pSlot || !pSlot->getParent()) continue;
        // boundingBox is given in the parent's coordinates, so the point is converted to that
        // space before the test.
        if (pSlot->boundingBox().containsPoint(pSlot->getParent()->convertToNodeSpace(ptWorld))) return s;
    }
    return -1;
}

void CGuiInstanceTeam::clearDragWidgets()
{
    for (const char* szName : {"UITexture_Drag_Frame", "UITexture_Drag_Icon", "UITexture_Drag_Property", "UITextrue_Drag_LvBG",
                               "UITextrue_DragStar", "UITextrue_Drag_FriendIcon"})
        if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>(szName)) p->setTexture("");
    setUIText(getUINodeByName("UIText_Drag_Level"), "");
}

// Begins a drag by noting the slot, clearing its picture and showing the hero under the finger.
// The line-up itself changes on release, in swapDataFromMemberBeforeToMemberAfter.
void CGuiInstanceTeam::onBtnDragBegan()
{
    auto* pDrag = getUINodeAs<KelvoUI::CUINode_ActionBtn>("UIActionBtn_HeroDisplay_Drag");
    if (!pDrag || !getUINodeByName("UITexture_Drag_Frame")) return;
    // Both ends and the tap mark are reset so that nothing left from the previous touch can
    // trigger a swap or a removal.
    m_nDragStart = m_nDragEnd = -1;
    m_nTapMark = 0;
    clearDragWidgets();
    m_nDragStart = checkStartMember(pDrag->getLastTouchPoint());
    // The start slot stays noted even if it is empty; the release handler checks for that and does
    // nothing.
    if (m_nDragStart < 0 || m_strSlotIds[m_nDragStart].empty()) return;
    // Done before the early returns below, since the release redraws the slot for relief heroes as
    // well.
    resetControlWithTeamInstance_Member(m_nDragStart);
    // Only an own hero is shown under the finger; a relief hero drags with empty widgets.
    if (m_bFriendMarkers[m_nDragStart]) return;
    const SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards(m_strSlotIds[m_nDragStart].c_str());
    const SC_HeroDefinition* pHero = pCard ? CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID) : nullptr;
    if (!pHero) return;
    if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>("UITexture_Drag_Frame"))
        p->setTexture(CTNConstData::getCardFrame_SmallHero((E_StarLevel)pCard->Stars));
    setUITexture(getUINodeByName("UITexture_Drag_Icon"), pHero->SmallIcon);
    if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>("UITexture_Drag_Property"))
        p->setTexture(CTNConstData::getBeadPropertyIcon((E_BeadType)pCard->Porperty));
    setUIText(getUINodeByName("UIText_Drag_Level"), std::to_string(pCard->CardLevel));
    if (auto* p = getUINodeAs<KelvoUI::CUINode_Texture>("UITextrue_DragStar"))
        p->setTexture(("Star" + std::to_string(pCard->Stars) + ".png").c_str());
}

// Marks the touch as a tap. It takes effect only if it arrives before onBtnDragEnded, where the
// mark is read, and the next press resets it.
void CGuiInstanceTeam::onBtnClicked() { m_nTapMark = 2; }

void CGuiInstanceTeam::onBtnDragEnded()
{
    auto* pDrag = getUINodeAs<KelvoUI::CUINode_ActionBtn>("UIActionBtn_HeroDisplay_Drag");
    if (!pDrag) return;
    m_nDragEnd = checkStartMember(pDrag->getLastTouchPoint());
    swapDataFromMemberBeforeToMemberAfter();
}

// Finishes a drag. Released on another slot, the two swap; if the target is empty the hero simply
// moves, leaving the start slot empty. Released outside the slots or where it began, the hero is
// drawn back in place.
void CGuiInstanceTeam::swapDataFromMemberBeforeToMemberAfter()
{
    if (m_nDragStart < 0 || m_nDragStart >= ns_GuiInstanceTeam::c_nSlots || m_strSlotIds[m_nDragStart].empty()) return;
    clearDragWidgets();
    if (m_nDragEnd < 0 || m_nDragEnd == m_nDragStart) {
        drawSlot(m_nDragStart);
    } else {
        // Id and marker move together. If only the id moved, it would be looked up in the wrong
        // card table.
        std::swap(m_strSlotIds[m_nDragStart], m_strSlotIds[m_nDragEnd]);
        std::swap(m_bFriendMarkers[m_nDragStart], m_bFriendMarkers[m_nDragEnd]);
        drawSlot(m_nDragStart);
        drawSlot(m_nDragEnd);
    }
    // A tap that ends on the slot where it began takes the hero out. This follows the redraw, so
    // the removal clears the picture just restored.
    if (m_nTapMark == 2 && m_nDragEnd == m_nDragStart) unSelectMemberWithStrTNUserHeroCardsID(m_nDragStart);
}
