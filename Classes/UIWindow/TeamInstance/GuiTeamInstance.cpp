/*
 * Runs the team formation window: a scrolling row of team bookmarks, the five member slots, the
 * team's equipment, and its team skill or combinations. Pressing a bookmark makes a team current
 * in the shared team model together with flags for own, friend or none, and the drawing methods
 * then read the team back from there. The first visible bookmark and the selected one are both
 * kept as positions in the model's list of team numbers. Redrawing the bookmark row can replace
 * the model, so the current team is chosen after it. Removing equipment goes through a server
 * request whose reply is stored before the panels are redrawn.
 */
#include "UIWindow/TeamInstance/GuiTeamInstance.h"

#include <algorithm>
#include <memory>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/TeamEquipment/GuiUserEquipmentStorageModel.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamComboItem.h"
#include "UIWindow/TeamInstance/GuiTeamComboModel.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamLockPrompt.h"
#include "UIWindow/UIReply.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/json/KVJsonEngine.h"

using namespace ns_TeamInstance;
using cocos2d::CCLog;
using KelvoHelper::KVJsonEngine;

namespace {
const char* const kSelected = "Lable_Vertical_Selected.png";
const char* const kNormal = "Lable_Vertical_Normal.png";

std::string nameOf(const char* szFormat, int n, int m = 0)
{
    // A format with one %d ignores the extra argument m, so the same helper serves names with one
    // number and names with two, such as the slot and star of
    // "UITexture_BookMarkDetail_Item%d_Active_Star%d".
    char szName[96];
    snprintf(szName, sizeof(szName), szFormat, n, m);
    return szName;
}

std::string percent(const char* szFormat, double fValue)
{
    char szText[64];
    // The format decides the rounding: "+%.f%%" turns 12.4 into "+12%", while "+%.1f%%" keeps it
    // as "+12.4%".
    snprintf(szText, sizeof(szText), szFormat, fValue);
    return szText;
}
}  // namespace

CGuiTeamInstance::CGuiTeamInstance() = default;

CGuiTeamInstance::~CGuiTeamInstance()
{
    // The model may point at this window's friend item; every opening starts from the store.
    CGuiTeamComboModel::purgeShared();
    GuiUserEquipmentStorageModel::purgeShared();
    CGuiTeamModel::purgeShared();
    CGuiTeamJsonData::purgeShared();
    CGuiHeroTeamModel::purgeShared();
}

int CGuiTeamInstance::onRegister()
{
    bindButtons("UISpriteButton_BookMark%d", 1, ns_TeamInstance::c_nBookMarks, callfuncI_selector(CGuiTeamInstance::onBookMark));
    bindButton("UISpriteButton_BookMark_Lock", callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_BookMark_Lock_Or_Add));
    bindButton("UISpriteButton_BookMark_Friend", callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_BookMark_Friend));
    bindButton("UISpriteButton_BookMark_LeftArrow", callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_BookMark_LeftArrow));
    bindButton("UISpriteButton_BookMark_RightArrow", callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_BookMark_RightArrow));
    bindButton("UISpriteButton_BookMark_AddNewTeam", callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_BookMark_AddNewTeam));
    bindButtons("UISpriteButton_BookMarkDetail_Item%d", 1, ns_TeamInstance::c_nSlots, callfuncI_selector(CGuiTeamInstance::onMemberSlot));
    bindButton("UISpriteButton_TeamCombo_EquipmentChange",
               callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_TeamCombo_EquipmentChange));
    bindButton("UISpriteButton_TeamCombo_EquipmentUnload",
               callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_TeamCombo_EquipmentUnload));
    bindButton("UISpriteButton_Add_TeamCombo_Equipment",
               callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_Add_TeamCombo_Equipment));
    bindButton("UISpriteButton_TeamInstance_AllTeamCombo", callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_AllTeamCombo));
    bindButton("UISpriteButton_TeamInstance_Close", callfunc_selector(CGuiTeamInstance::handle_UISpriteButton_Close));
    // The text colour is set once here; handleToDecideDisplayTeamSkillOrTeamCombo later clears the
    // pad and adds notes without giving a colour.
    if (auto* pPad = getUINodeAs<KelvoUI::CUINode_NotePad>("UINotePad_TeamSkill_Des"))
        pPad->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    setUIVisible(getUINodeByName("UITextrue_Lock_team_Bg"), false);
    return 1;
}

void CGuiTeamInstance::onInit(cc_params*)
{
    // Both positions are reset before the row is drawn, because the drawing highlights whichever
    // bookmark matches m_nCurBookMarkIndex.
    m_nBookMarkBeginIndex = 0;
    m_nCurBookMarkIndex = 0;
    setBookMarkBackground("UITexture_SelectedBookMark_Friend", false);
    setBookMarkBackground("UITexture_SelectedBookMark_Lock", false);
    // The row comes before the team: drawing it may purge the team model, and a team chosen
    // earlier would be lost with the old one.
    initBookMarkWithTeamBeginIndex(0);
    changeBookMarkForTeamNumIndex(0);
}

