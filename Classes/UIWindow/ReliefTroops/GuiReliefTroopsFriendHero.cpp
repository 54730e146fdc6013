/*
 * Shows the heroes a friend offers and borrows the ones the player marks. The offer reply arrives
 * as the opening parameter and is read into rows; one index then ties together a row's hero data,
 * its mark and its button. Marking changes only a flag and a counter, and the OK button gathers
 * the flagged card ids into one request whose reply decides whether the window closes. The friend
 * id has to be set before the window opens, because the name lookup and both requests use it.
 */
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"

#include "Network/HttpEngine.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"
#include "UIWindow/ReliefTroops/ReliefTroopPanel.h"
#include "UIWindow/ReliefTroops/ReliefTroopReplies.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendHeroData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendTroopData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/cc_params.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const c_szFriendHeroItemFile = "ReliefTroopsItem.uii";
}

int CGuiReliefTroopsFriendHero::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiReliefTroopsFriendHero::onBtnClick_Close));
    bindButton("Button_Add", callfunc_selector(CGuiReliefTroopsFriendHero::onBtnClick_OK));
    bindButton("Button_Troop", callfunc_selector(CGuiReliefTroopsFriendHero::onBtnClick_Trop));
    findUINode("UITexture_BG_Container");
    if (CUINode_List* pList = findUINode<CUINode_List>("List_ReliefTroops")) pList->m_bClipping = true;
    return 1;
}

void CGuiReliefTroopsFriendHero::onInit(cc_params* pParams)
{
    if (const SC_TNFriends* pFriend = CUserData::shared()->getSCTNFriends(m_strFriendID.c_str()))
        setUIText("UIText_Friend_Name", pFriend->UserName);
    // Parameters count from 1, so the single one the opener pushed is get_param(1). If it is
    // missing or the reply is not accepted, no rows are built, but the counts are still shown.
    if (pParams && pParams->size() == 1 && parseJsonData_FriendHero(pParams->get_param(1)->getString())) updateHeroList();
    updateUI_CurCount();
}

bool CGuiReliefTroopsFriendHero::parseJsonData_FriendHero(const char* szReply)
{
    return ns_ReliefTroopReply::readFriendHeroes(szReply, m_vecHeroes);
}

bool CGuiReliefTroopsFriendHero::parseJsonData_AddFriendHero(const char* szReply)
{
    return ns_ReliefTroopReply::storeBorrowedHeroes(szReply, m_strMessage);
}

void CGuiReliefTroopsFriendHero::updateHeroList()
{
    CUINode_List* pList = findUINode<CUINode_List>("List_ReliefTroops");
    if (!pList) return;
    for (std::size_t i = 0; i < m_vecHeroes.size(); ++i) {
        CUIInterface* pItem = nullptr;
        // The new row is fetched as the last item: after the third successful add the count is 3
        // and its index is 2. If the add fails, pItem stays null and the loop ends, leaving the
        // rows built so far usable.
        if (pList->addListItemWithUIFile(c_szFriendHeroItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) {
            cocos2d::CCLog("CGuiReliefTroopsFriendHero::updateHeroList: %s does not load !!!", c_szFriendHeroItemFile);
            return;
        }
        CUINode* pMark = pItem->getUINodeByName("Textrue_Select");
        setUIVisible(pMark, false);
        // Pushed even when the item has no such node, so that m_vecMarks[i] keeps belonging to
        // m_vecHeroes[i]; the click handler uses one index for both.
        m_vecMarks.push_back(pMark);
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("UISpriteButton_ReliefTroops_Hero")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiReliefTroopsFriendHero::onBtnClick_List_HeroSelect),
                              static_cast<int>(i));
        updateListItemUI(static_cast<int>(i), pItem);
    }
}

void CGuiReliefTroopsFriendHero::updateListItemUI(int nIndex, CUIInterface* pItem)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecHeroes.size())) return;
    ns_ReliefTroopPanel::fillHeroItem(pItem, m_vecHeroes[nIndex]);
}

