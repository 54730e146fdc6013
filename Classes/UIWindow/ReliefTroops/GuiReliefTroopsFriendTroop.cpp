/*
 * Pages through the teams a friend offers and borrows the one on show. The offer reply fills the
 * team list, and the current page is an index into it that the buttons, the swipes and the borrow
 * request share. A page change sets that index first and then redraws the whole panel from the
 * team at it. After a successful borrow the window closes together with the friend list, and
 * refreshes the relief troop window if the player came to borrow a team. The friend id must be set
 * before opening.
 */
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"

#include "Network/HttpEngine.h"

#include <cmath>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendList.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsTroops.h"
#include "UIWindow/ReliefTroops/ReliefTroopPanel.h"
#include "UIWindow/ReliefTroops/ReliefTroopReplies.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendHeroData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendTroopData.h"
#include "UIWindow/cc_params.h"
#include "UIWindow/UIWindowManager.h"
#include "menu_nodes/CCMenu.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "touch/CCTouch.h"

using namespace KelvoUI;

// Measured in the units of the touch location and compared as strictly greater, so a travel of
// exactly 200 does not page.
const float CGuiReliefTroopsFriendTroop::kSwipeThreshold = 200.0f;

namespace {
const int c_nPageDots = 5;
}

int CGuiReliefTroopsFriendTroop::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiReliefTroopsFriendTroop::onBtnClick_Close));
    bindButton("Button_Hero", callfunc_selector(CGuiReliefTroopsFriendTroop::onBtnClick_Hero));
    bindButton("Button_Left", callfunc_selector(CGuiReliefTroopsFriendTroop::onBtnClick_PageLeft));
    bindButton("Button_Right", callfunc_selector(CGuiReliefTroopsFriendTroop::onBtnClick_PageRight));
    bindButton("Button_Add", callfunc_selector(CGuiReliefTroopsFriendTroop::onBtnClick_SelTeam));
    for (const char* szName : {"UIText_Friend_Name", "UITexture_BG_Container", "Textrue_Team_equiment_BG",
                               "Textrue_Team_Skill_BG"})
        findUINode(szName);
    // Buttons normally take a touch before the window does; here the window must see every touch
    // first, so that a swipe starting on a button still pages.
    for (const char* szName : {"UIButton_Close", "Button_Hero", "Button_Left", "Button_Right", "Button_Add"}) {
        auto* pButton = dynamic_cast<CUINode_SpriteButton*>(getUINodeByName(szName));
        // Smaller numbers are served first in cocos2d-x. The menu default is -128, so these
        // buttons move to -127, behind a handler registered at -128.
        if (pButton && pButton->getMenu()) pButton->getMenu()->setTouchPriority(cocos2d::kCCMenuHandlerPriority + 1);
    }
    return 1;
}

void CGuiReliefTroopsFriendTroop::onInit(cc_params* pParams)
{
    // Clears the teams and texts of an earlier opening first, so that a reply that cannot be read
    // does not leave another friend's team on show.
    clearTroopInfo();
    if (const SC_TNFriends* pFriend = CUserData::shared()->getSCTNFriends(m_strFriendID.c_str()))
        setUIText("UIText_Friend_Name", pFriend->UserName);
    if (pParams && pParams->size() == 1 && parseJsonData_FriendTroop(pParams->get_param(1)->getString())) {
        if (m_vecTeams.empty()) {
            clearTroopInfo();
        } else {
            // The page is set before the redraw because updateTroopInfo sets the page buttons from
            // m_nCurPage, not from its argument.
            m_nCurPage = 0;
            updateTroopInfo(0);
        }
    }
    // Needed for the paths on which no team was drawn, since updateTroopInfo has then not set the
    // buttons.
    showPageButtons();
}

bool CGuiReliefTroopsFriendTroop::parseJsonData_FriendTroop(const char* szReply)
{
    return ns_ReliefTroopReply::readFriendTeams(szReply, m_vecTeams);
}

bool CGuiReliefTroopsFriendTroop::parseJsonData_ReturnValue_AddFriendReliefTroops(const char* szReply)
{
    return ns_ReliefTroopReply::storeBorrowedTeam(szReply, m_strMessage);
}

// The buttons stop at both ends although their handlers can wrap. With 3 teams, page 0 shows only
// the right one, page 1 both and page 2 only the left one; with a single team both are hidden.
void CGuiReliefTroopsFriendTroop::showPageButtons()
{
    setUIVisible("Button_Left", m_nCurPage > 0);
    setUIVisible("Button_Right", m_nCurPage + 1 < static_cast<int>(m_vecTeams.size()));
}