void CGuiTeamInstance::onEvent(int nEvent, cc_params*)
{
    switch (nEvent) {
    case 1:
        // Redraws the row and the team while keeping the scroll position and the selected
        // bookmark.
        initBookMarkWithTeamBeginIndex(m_nBookMarkBeginIndex);
        changeBookMarkForTeamNumIndex(m_nCurBookMarkIndex);
        break;
    case 8:
    case 9: {
        CCLog("ETeamInstance_Event_ChangeTeamEquipment");
        const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
        if (!pTeam) return;
        // Only the equipment panel and the power number are redrawn here; the bookmarks and member
        // slots stay as they are. The id is looked up among the player's own equipment.
        doProcessCustom_TeamCombo_Equipment(pTeam->TeamEquipmentID, eTeamInstance_TeamFlags_Own);
        showTeamPower(pTeam);
        break;
    }
    case 10:
    case 11:
    case 12:
        CCLog("CGuiTeamInstance::onEvent %d", nEvent);
        break;
    default:
        break;
    }
}

void CGuiTeamInstance::setBookMarkBackground(const char* szName, bool bSelected)
{
    setUITexture(getUINodeByName(szName), bSelected ? kSelected : kNormal);
}

void CGuiTeamInstance::showTeamPower(const SC_TNCardTeam* pTeam)
{
    // A negative power is shown as 0.
    if (pTeam) setUIText(getUINodeByName("UIText_BookMarkDetail_TeamPower_Num"), std::max(0, pTeam->TeamPower));
}

void CGuiTeamInstance::initBookMarkWithTeamBeginIndex(int nBegin, bool bRebuild)
{
    m_nBookMarkBeginIndex = nBegin;
    // After a purge shared() builds a new model, so the model pointer and the reference to its
    // number list are taken below this line. References from before it must not be used again.
    if (bRebuild) CGuiTeamModel::purgeShared();
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    const std::vector<int>& numbers = pModel->getCardTeamNumArray();
    const int n = static_cast<int>(numbers.size());
    for (int i = 0; i < ns_TeamInstance::c_nBookMarks; ++i) {
        // With nBegin 2 and 4 teams, the first two places show the teams at 2 and 3, and the third
        // is hidden because 2 + 2 is not below 4.
        const bool bShown = nBegin + i < n;
        setUIVisible(getUINodeByName(nameOf("UISpriteButton_BookMark%d", i + 1).c_str()), bShown);
        KelvoUI::CUINode* pBg = getUINodeByName(nameOf("UITexture_SelectedBookMark%d", i + 1).c_str());
        setUIVisible(pBg, bShown);
        // The comparison uses the position in the whole list, so the highlight follows its team
        // when the row scrolls. The friend bookmark sets the index to -1, which matches no place.
        setUITexture(pBg, nBegin + i == m_nCurBookMarkIndex ? kSelected : kNormal);
        // The bookmark names its team's number, which moves with the row.
        if (bShown) setUIText(getUINodeByName(nameOf("UISpriteButton_BookMark%d_Label", i + 1).c_str()), numbers[nBegin + i]);
    }
    KelvoUI::CUINode* pLock = getUINodeByName("UISpriteButton_BookMark_Lock");
    KelvoUI::CUINode* pLockBg = getUINodeByName("UITexture_SelectedBookMark_Lock");
    KelvoUI::CUINode* pFriend = getUINodeByName("UISpriteButton_BookMark_Friend");
    KelvoUI::CUINode* pFriendBg = getUINodeByName("UITexture_SelectedBookMark_Friend");
    KelvoUI::CUINode* pLast = getUINodeByName(nameOf("UISpriteButton_BookMark%d", ns_TeamInstance::c_nBookMarks).c_str());
    auto placeAt = [](std::initializer_list<KelvoUI::CUINode*> nodes, float fX) {
        for (KelvoUI::CUINode* pNode : nodes)
            if (pNode) pNode->setPositionX(fX);
    };
    // The lock or add button needs a free place in the row, so it goes once the teams fill all of
    // them.
    for (KelvoUI::CUINode* pNode : {pLock, pLockBg}) setUIVisible(pNode, n <= ns_TeamInstance::c_nBookMarks - 1);
    // The two texts are hidden here because SetAddorLockSymbol returns before touching them when
    // the row is full.
    if (n > ns_TeamInstance::c_nBookMarks - 1) {
        setUIVisible(getUINodeByName("UITexture_BookMark_Lock_Text"), false);
        setUIVisible(getUINodeByName("UITexture_BookMark_Add_Text"), false);
    }
    if (n <= ns_TeamInstance::c_nBookMarks - 1) {
        // The button takes the place right after the last team, read from the bookmark widget that
        // would sit there: with 3 teams and room left, it moves to the position of
        // UISpriteButton_BookMark4.
        if (KelvoUI::CUINode* pAt = getUINodeByName(nameOf("UISpriteButton_BookMark%d", n + 1).c_str()))
            placeAt({pLock, pLockBg, getUINodeByName("UITexture_BookMark_Lock_Text"), getUINodeByName("UITexture_BookMark_Add_Text")},
                    pAt->getPositionX());
    }
    // The friend bookmark follows one place further on, so 3 teams put it at
    // UISpriteButton_BookMark5. When the lock button takes the last place, or the teams fill the
    // row, no bookmark widget marks that spot and it is set off from the last one by
    // c_fFriendOffset.
    if (n < ns_TeamInstance::c_nBookMarks - 1) {
        if (KelvoUI::CUINode* pAt = getUINodeByName(nameOf("UISpriteButton_BookMark%d", n + 2).c_str()))
            placeAt({pFriend, pFriendBg}, pAt->getPositionX());
    } else if (pLast) {
        placeAt({pFriend, pFriendBg}, pLast->getPositionX() + c_fFriendOffset);
    }
    SetAddorLockSymbol(n);
}

