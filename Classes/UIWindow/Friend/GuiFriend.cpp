/*
 * Draws the friend screen from memory and turns its buttons into server requests. refreshAll
 * rebuilds both lists, the request count and the reward mark from the user data store and
 * CGUIFriendData without sending anything. A press asks CGUIFriendData for a request body and
 * sends it with a handler; the handler gives the reply to the matching parser first, then redraws
 * or prompts from what the parser left behind. Item buttons carry a position in an id vector, so a
 * list and its vector must be rebuilt together.
 */
#include "UIWindow/Friend/GuiFriend.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/time/KVTime.h"

using namespace KelvoUI;

namespace ns_Friend {
const char* const szFriendItem_UII = "FriendsItem.uii";
const char* const szRecommendItem_UII = "FriendsRecommendItem.uii";
const int nSearchLimit = 15;
// Picks the worship records in both directions, given and received. The price lookup in
// handleWorshipFriendData writes its 17 out, so a change here does not reach it.
const int nWorshipType = 17;
}  // namespace ns_Friend

namespace {
// The last item of the list after one was appended from the layout; null when it did not load.
CUIInterface* appendFriendItem(CUINode_List* pList, const char* szFile)
{
    // A null list leaves the same way as a layout that fails, so callers may pass an unchecked
    // findUINode result; they stop filling at the first null item.
    if (!pList || pList->addListItemWithUIFile(szFile) <= 0 || !pList->getListLayer()) {
        cocos2d::CCLog("CGuiFriend: %s does not load !!!", szFile);
        return nullptr;
    }
    return pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
}

std::string levelText(int nLevel)
{
    return "Lv." + std::to_string(nLevel);
}

bool inGameDay(const std::string& strTime)
{
    // An empty time counts as not today and is not handed to compareTimeRange, whose 0 is taken as
    // the current game day.
    return !strTime.empty() && KelvoHelper::CKVTime::compareTimeRange(strTime, KelvoHelper::CKVTime::E_TimeRange_GameDay) == 0;
}
}  // namespace

int CGuiFriend::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiFriend::onClickBtn_Close));
    bindButton("Button_AddFriend", callfunc_selector(CGuiFriend::onClickButton_FindFriend));
    bindButton("Button_FriendRequest", callfunc_selector(CGuiFriend::onClickButton_FriendRequest));
    bindButton("Button_GainReward", callfunc_selector(CGuiFriend::onClickBtn_Reward));
    bindButton("Button_Replace", callfunc_selector(CGuiFriend::onClick_Btn_Replace));
    for (const char* szList : {"UIList_list", "List_Recommend"})
        if (CUINode_List* pList = findUINode<CUINode_List>(szList)) pList->m_bClipping = true;
    return 1;
}

void CGuiFriend::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    refreshAll();
}

void CGuiFriend::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 1) {
        refreshAll();
    } else if (nEvent == 2) {
        show_Text_PlaceHolder();
    } else if (nEvent == 3) {
        updateFriendList();
    }
}

// Sends nothing, so fresh server data has to be parsed before this runs. It also empties the
// search field, dropping an id that is half typed.
void CGuiFriend::refreshAll()
{
    show_Text_PlaceHolder();
    showFriendList();
    const int nRequests = CGUIFriendData::shared()->getFriendRequestCount();
    setUIText("Text_FriendRequestNum", "(" + std::to_string(nRequests) + ")");
    // Kept for onClickButton_FriendRequest, so that the button answers in line with the red mark
    // drawn here.
    m_bRequestsPending = nRequests > 0;
    setUIVisible("Textrue_RedNode", m_bRequestsPending);
    showRewardPrompt();
    showRecommendFriend();
}

void CGuiFriend::show_Text_PlaceHolder()
{
    CUINode_Text* pField = findUINode<CUINode_Text>("Text_AddFriendID");
    if (!pField) return;
    pField->setText("");
    pField->setPlaceHolder(str("ClickInputFriendID").c_str());
    pField->setInputCountLimit(ns_Friend::nSearchLimit);
}