// Empties the team list as well as the panel, so it must run before a reply is parsed; called
// afterwards, it would drop the teams just read.
void CGuiReliefTroopsFriendTroop::clearTroopInfo()
{
    m_vecTeams.clear();
    for (int n = 1; n <= ns_ReliefTroopPanel::kSlots; ++n) ns_ReliefTroopPanel::clearSlot(this, n, "");
    setUITexture("Textrue_pic", ns_ReliefTroopPanel::szEmptyCard);
    for (const char* szName :
         {"Text_Weapon_Attack_Value", "Text_Weapon_Defense_Value", "Text_Weapon_HP_Value", "Text_Weapon_Restore_Value"})
        setUIText(szName, "0");
    setUIText("Text_Team_Skill_Name", "None");
    setUIText("Text_Team_Name", "");
    if (auto* pNotes = findUINode<CUINode_NotePad>("NotePad_Team_Skill_Des")) pNotes->clearAllNotes();
    setUIText("Text_Troop_Attack_Power_Value", "0");
    setUIText("Text_Troop_Left_Time_Value", "0");
}

void CGuiReliefTroopsFriendTroop::updateTroopInfo(int nTeam)
{
    // Callers hand over their computed page unchecked; an index outside the list, which includes
    // any index into an empty one, leaves the panel as it is.
    if (nTeam < 0 || nTeam >= static_cast<int>(m_vecTeams.size())) return;
    showPageButtons();
    const ReliefTroopData& team = m_vecTeams[nTeam];
    for (int n = 1; n <= ns_ReliefTroopPanel::kSlots; ++n) {
        // The panel numbers its slots from 1 and the team's array from 0, so panel slot 1 shows
        // slots[0].
        const ReliefTroopHeroData& slot = team.slots[n - 1];
        // A slot that cannot be filled is cleared at once; otherwise it would keep the hero of the
        // page shown before. It gets "0" here, while a panel without a team gets an empty text.
        if (!ns_ReliefTroopPanel::fillSlot(this, n, slot.HeroDefinitionID, slot.Stars, slot.CardLevel, slot.HP,
                                           slot.AttackPower, slot.RestoreHP, slot.DefensePower, slot.HeroPower,
                                           slot.SkillDefinitionID))
            ns_ReliefTroopPanel::clearSlot(this, n, "0");
    }
    if (!team.TeamEquipmentID.empty()) {
        // Both nodes are set each time, because the previous page may have been a team without
        // equipment.
        setUIVisible("Custom_Team_Equipment", true);
        setUIVisible("Custom_No_Team_Equipment", false);
        ns_ReliefTroopPanel::fillEquipment(this, team.EquLevel, team.EquipSkillID, team.Skill, team.Attack, team.Restore,
                                           team.Defense, team.HP, team.TotalCredit);
        // The icon comes from the goods definition, not from the team data. Without a definition
        // the empty card replaces the previous page's picture.
        const SC_GoodsDefinition* pGoods = CDefinitionData::shared()->getSCGoodsDefinitionByID(team.EquipGoodsID);
        setUITexture("Textrue_pic", pGoods ? pGoods->GoodsIcon : ns_ReliefTroopPanel::szEmptyCard);
    } else {
        ns_ReliefTroopPanel::showNoEquipment(this);
    }
    ns_ReliefTroopPanel::showTeamSkill(this, team.TeamSkillID);
    setUIText("Text_Troop_Attack_Power_Value", team.TeamPower);
    setUIText("Text_Troop_Left_Time_Value", ns_ReliefTroopPanel::dailyUseText());
    // Dots are named from 1 and teams counted from 0: for nTeam 2, Textrue_PageDot3 gets
    // PageDot01.png and the other four get PageDot00.png.
    for (int n = 1; n <= c_nPageDots; ++n)
        setUITexture(("Textrue_PageDot" + std::to_string(n)).c_str(), n - 1 == nTeam ? "PageDot01.png" : "PageDot00.png");
}

void CGuiReliefTroopsFriendTroop::onBtnClick_PageLeft()
{
    playSoundEffect(SEI_BtnCommon01);
    // Wraps from the first page to the last: with 4 teams, page 0 leads to 4 - 1 = 3, and page 3
    // to 2.
    m_nCurPage = m_nCurPage <= 0 ? static_cast<int>(m_vecTeams.size()) - 1 : m_nCurPage - 1;
    updateTroopInfo(m_nCurPage);
}

void CGuiReliefTroopsFriendTroop::onBtnClick_PageRight()
{
    playSoundEffect(SEI_BtnCommon01);
    if (m_vecTeams.empty()) return;
    // Wraps the other way: with 4 teams, page 3 gives 3 + 1 == 4 and so page 0.
    m_nCurPage = m_nCurPage + 1 == static_cast<int>(m_vecTeams.size()) ? 0 : m_nCurPage + 1;
    updateTroopInfo(m_nCurPage);
}