void CGuiTeamInstance::SetAddorLockSymbol(int nTeams)
{
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    const SC_LevelDefinition* pLevel = pUser ? CDefinitionData::shared()->getSCLevelDefinitionByLevel(pUser->m_nLevel) : nullptr;
    // Without a user record or a definition for the user's level, the flag and both texts keep
    // their earlier state.
    if (!pLevel) return;
    // Set before the test for a full row, so the flag is current even when no symbol is drawn.
    // With NumOfTeam 5, 4 teams still allow another and 5 do not.
    // handle_UISpriteButton_BookMark_Lock_Or_Add acts on this value.
    m_bCanAddTeam = nTeams < pLevel->NumOfTeam;
    if (nTeams > ns_TeamInstance::c_nBookMarks - 1) return;
    setUIVisible(getUINodeByName("UITexture_BookMark_Add_Text"), m_bCanAddTeam);
    setUIVisible(getUINodeByName("UITexture_BookMark_Lock_Text"), !m_bCanAddTeam);
}

void CGuiTeamInstance::changeBookMarkForTeamNumIndex(int k)
{
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    const std::vector<int>& numbers = pModel->getCardTeamNumArray();
    // k is a position in the whole list of team numbers, not a place in the visible row. Outside
    // the list, as with 0 when the player has no team, the model is left with no current team and
    // the panels are drawn for that state.
    if (k >= 0 && k < static_cast<int>(numbers.size())) {
        pModel->setCurTeamFlags(eTeamInstance_TeamFlags_Own);
        pModel->setCurCardTeamForTeamNum(numbers[k]);
    } else {
        pModel->setCurTeamFlags(eTeamInstance_TeamFlags_None);
        pModel->setCurTNCardTeamItem(nullptr);
    }
    // The friend bookmark hides these containers when there is no friend team, so they have to be
    // brought back for an own team.
    setUIVisible(getUINodeByName("UICustom_BookMarkDetail_Container"), true);
    setUIVisible(getUINodeByName("UICustom_TeamCombo_Container"), true);
    setUIVisible(getUINodeByName("UICustom_No_ReliefTroops"), false);
    const ETeamInstance_TeamFlags eFlags = pModel->getCurTeamFlags();
    // May be null; the equipment panel then gets an empty id and the power reads 0, so nothing of
    // the previously shown team remains there.
    const SC_TNCardTeam* pTeam = pModel->getCurCardTeam();
    processSC_TNCardTeam(eFlags);
    doProcessCustom_TeamCombo_Equipment(pTeam ? pTeam->TeamEquipmentID : std::string(), eFlags);
    handleToDecideDisplayTeamSkillOrTeamCombo();
    if (pTeam)
        showTeamPower(pTeam);
    else
        setUIText(getUINodeByName("UIText_BookMarkDetail_TeamPower_Num"), 0);
}

void CGuiTeamInstance::highLightBookMarkWtihTeamNum(int nTeamNum)
{
    const std::vector<int>& numbers = CGuiTeamModel::shared()->getCardTeamNumArray();
    // A negative number or one missing from the list leaves the window as it is, including the
    // selected bookmark.
    if (nTeamNum < 0 || numbers.empty()) return;
    const auto it = std::find(numbers.begin(), numbers.end(), nTeamNum);
    if (it == numbers.end()) return;
    const int i = static_cast<int>(it - numbers.begin());
    // Set before the redraw, which highlights by it. The row then starts at 0 if the team fits
    // there, or else just far enough along to put the team in the last place: were there 5 places,
    // position 6 would start the row at 2 and show 2 to 6.
    m_nCurBookMarkIndex = i;
    setBookMarkBackground("UITexture_SelectedBookMark_Friend", false);
    setBookMarkBackground("UITexture_SelectedBookMark_Lock", false);
    // The new team exists only in the model until window 62 creates it: no rebuild from the store.
    initBookMarkWithTeamBeginIndex(i <= ns_TeamInstance::c_nBookMarks - 1 ? 0 : i - (ns_TeamInstance::c_nBookMarks - 1), false);
    changeBookMarkForTeamNumIndex(i);
}