void CGuiFriend::showFriendList()
{
    CUINode_List* pList = findUINode<CUINode_List>("UIList_list");
    // Cleared even when the list node is missing, so an old index then fails the range check in
    // the click handlers.
    m_vecFriendIds.clear();
    if (pList) pList->removeAllItems();
    std::vector<const SC_TNFriends*> friends;
    CUserData::shared()->getVecSCTNFriends(friends);
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    const int nOwnLevel = pPlayer ? pPlayer->m_nLevel : 0;
    for (const SC_TNFriends* pFriend : friends) {
        CUIInterface* pItem = appendFriendItem(pList, ns_Friend::szFriendItem_UII);
        if (!pItem) break;
        // Taken before the id is added, so it is that id's position: the first friend has index 0
        // and shows number 1. Adding the id after the item has loaded keeps ids without an item
        // out of the vector.
        const int nIndex = static_cast<int>(m_vecFriendIds.size());
        m_vecFriendIds.push_back(pFriend->TNUserID);
        const int nNumber = nIndex + 1;
        setUIText(pItem->getUINodeByName("Text_Level"), levelText(pFriend->Level));
        setUIText(pItem->getUINodeByName("Text_Index"), nNumber);
        // Places 1 to 3 have their own background and the rest share the fourth: number 3 gives
        // indexBG3.png, number 7 gives indexBG4.png.
        setUITexture(pItem->getUINodeByName("Textrue_IndexBG"),
                     "indexBG" + std::to_string(nNumber < 4 ? nNumber : 4) + ".png");
        ns_FriendPhoto::show(pItem->getUINodeByName("Textrue_Card"), pFriend->UserPhoto);
        ns_PlayerName::show(pItem->getUINodeByName("Text_Name"), pFriend->UserName);
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Friend")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiFriend::onClick_Button_Friend),
                              nIndex);
        if (auto* pWorship = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Worship"))) {
            // Strictly higher: at own level 10 a level 10 friend shows no worship button and a
            // level 11 friend does.
            const bool bHigher = nOwnLevel < pFriend->Level;
            pWorship->setVisible(bHigher);
            if (bHigher)
                pWorship->setEvent(this, E_SpriteButtonEvent_Activate,
                                   callfuncI_selector(CGuiFriend::onClickButton_Worship), nIndex);
        }
    }
    // Without a level definition the limit cannot be told: the count shows alone, never a
    // made-up "0" limit over a list that holds friends.
    const SC_LevelDefinition* pLevel = CDefinitionData::shared()->getSCLevelDefinitionByLevel(nOwnLevel);
    // With 12 friends and a limit of 30 this reads (12/30), without a definition (12). The count
    // is of stored friends, even if an item layout failed and fewer are shown.
    if (pLevel)
        setUIText("Text_FriendRatio",
                  "(" + std::to_string(friends.size()) + "/" + std::to_string(pLevel->NumOfFriend) + ")");
    else
        setUIText("Text_FriendRatio", "(" + std::to_string(friends.size()) + ")");
}

void CGuiFriend::showRewardPrompt()
{
    // Reset first, since a mark from an earlier draw must not outlive its game day; one received
    // worship from today is enough to set it again.
    m_bRewardAvailable = false;
    for (const SC_TNWorshipRec* pRec : CUserData::shared()->getVecSCTNWorshipRec_ToMe(ns_Friend::nWorshipType)) {
        if (pRec && inGameDay(pRec->WorshipTime)) {
            m_bRewardAvailable = true;
            break;
        }
    }
    setUIVisible("Textrue_RewardPrompt", m_bRewardAvailable);
}