// Refreshes the two numbers that limit the selection, not just their texts. Without user info or a
// level definition they keep their old values; in a fresh window both are 0, and then no hero can
// be selected.
void CGuiReliefTroopsFriendHero::updateUI_CurCount()
{
    const CUserInfo* pUserInfo = CUserInfo::shared();
    if (!pUserInfo->m_pUserInfo) return;
    const SC_LevelDefinition* pLevel = CDefinitionData::shared()->getSCLevelDefinitionByLevel(pUserInfo->m_pUserInfo->m_nLevel);
    if (!pLevel) return;
    m_nCapacity = pLevel->NumOfHero;
    m_nOwned = static_cast<int>(ReliefTroop_HeroData::shared()->getReliefTroopHeroData().size());
    setUIText("Text_Count_Max", m_nCapacity);
    setUIText("Text_Count_Owned", m_nOwned);
}

void CGuiReliefTroopsFriendHero::onBtnClick_List_HeroSelect(int nIndex)
{
    playSoundEffect(SEI_BtnCommon01);
    if (!getUINodeByName("List_ReliefTroops") || nIndex < 0 || nIndex >= static_cast<int>(m_vecMarks.size()) ||
        nIndex >= static_cast<int>(m_vecHeroes.size()))
        return;
    ReliefTroopHeroData& row = m_vecHeroes[nIndex];
    // Unselecting is handled before the capacity check, so a marked hero can still be given up
    // when the limit is reached.
    if (row.getSelected()) {
        setUIVisible(m_vecMarks[nIndex], false);
        row.setSelected(false);
        --m_nSelected;
        return;
    }
    // Heroes already borrowed count along with those marked here. With a capacity of 5 and 3
    // owned, two can be marked; at the third click 2 + 3 >= 5 and nothing changes.
    if (m_nSelected + m_nOwned >= m_nCapacity) return;
    setUIVisible(m_vecMarks[nIndex], true);
    row.setSelected(true);
    ++m_nSelected;
}

void CGuiReliefTroopsFriendHero::onBtnClick_OK()
{
    playSoundEffect(SEI_BtnCommon01);
    std::vector<std::string> vecIds;
    // The flags in the rows are the source for the request; m_nSelected serves only the capacity
    // check. With nothing marked, no request goes out.
    for (const ReliefTroopHeroData& row : m_vecHeroes)
        if (row.getSelected()) vecIds.push_back(row.CardID);
    if (vecIds.empty()) return;
    sendRequest(ReliefTroop_FriendHeroData::shared()->getPostData_AddFriendHero(m_strFriendID, vecIds),
                httpengine_selector(CGuiReliefTroopsFriendHero::callback_ReliefTroopsAddFriendHero));
}

void CGuiReliefTroopsFriendHero::callback_ReliefTroopsAddFriendHero(void* pData)
{
    if (!pData) return;
    const bool bStored = parseJsonData_AddFriendHero(static_cast<const char*>(pData));
    // The message is shown for a refused borrow as well as a successful one; only the latter goes
    // on to close the windows.
    if (!m_strMessage.empty()) showPrompt(m_strMessage);
    if (!bStored) return;
    // The owned count comes from the shared relief hero list, so it is read again only after the
    // reply has been stored. The event then makes the relief window rebuild its own list.
    updateUI_CurCount();
    postEvent(E_UIWND_ReliefTroops, 1);
    popUIWnd(getUIWndId());
    popUIWnd(E_UIWND_ReliefTroopsFriendList);
}

void CGuiReliefTroopsFriendHero::onBtnClick_Trop()
{
    if (auto* pTroopPicker = dynamic_cast<CGuiReliefTroopsFriendTroop*>(
            CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ReliefTroopsFriendTroop, true)))
        pTroopPicker->setFriendID(m_strFriendID);
    sendRequest(ReliefTroop_FriendTroopData::shared()->getPostData_FriendTropList(m_strFriendID),
                httpengine_selector(CGuiReliefTroopsFriendHero::callback_onReceiveMessageReliefTroopsFriendTroops));
}

void CGuiReliefTroopsFriendHero::callback_onReceiveMessageReliefTroopsFriendTroops(void* pData)
{
    cc_params params;
    // A null reply is passed on as an empty text, so the team picker still gets the one parameter
    // it checks for. This window closes only now, when the reply is in, and not at the click.
    params.push_back(pData ? static_cast<const char*>(pData) : "");
    popUIWnd(getUIWndId());
    pushUIWnd(E_UIWND_ReliefTroopsFriendTroop, &params);
}

void CGuiReliefTroopsFriendHero::onBtnClick_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