void CGuiTeamInstance::drawMember(int nSlot, ETeamInstance_TeamFlags eFlags)
{
    const int n = nSlot + 1;
    // Widget names count the slots from 1, so slot 0 fills the "Item1" widgets.
    auto node = [this, n](const char* szFormat) { return getUINodeByName(nameOf(szFormat, n).c_str()); };
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    // The row is read only for a slot the model reports as taken. If its card is then not found in
    // the store, pCard stays null and the slot is drawn as an empty one.
    const SC_TNCardTeamMember* pRow = pModel->getCurMemberPostionStatus(nSlot) ? pModel->getCurCardTeamMember(nSlot) : nullptr;
    const SC_TNUserHeroCards* pCard = nullptr;
    // A friend's cards are kept apart from the player's own, so the flags decide which store
    // lookup is used. With no team flags neither lookup runs.
    if (pRow && eFlags == eTeamInstance_TeamFlags_Friend)
        pCard = CUserData::shared()->getSCTNFriendHeroCards(pRow->TNUserHeroCardsID.c_str());
    else if (pRow && eFlags == eTeamInstance_TeamFlags_Own)
        pCard = CUserData::shared()->getSCTNUserHeroCards(pRow->TNUserHeroCardsID.c_str());
    KelvoUI::CUINode* pButton = node("UISpriteButton_BookMarkDetail_Item%d");
    KelvoUI::CUINode* pHeroBox = node("UICustom_BookMarkDetail_Item%d_HeroContainer");
    KelvoUI::CUINode* pAddBox = node("UICustom_BookMarkDetail_Item%d_AddHeroContainer");
    if (pCard) {
        if (const char* szFrame = CTNConstData::getCardFrame_SmallHero((E_StarLevel)pCard->Stars))
            setUITexture(node("UITexture_BookMarkDetail_Item%d_Frame"), szFrame);
        if (const char* szIcon = CTNConstData::getBeadPropertyIcon((E_BeadType)pCard->Porperty))
            setUITexture(node("UITexture_BookMarkDetail_Item%d_Property"), szIcon);
        const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
        if (pHero) {
            setUITexture(node("UITexture_BookMarkDetail_Item%d_Icon"), pHero->SmallIcon);
            setUIText(node("UIText_BookMarkDetail_Item%d_Name"), pHero->HeroName);
        }
        setUIText(node("UIText_BookMarkDetail_Item%d_Level"), pCard->CardLevel);
        setUIText(node("UIText_BookMarkDetail_Item%d_LifeNum"), pCard->HP);
        setUIText(node("UIText_BookMarkDetail_Item%d_AttackNum"), pCard->AttackPower);
        setUIText(node("UIText_BookMarkDetail_Item%d_RecoverNum"), pCard->RestoreHP);
        setUIText(node("UIText_BookMarkDetail_Item%d_DefenseNum"), pCard->DefensePower);
        setUIText(node("UIText_BookMarkDetail_Item%d_StrengthNum"), pCard->HeroPower);
        if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pCard->SkillDefinitionID))
            setUIText(node("UIText_BookMarkDetail_Item%d_SkillName"), pSkill->SkillName);
        // Holds the count between 0 and 7, the number of star widgets: 3 stars light the first
        // three, and 9 would light all seven.
        const int nLit = std::min(7, std::max(0, pCard->Stars));
        // The unlit stars are written too, because the same widgets serve each team in turn and
        // would keep the stars of the hero shown before.
        for (int k = 1; k <= 7; ++k)
            setUITexture(getUINodeByName(nameOf("UITexture_BookMarkDetail_Item%d_Active_Star%d", n, k).c_str()),
                         k <= nLit ? "star_active.png" : "star_inactive.png");
    }
    // Flags 0 (no team) show neither; 1 shows the hero or the add picture; 2 (friend) only a hero.
    const bool bHero = pCard && eFlags != eTeamInstance_TeamFlags_None;
    const bool bAdd = !pCard && eFlags == eTeamInstance_TeamFlags_Own;
    setUIVisible(pHeroBox, bHero);
    setUIVisible(pAddBox, bAdd);
    // A friend's team cannot be edited, so its slots do not react. With no team the button stays
    // enabled, and the click handler returns because there is no current team.
    if (pButton) pButton->setEnable(eFlags != eTeamInstance_TeamFlags_Friend);
}

void CGuiTeamInstance::processSC_TNCardTeam(ETeamInstance_TeamFlags eFlags)
{
    for (int s = 0; s < ns_TeamInstance::c_nSlots; ++s) drawMember(s, eFlags);
}