void CGuiFriend::showRecommendFriend()
{
    CUINode_List* pList = findUINode<CUINode_List>("List_Recommend");
    if (pList) pList->removeAllItems();
    // These pointers belong to the items just removed and would dangle, so the map must be emptied
    // whenever the list is.
    m_mapAddButtons.clear();
    m_vecRecommendIds.clear();
    for (const auto& entry : CGUIFriendData::shared()->getRecommendFriends()) {
        const SC_RecommendFriend& player = *entry.second;
        CUIInterface* pItem = appendFriendItem(pList, ns_Friend::szRecommendItem_UII);
        if (!pItem) break;
        const int nIndex = static_cast<int>(m_vecRecommendIds.size());
        m_vecRecommendIds.push_back(player.TNUserID);
        ns_FriendPhoto::show(pItem->getUINodeByName("Textrue_Card"), player.UserPhoto);
        ns_PlayerName::show(pItem->getUINodeByName("Text_Name"), player.UserName);
        setUIText(pItem->getUINodeByName("Text_Lv"), levelText(player.Level));
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Add"))) {
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiFriend::onClickBtn_addRecommendFriend), nIndex);
            // Keyed by player id, not index, because RequestAddFriendSuc looks the button up after
            // a reply, when the positions may have changed.
            m_mapAddButtons[player.TNUserID] = pButton;
        }
    }
    // Recommendations come only when asked for: an empty panel says how to ask.
    setUIVisible("Text_RecommendNone", m_vecRecommendIds.empty());
}

// Empty text shows nothing, which lets handlers pass the last message without checking it.
void CGuiFriend::prompt(const std::string& strText)
{
    if (strText.empty()) return;
    showPrompt(strText, getUINodeByName("UICustom_Root"));
}

void CGuiFriend::onClickBtn_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    // The badge goes out only when no request is held; with some still waiting it is left as it
    // was.
    if (CGUIFriendData::shared()->getFriendRequestCount() == 0) CTarnelsDelegate::shared()->setFriendsBadge(false);
    popUIWnd(getUIWndId());
}

void CGuiFriend::onClickButton_FindFriend()
{
    playSoundEffect(SEI_BtnCommon01);
    CUINode_Text* pField = findUINode<CUINode_Text>("Text_AddFriendID");
    if (!pField) return;
    pField->detachWithIME();
    const std::string strText = pField->getText() ? pField->getText() : "";
    if (strText.empty()) {
        prompt(str("plaeseInputFriendID"));
        return;
    }
    sendRequest(CGUIFriendData::shared()->getFindFriendPostData(strText.c_str()),
                httpengine_selector(CGuiFriend::handleFindFriend));
}

void CGuiFriend::handleFindFriend(void* pData)
{
    if (CGUIFriendData::shared()->parseFindFriendJsonData(pData) == 1) {
        pushUIWnd(E_UIWND_FriendRequest);
        return;
    }
    show_Text_PlaceHolder();
    prompt(CGUIFriendData::shared()->getLastMessage());
}

void CGuiFriend::onClickButton_FriendRequest()
{
    playSoundEffect(SEI_BtnCommon01);
    if (m_bRequestsPending)
        pushUIWnd(E_UIWND_FriendsAdd);
    else
        prompt(str("FriendRequestZero"));
}

void CGuiFriend::onClickBtn_Reward()
{
    playSoundEffect(SEI_BtnCommon01);
    if (!m_bRewardAvailable) {
        prompt(str("noneRewardNow"));
        return;
    }
    // Flag 2 names no friend. The reply goes to the same handler as a worship, so both successes
    // end in the same text and refresh the same figures.
    sendRequest(CGUIFriendData::shared()->getFriendWorshipPostData(2, ""),
                httpengine_selector(CGuiFriend::handleWorshipFriendData));
}

void CGuiFriend::onClick_Btn_Replace()
{
    sendRequest(CGUIFriendData::shared()->getRecommendFriendPostData(),
                httpengine_selector(CGuiFriend::handle_ReplaceRecpmmendFriend));
}

void CGuiFriend::onClick_Button_Friend(int nIndex)
{
    playSoundEffect(SEI_BtnCommon01);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecFriendIds.size())) return;
    cc_params params;
    // The id travels as the single parameter, which is the form CGuiFriendHandle::onInit accepts.
    params.push_back(m_vecFriendIds[nIndex]);
    pushUIWnd(E_UIWND_FriendHandle, &params);
}