bool CGuiReliefTroopsFriendTroop::onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    // Only the starting point is kept; onTouchEnded measures the whole swipe from it.
    if (pTouch) m_touchStart = pTouch->getLocation();
    return true;
}

// Nothing follows the finger, because paging depends only on where the touch began and ended.
void CGuiReliefTroopsFriendTroop::onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CGuiReliefTroopsFriendTroop::onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!pTouch) return;
    const cocos2d::CCPoint end = pTouch->getLocation();
    // Only the horizontal distance counts. From x 100 to 350 it is 250, which shows the previous
    // page; from 350 to 100 it is -250, which shows the next.
    const float fDx = end.x - m_touchStart.x;
    if (std::fabs(fDx) <= kSwipeThreshold) return;
    const int nTeams = static_cast<int>(m_vecTeams.size());
    playSoundEffect(SEI_BtnCommon01);
    if (fDx > 0) {
        // Unlike the visible buttons, a swipe goes round the ends: on page 0 of 4 teams this gives
        // 0 + 4 - 1 = 3.
        m_nCurPage = m_nCurPage < 1 ? m_nCurPage + nTeams - 1 : m_nCurPage - 1;
    } else {
        if (nTeams == 0) return;
        m_nCurPage = m_nCurPage + 1 == nTeams ? 0 : m_nCurPage + 1;
    }
    updateTroopInfo(m_nCurPage);
}

// A cancelled touch never pages, however far it has moved.
void CGuiReliefTroopsFriendTroop::onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CGuiReliefTroopsFriendTroop::onBtnClick_SelTeam()
{
    // The page may lie outside the list, for one when the friend offers no team; no request is
    // sent then.
    if (m_nCurPage < 0 || m_nCurPage >= static_cast<int>(m_vecTeams.size())) return;
    sendRequest(ReliefTroop_FriendTroopData::shared()->getPostData_SelectFriendTrop(m_vecTeams[m_nCurPage].TNCardTeamID),
                httpengine_selector(CGuiReliefTroopsFriendTroop::callback_AddFriendReliefTroops));
}

void CGuiReliefTroopsFriendTroop::callback_AddFriendReliefTroops(void* pData)
{
    if (!pData) return;
    const bool bStored = parseJsonData_ReturnValue_AddFriendReliefTroops(static_cast<const char*>(pData));
    if (!m_strMessage.empty()) showPrompt(m_strMessage);
    if (!bStored) return;
    CUIWindowManager* pManager = CUIWindowManager::shared();
    auto* pFriendList = dynamic_cast<CGuiReliefTroopsFriendList*>(pManager->FetchUIWnd(E_UIWND_ReliefTroopsFriendList, true));
    // The mode tells where the player started. In hero mode this window was reached by switching
    // over from the hero picker, and the relief troop window is left alone. The mode is read
    // before the friend list is closed below.
    if (pFriendList && pFriendList->getMode() == CGuiReliefTroopsFriendList::E_Mode_Troop) {
        if (auto* pTroops = dynamic_cast<CGuiReliefTroopsTroops*>(pManager->FetchUIWnd(E_UIWND_ReliefTroopsTroops, true))) {
            // Clears the old troop before the new one is read and its first entry shown, so
            // nothing of the replaced troop remains.
            pTroops->clearTroopInfo();
            pTroops->updateReliefTroops();
            pTroops->updateReliefTroopsInfo(0);
        }
    }
    popUIWnd(getUIWndId());
    popUIWnd(E_UIWND_ReliefTroopsFriendList);
}

void CGuiReliefTroopsFriendTroop::onBtnClick_Hero()
{
    playSoundEffect(SEI_BtnCommon01);
    if (auto* pHeroPicker = dynamic_cast<CGuiReliefTroopsFriendHero*>(
            CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ReliefTroopsFriendHero, true)))
        pHeroPicker->setFriendID(m_strFriendID);
    sendRequest(ReliefTroop_FriendHeroData::shared()->getPostData_getHeroList(m_strFriendID),
                httpengine_selector(CGuiReliefTroopsFriendTroop::callback_onReceiveMessageReliefTroopsFriendHero));
}

// Swaps this window for the hero picker once the reply is in. A null reply goes on as an empty
// text, so the picker still gets its one parameter.
void CGuiReliefTroopsFriendTroop::callback_onReceiveMessageReliefTroopsFriendHero(void* pData)
{
    cc_params params;
    params.push_back(pData ? static_cast<const char*>(pData) : "");
    popUIWnd(getUIWndId());
    pushUIWnd(E_UIWND_ReliefTroopsFriendHero, &params);
}

void CGuiReliefTroopsFriendTroop::onBtnClick_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