void CGuiTeamInstance::doProcessCustom_TeamCombo_Equipment(const std::string& strEquipmentID, ETeamInstance_TeamFlags eFlags)
{
    CUserData* pStore = CUserData::shared();
    // The friend team wears its owner's equipment.
    const SC_TNUserEquipment* pEquip = strEquipmentID.empty() ? nullptr
                                       : eFlags == eTeamInstance_TeamFlags_Friend
                                           ? pStore->getSCTNFriendEquipment(strEquipmentID.c_str())
                                           : pStore->getSCTNUserEquipment(strEquipmentID.c_str());
    CDefinitionData* pDefs = CDefinitionData::shared();
    // The goods definition must exist as well: equipment without one is shown as if none were
    // worn.
    const bool bInfo = pEquip && pDefs->getSCGoodsDefinitionByID(pEquip->GoodsID);
    if (bInfo) {
        if (const char* szFrame = CTNConstData::getCardFrame_Equip((E_StarLevel)pEquip->EquipLevel))
            setUITexture(getUINodeByName("UITexture_TeamCombo_Equipment_Frame"), szFrame);
        // The icon follows the colour step of the equipment's level, not the goods definition
        // checked above.
        const int nStep = CGuiTeamEquipmentData::shared()->getTeamEquipmentColorStep(pEquip->EquipLevel);
        if (const SC_EquipPropDefinition* pProp = pDefs->getSCEquipPropDefinition(nStep))
            setUITexture(getUINodeByName("UITexture_TeamCombo_Equipment_Icon"), pProp->EquipSmallIcon);
        setUIText(getUINodeByName("UIText_TeamInstance_Equip_Attack_Power_Num"), percent("+%.f%%", pEquip->Attack));
        setUIText(getUINodeByName("UIText_TeamInstance_Equip_Recover_Num"), percent("+%.f%%", pEquip->Restore));
        setUIText(getUINodeByName("UIText_TeamInstance_Equip_Defence_Power_Num"), percent("+%.f%%", pEquip->Defense));
        setUIText(getUINodeByName("UIText_TeamInstance_Equip_HP_Num"), percent("+%.f%%", pEquip->HP));
        const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pEquip->TeamSkillID);
        // Without a skill definition both skill texts are emptied, so those of the equipment shown
        // before do not stay behind.
        setUIText(getUINodeByName("UIText_TeamInstance_Equip_SkillName"), pSkill ? pSkill->SkillName : std::string());
        setUIText(getUINodeByName("UIText_TeamInstance_Equip_Skill_Num"), pSkill ? percent("+%.1f%%", pEquip->Skill) : std::string());
        setUIText(getUINodeByName("UIText_TeamInstance_Equip_Surplus_Num"), pEquip->TotalCredit);
    }
    // An own team with equipment shows the details with the change and unload buttons; without
    // equipment, the empty panel and the add button. A friend's team shows the details or nothing.
    // With no team only the add button is visible, and its handler returns without a current team.
    const bool bOwn = eFlags == eTeamInstance_TeamFlags_Own;
    setUIVisible(getUINodeByName("UICustom_TeamCombo_Equipment_Info"), bInfo && eFlags != eTeamInstance_TeamFlags_None);
    setUIVisible(getUINodeByName("UICustom_TeamCombo_Equipment_EmptyInfo"), !bInfo && bOwn);
    setUIVisible(getUINodeByName("UISpriteButton_TeamCombo_EquipmentChange"), bInfo && bOwn);
    setUIVisible(getUINodeByName("UISpriteButton_TeamCombo_EquipmentUnload"), bInfo && bOwn);
    setUIVisible(getUINodeByName("UISpriteButton_Add_TeamCombo_Equipment"), !bInfo && eFlags != eTeamInstance_TeamFlags_Friend);
}

void CGuiTeamInstance::handleToDecideDisplayTeamSkillOrTeamCombo()
{
    const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_TeamCombo");
    // A team skill takes precedence: the combination list is worked out only for a team whose
    // TeamSkillID is 0.
    if (pTeam && pTeam->TeamSkillID != 0) {
        setUIVisible(getUINodeByName("UICustom_TeamCombo"), false);
        setUIVisible(getUINodeByName("UICustom_Team_Skill"), true);
        // The hidden list is emptied as well, since the tip buttons of its rows point at
        // combinations owned by the combination model.
        if (pList) pList->removeAllItems();
        CDefinitionData* pDefs = CDefinitionData::shared();
        for (const SC_TeamCombDefinition* pComb : pDefs->getSCTeamCombDefinitionAll()) {
            // The team stores only the skill, so its name is found by searching for a combination
            // that grants that skill. The first match in the store's order is used and the loop
            // ends there.
            if (!pComb || pComb->SkillDefinitionID != pTeam->TeamSkillID) continue;
            setUIText(getUINodeByName("UIText_Team_Name"), pComb->TeamCombName);
            if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pComb->SkillDefinitionID)) {
                setUIText(getUINodeByName("UIText_Team_Skill_Name"), pSkill->SkillName);
                setUITexture(getUINodeByName("UITextrue_Team_Skill_Icon"), pSkill->SkillIcon);
                if (auto* pPad = getUINodeAs<KelvoUI::CUINode_NotePad>("UINotePad_TeamSkill_Des")) {
                    // Notes add up on the pad, so the description of the team shown before has to
                    // go first.
                    pPad->clearAllNotes();
                    pPad->addNewNote(pSkill->SkillDescription.c_str());
                }
            }
            break;
        }
        return;
    }
    setUIVisible(getUINodeByName("UICustom_TeamCombo"), true);
    setUIVisible(getUINodeByName("UICustom_Team_Skill"), false);
    processUIList_TeamCombo();
}