void CGuiFriend::onClickButton_Worship(int nIndex)
{
    playSoundEffect(SEI_BtnCommon01);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecFriendIds.size())) return;
    // Once a game day: today's own worship answers before any request.
    const SC_TNWorshipRec* pMine = CUserData::shared()->getVecSCTNWorshipRec_Mine(ns_Friend::nWorshipType);
    // The lookup gives one record or null, whatever its name suggests. The request is held back
    // when that record is from this game day and carries the player's own id.
    if (pMine && inGameDay(pMine->WorshipTime) && pMine->WorshipUserID == CUserInfo::shared()->m_strTNUserID) {
        prompt(str("todayWorshipNumZero"));
        return;
    }
    sendRequest(CGUIFriendData::shared()->getFriendWorshipPostData(1, m_vecFriendIds[nIndex].c_str()),
                httpengine_selector(CGuiFriend::handleWorshipFriendData));
}

void CGuiFriend::handleWorshipFriendData(void* pData)
{
    CGUIFriendData* pFriends = CGUIFriendData::shared();
    if (pFriends->parseFriendWorshipJsonData(pData) != 1) {
        prompt(ns_ReplyFailure::text(pFriends->getLastMessage()));
        return;
    }
    const SC_TNPriceDefinition* pPrice = CDefinitionData::shared()->getSCTNPriceDefinitionByType(17, 1);
    prompt(CTablePool::shared()->formatStrByKeyword("worshipSuc", {pPrice ? pPrice->Effect : 0}));
    auto* pHub = dynamic_cast<CGuiMainScene_V2*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_MainScene_V2, true));
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    // The main window is separate and is not redrawn from here, so its three figures are set by
    // hand; without that window or a player record this is skipped after the prompt has shown.
    if (pHub && pPlayer) {
        pHub->setPhysicalPower(pPlayer->m_nPhysicalPower);
        pHub->setGameCurrency(pPlayer->m_nGameCurrency);
        pHub->setAntsCurrency(pPlayer->m_nAntsCurrency);
    }
}

void CGuiFriend::handle_ReplaceRecpmmendFriend(void* pData)
{
    if (CGUIFriendData::shared()->parseRecommendFriendJsonData(pData) == 1)
        showRecommendFriend();
    else
        prompt(CGUIFriendData::shared()->getLastMessage());
}

void CGuiFriend::onClickBtn_addRecommendFriend(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecRecommendIds.size()) || m_vecRecommendIds[nIndex].empty()) return;
    m_strAddTarget = m_vecRecommendIds[nIndex];
    sendRequest(CGUIFriendData::shared()->getRequestFriend(m_strAddTarget.c_str()),
                httpengine_selector(CGuiFriend::RequestAddFriendSuc));
}

void CGuiFriend::RequestAddFriendSuc(void* pData)
{
    CGUIFriendData::shared()->parseRequestFriendJsonData(pData);
    prompt(CGUIFriendData::shared()->getLastMessage());
    // m_strAddTarget holds the id that was pressed. If the panel was rebuilt meanwhile without
    // this player, the id is not found and no button is disabled.
    auto it = m_mapAddButtons.find(m_strAddTarget);
    if (it != m_mapAddButtons.end() && it->second) it->second->setEnable(false);
}

// Despite the name this fetches the pending requests; the friend list is redrawn from the store
// when the reply has been parsed.
void CGuiFriend::updateFriendList()
{
    sendRequest(CGUIFriendData::shared()->getFriendRequestPostData(),
                httpengine_selector(CGuiFriend::handleFriendListResponseData));
}

void CGuiFriend::handleFriendListResponseData(void* pData)
{
    // A failed fetch is silent: no prompt, and the screen keeps what it shows.
    if (CGUIFriendData::shared()->parseFriendRequestJsonData(pData) == 1) refreshAll();
}