void CGuiTeamInstance::processUIList_TeamCombo()
{
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_TeamCombo");
    if (!pList) return;
    pList->m_bClipping = true;
    // The old rows must go before the combinations are asked for again: their tip buttons hold
    // pointers to the model's copies, which GetAllTeamComboOfATeam frees.
    pList->removeAllItems();
    std::vector<int> heroes;
    CGuiTeamModel::shared()->getCurrentTeamHeroID(heroes);
    const CGuiTeamComboModel::TeamComboMap& combos = CGuiTeamComboModel::shared()->GetAllTeamComboOfATeam(heroes);
    // The picture for an empty list depends on the combinations found, not on how many rows could
    // be added.
    setUIVisible(getUINodeByName("UITextrue_TeamCombo_EmptyTextrue"), combos.empty());
    // One filler serves all the rows. It looks up its widgets afresh for each, while each button
    // keeps its own definition pointer and holds the filler after this method returns.
    CGuiTeamComboItem* pFiller = CGuiTeamComboItem::create();
    for (const auto& entry : combos) {
        if (!entry.second || pList->addListItemWithUIFile("TeamComboItem.uii") <= 0 || !pList->getListLayer()) continue;
        // The row just added is the last one, hence count minus 1. The test above has already
        // skipped a combination whose row could not be added.
        KelvoUI::CUIInterface* pRow = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (pRow && pFiller) pFiller->processTNUserHeroDefinitionForTeamCombDefinition(entry.second.get(), pRow);
    }
}

void CGuiTeamInstance::handleUISpriteButton_BookMark_Array(int nTag)
{
    playSoundEffect(SEI_BtnCommon01);
    if (nTag < 0 || nTag >= ns_TeamInstance::c_nBookMarks) return;
    // The tag is the place in the visible row from 0; adding the first visible position gives the
    // team's place in the list, so place 1 in a row starting at 2 selects position 3.
    m_nCurBookMarkIndex = m_nBookMarkBeginIndex + nTag;
    setBookMarkBackground("UITexture_SelectedBookMark_Friend", false);
    setBookMarkBackground("UITexture_SelectedBookMark_Lock", false);
    initBookMarkWithTeamBeginIndex(m_nBookMarkBeginIndex);
    changeBookMarkForTeamNumIndex(m_nCurBookMarkIndex);
}

void CGuiTeamInstance::handle_UISpriteButton_BookMark_Lock_Or_Add()
{
    playSoundEffect(SEI_BtnCommon01);
    // Uses the result of the last SetAddorLockSymbol call, the same one that chose the symbol on
    // the button.
    if (m_bCanAddTeam)
        pushUIWnd(E_UIWND_TeamInstanceBuyTeam);
    else
        popLockPrompt();
}

void CGuiTeamInstance::popLockPrompt()
{
    showTeamLockPrompt(*this);
}

void CGuiTeamInstance::handle_UISpriteButton_BookMark_Friend()
{
    playSoundEffect(SEI_BtnCommon01);
    const std::map<std::string, SC_TNCardTeam*>& friends = CUserData::shared()->m_mapFriendCardTeam;
    // Only one friend team is shown: the first in the map's key order.
    SC_TNCardTeam* pFriend = friends.empty() ? nullptr : friends.begin()->second;
    // No own bookmark may stay highlighted, and -1 matches none when the row is redrawn below.
    m_nCurBookMarkIndex = -1;
    setBookMarkBackground("UITexture_SelectedBookMark_Friend", true);
    setBookMarkBackground("UITexture_SelectedBookMark_Lock", false);
    initBookMarkWithTeamBeginIndex(m_nBookMarkBeginIndex);
    // Taken after the row is redrawn, because that can replace the model; a pointer from before
    // would belong to the released one.
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    // The model gets the address of this item, not a copy made here, so the item is a member of
    // the window and outlives this call.
    m_friendItem = pFriend ? TNCardTeamItem(pFriend->TNCardTeamID, pFriend->TeamNum, pFriend) : TNCardTeamItem();
    pModel->setCurTNCardTeamItem(&m_friendItem);
    pModel->setCurTeamFlags(eTeamInstance_TeamFlags_Friend);
    // The flags are already set to friend at this point, so the member slots turn clicks away in
    // the empty view too. The combination list is cleared since the drawing calls below are
    // skipped.
    if (!pFriend) {
        if (auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_TeamCombo")) pList->removeAllItems();
        setUIVisible(getUINodeByName("UICustom_BookMarkDetail_Container"), false);
        setUIVisible(getUINodeByName("UICustom_TeamCombo_Container"), false);
        setUIVisible(getUINodeByName("UICustom_No_ReliefTroops"), true);
        return;
    }
    showTeamPower(pFriend);
    processSC_TNCardTeam(eTeamInstance_TeamFlags_Friend);
    doProcessCustom_TeamCombo_Equipment(pFriend->TeamEquipmentID, eTeamInstance_TeamFlags_Friend);
    handleToDecideDisplayTeamSkillOrTeamCombo();
    // An earlier press without a friend team may have hidden these containers.
    setUIVisible(getUINodeByName("UICustom_BookMarkDetail_Container"), true);
    setUIVisible(getUINodeByName("UICustom_TeamCombo_Container"), true);
    setUIVisible(getUINodeByName("UICustom_No_ReliefTroops"), false);
}

void CGuiTeamInstance::handle_UISpriteButton_BookMark_LeftArrow()
{
    playSoundEffect(SEI_BtnCommon01);
    // Scrolls by one place and leaves m_nCurBookMarkIndex alone, so the highlight moves with its
    // team and may leave the visible row.
    if (m_nBookMarkBeginIndex > 0) initBookMarkWithTeamBeginIndex(m_nBookMarkBeginIndex - 1);
}

void CGuiTeamInstance::handle_UISpriteButton_BookMark_RightArrow()
{
    playSoundEffect(SEI_BtnCommon01);
    // Stops once the last team stands in the last place: were there 5 places and 7 teams, the row
    // could start at 2 but no further.
    if (m_nBookMarkBeginIndex + ns_TeamInstance::c_nBookMarks < CGuiTeamModel::shared()->getCardTeamNumCount())
        initBookMarkWithTeamBeginIndex(m_nBookMarkBeginIndex + 1);
}

void CGuiTeamInstance::handle_UISpriteButton_BookMark_AddNewTeam()
{
    playSoundEffect(SEI_BtnCommon01);
    // A number that is negative or not in the model's list changes nothing on screen.
    highLightBookMarkWtihTeamNum(CGuiTeamModel::shared()->createNewTeam());
}

void CGuiTeamInstance::handle_UISpriteButton_BookMarkDetail_Item(int)
{
    playSoundEffect(SEI_BtnCommon01);
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    // Repeats the rule that drawMember applies to the buttons and also covers the state without a
    // team, where the buttons remain enabled.
    if (pModel->getCurTeamFlags() == eTeamInstance_TeamFlags_Friend || !pModel->getCurCardTeam()) return;
    pushUIWnd(E_UIWND_HeroSelection);
}

void CGuiTeamInstance::handle_UISpriteButton_TeamCombo_EquipmentChange() { pushUIWnd(E_UIWND_TeamInstanceEquipSelection); }

void CGuiTeamInstance::handle_UISpriteButton_Add_TeamCombo_Equipment()
{
    playSoundEffect(SEI_BtnCommon01);
    // The add button is visible even without a team, so the check for one is made here; the change
    // button appears only with an own team's equipment.
    if (CGuiTeamModel::shared()->getCurCardTeam()) pushUIWnd(E_UIWND_TeamInstanceEquipSelection);
}

void CGuiTeamInstance::handle_UISpriteButton_AllTeamCombo() { pushUIWnd(E_UIWND_AllTeamCombo); }

void CGuiTeamInstance::handle_UISpriteButton_Close() { popUIWnd(getUIWndId()); }

void CGuiTeamInstance::handle_UISpriteButton_TeamCombo_EquipmentUnload()
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
    if (!pTeam) return;
    // Starts from a fresh record so that no field of an earlier request is sent. It is a member
    // because the reply arrives later and applyUnloadReply compares it with what was asked.
    m_stEquipment = st_TeamInstance_TeamEquipment();
    m_stEquipment.Status = eTeamInstance_TeamEquipmentStatus_Unload;
    m_stEquipment.TNCardTeamID = pTeam->TNCardTeamID;
    m_stEquipment.TeamNum = pTeam->TeamNum;
    // The id being taken off is kept apart from the empty new id below; applyUnloadReply uses it
    // to find the equipment that is now free.
    m_stEquipment.CurTeamEquipmentID = pTeam->TeamEquipmentID;
    m_stEquipment.TeamEquipmentID.clear();
    m_stEquipment.TeamPower = pTeam->TeamPower;
    sendRequest(CGuiTeamJsonData::shared()->getPostData(&m_stEquipment),
                httpengine_selector(CGuiTeamInstance::handleResponseDataForUnloadEquipment));
}

void CGuiTeamInstance::handleResponseDataForUnloadEquipment(void* pData)
{
    CCLog("handleResponseDataForUnloadEquipment");
    if (!applyUnloadReply(static_cast<const char*>(pData))) return;
    // Read after the reply has been applied, so the panels show the stored result. When it was not
    // applied, the method has already returned and the display stays unchanged.
    const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
    if (!pTeam) return;
    doProcessCustom_TeamCombo_Equipment(pTeam->TeamEquipmentID, CGuiTeamModel::shared()->getCurTeamFlags());
    showTeamPower(pTeam);
}

// Takes the reply in stages: read it, check that it belongs to the request, build the team and the
// freed equipment in local copies, then store them in one write. It returns true only when that
// write succeeded.
bool CGuiTeamInstance::applyUnloadReply(const char* szReply)
{
    CGuiTeamJsonData* pJson = CGuiTeamJsonData::shared();
    if (!pJson->parseJsonData(szReply)) {
        CCLog("there is an error in handleResponseDataForUnloadEquipment");
        // The server unloaded it, but the device could not take the reply in.
        if (pJson->m_nCode == 1) showPrompt(ns_ReplyFailure::text(pJson->m_strErrMsg));
        return false;
    }
    SC_TNCardTeam& returned = pJson->getST_UserCardTeam()->SelfTeam;
    CGuiTeamModel* pModel = CGuiTeamModel::shared();
    const SC_TNCardTeam* pCurrent = pModel->getCurCardTeam();
    // The player can switch bookmarks while the request is under way. The reply must name the team
    // that was asked about, and that team must still be the current one, because the result is
    // applied through the model's current state.
    if (returned.TNCardTeamID != m_stEquipment.TNCardTeamID || returned.TeamNum != m_stEquipment.TeamNum || !pCurrent ||
        pCurrent->TNCardTeamID != m_stEquipment.TNCardTeamID) {
        CCLog("CGuiTeamInstance::applyUnloadReply: the reply's team is not team %s", m_stEquipment.TNCardTeamID.c_str());
        return false;
    }
    m_stEquipment.TeamPower = returned.TeamPower;
    // Only positions 1 to 5 are slots.
    std::vector<SC_TNCardTeamMember>& rows = returned.vecCardTeamMember;
    // Position 1 becomes slot 0, while a row with position 0 gives -1 and is dropped. The loop
    // that fills team.Members indexes by position without a check of its own and depends on this.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const SC_TNCardTeamMember& row) { return !checkValidTeamInstance_Member(row.Position - 1); }),
               rows.end());
    // A slot for which the reply brings no row keeps the entry it was constructed with.
    st_TeamInstance_HeroTeam team;
    team.TNCardTeamID = returned.TNCardTeamID;
    team.TeamNum = returned.TeamNum;
    team.Usage = returned.Usage;
    team.TeamSkillID = returned.TeamSkillID;
    team.TeamPower = returned.TeamPower;
    team.TeamEquipmentID = returned.TeamEquipmentID;
    for (const SC_TNCardTeamMember& row : rows) team.Members[row.Position - 1].TNUserHeroCardsID = row.TNUserHeroCardsID;

    // The unloaded equipment as the reply brings it, else the stored one now worn by nobody.
    CUserData* pStore = CUserData::shared();
    const std::string& strKey = m_stEquipment.CurTeamEquipmentID;
    std::unique_ptr<SC_TNUserEquipment> pEquip;
    // With no id of worn equipment there is no record to free, and pEquip stays null.
    if (!strKey.empty()) {
        CNetLocalPool pool;
        // The reply text is read a second time here to reach its equipment list. If it gives no
        // engine or no array, pList stays null and the loop is skipped.
        KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
        const rapidjson::Value* pList = nullptr;
        if (pEngine) {
            const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
            const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, "TNUserEquipment");
            if (list.IsArray()) pList = &list;
        }
        for (rapidjson::SizeType i = 0; pList && i < pList->Size(); ++i) {
            SC_TNUserEquipment read;
            // Entries that cannot be read are passed over, and the first with the unloaded id is
            // copied, so the record outlives the JSON it was read from.
            if (CUserDataTbl::parseJsonValue(pEngine, (*pList)[i], &read) && read.TNUserEquipmentID == strKey) {
                pEquip.reset(new SC_TNUserEquipment(read));
                break;
            }
        }
        if (!pEquip) {
            if (const SC_TNUserEquipment* pStored = pStore->getSCTNUserEquipment(strKey.c_str())) {
                pEquip.reset(new SC_TNUserEquipment(*pStored));
                // The mark is cleared on a copy; the stored record stays untouched until the write
                // below, so a failed write leaves it as it was.
                pEquip->UsageFlag = 0;
            }
        }
    }
    // The equipment, the achievement, the team, its members and their used marks: one unit.
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserEquipment, KelvoDB::TblUserData_TNUserHeroCards,
                               KelvoDB::TblUserData_TNCardTeam, KelvoDB::TblUserData_TNCardTeamMember,
                               KelvoDB::TblUserData_TNAchievementRec},
                              "CGuiTeamInstance::applyUnloadReply");
    if (pEquip) ns_RewardRecords::saveRecord(write, *pEquip);
    pJson->storeAchievement(write);
    // The team is handed the same write as the equipment and the achievement, so they succeed or
    // fail together. Saving it separately could leave the equipment free while the team still
    // wears it.
    pModel->doAddNewSC_TNCardTeam(&team, &write);
    // Nothing counts as stored until this succeeds. On failure the player gets a message, and the
    // false result keeps the caller from redrawing.
    if (!write.finish()) {
        CCLog("CGuiTeamInstance::applyUnloadReply: team %s was not stored, nothing of it changed", team.TNCardTeamID.c_str());
        showPrompt(ns_ReplyFailure::text());
        return false;
    }
    return true;
}
