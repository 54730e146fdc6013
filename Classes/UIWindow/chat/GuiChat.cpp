/*
 * Runs the chat window: it slides in and out, lists the stored messages by tab and sends what the
 * player types. The messages live in the shared CGuiChatData, and m_nChannel selects which of them
 * are listed; onInitUI rebuilds the view from both. Tapping an item remembers its message and
 * opens another window, and event 1 then makes that message's sender the private target. A
 * successful public send starts the cool-down and requests the messages, whose answer rebuilds the
 * list, while a private send is added to the store here. The per-frame update keeps the send
 * button in step with the cool-down and rebuilds the list periodically.
 */
#include "UIWindow/chat/GuiChat.h"

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "Table/WordFilterManager.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/cc_params.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"

using namespace cocos2d;
using namespace KelvoUI;

const float CGuiChat::kRefreshSeconds = 60.0f;

namespace {

const char* const szChatItem_UII = "chat_Item.uii";
const char* const szWorldItemBg = "chat_Item_Bg.png";
const float kSlideSeconds = 0.2f;
// Shares of the send button's width at which its label stands: halfway when idle, further left
// while the count-down is shown.
const float kLabelShareIdle = 0.5f;
const float kLabelShareCounting = 0.38f;
// Buffers of the formatted texts: a name line and the count-down.
const std::size_t kChatNameBuffer = 128;
const std::size_t kChatCountBuffer = 32;
const ccColor3B kPublicTextColour = {80, 61, 40};
const ccColor3B kPrivateTextColour = {255, 230, 193};

// The last item of the list after one was appended from the layout; null when it did not load.
CUIInterface* appendChatItem(CUINode_List* pList)
{
    // A result of zero or less counts as a failed load, and the list layer is needed below to find
    // the new item.
    if (!pList || pList->addListItemWithUIFile(szChatItem_UII) <= 0 || !pList->getListLayer()) {
        CCLog("CGuiChat: %s does not load !!!", szChatItem_UII);
        return nullptr;
    }
    return pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
}

// The id that marks a message as the player's own when compared with SenderID; the request bodies
// carry it too.
const std::string& ownServerID()
{
    return CUserInfo::shared()->m_strTNUserID;
}


// Masks every byte of a GBK character a word mask touched: a word found from a character's
// trail byte on would otherwise leave half a character that no longer converts back.
void maskWholeCharacters(const std::string& strGbk, std::string& strMasked)
{
    // With different lengths the byte positions no longer correspond, so the masked text is left
    // as the filter made it.
    if (strMasked.size() != strGbk.size()) return;
    for (std::size_t i = 0; i < strGbk.size();) {
        // A byte from 0x81 up leads a two-byte character; as the very last byte it has no partner
        // and counts as one.
        const std::size_t n = static_cast<unsigned char>(strGbk[i]) >= 0x81 && i + 1 < strGbk.size() ? 2 : 1;
        bool bTouched = false;
        // One changed byte is enough to mask the pair: C4 E3 41 filtered to C4 2A 41 becomes 2A 2A
        // 41.
        for (std::size_t k = i; k < i + n; ++k) bTouched = bTouched || strMasked[k] != strGbk[k];
        if (bTouched)
            for (std::size_t k = i; k < i + n; ++k) strMasked[k] = '*';
        i += n;
    }
}

}  // namespace

// Returns false with the text untouched when it must not be sent; returns true when it may be,
// with any found words masked in place. Callers therefore have to use the text as it stands after
// the call.
bool CGuiChat::filterText(std::string& strText)
{
    // The filter reads GBK, and the conversion stops at the first character without a GBK form:
    // such a text could not be filtered whole, so it is refused rather than cut or sent unseen.
    std::string strGbk;
    KelvoHelper::CKVMethod::utf8_to_mbcs(strText, strGbk);
    std::string strBack;
    KelvoHelper::CKVMethod::mbcs_to_utf8(strGbk, strBack);
    // Converting to GBK and back must give the same bytes; a shorter or different result means
    // that some character was lost on the way.
    if (strBack != strText) return false;
    std::string strFound;
    CWordFilterManager* pFilter = CWordFilterManager::shared();
    if (!pFilter->checkText(strGbk, strFound)) return true;
    std::string strMaskedGbk = pFilter->replaceText(strGbk, "*");
    maskWholeCharacters(strGbk, strMaskedGbk);
    std::string strMasked;
    KelvoHelper::CKVMethod::mbcs_to_utf8(strMaskedGbk, strMasked);
    // An empty conversion result would turn the message into an empty one, so a fixed mask
    // replaces the whole text.
    strText = strMasked.empty() ? "******" : strMasked;
    return true;
}

CGuiChat::~CGuiChat()
{
    // The slide and the closing sequence call back into this window.
    if (CCNode* pRoot = getUINodeByName("Custom_Root")) pRoot->stopAllActions();
}

int CGuiChat::onRegister()
{
    for (const char* szName : {"Custom_Root", "Textrue_Cur_Select", "Textrue_TextSend", "Text_TimeCount",
                               "Textrue_CategoryBG", "Textrue_All_World_Cost", "Text_Cost_Count", "Text_Select_Des"})
        findUINode(szName);
    findUINode<CUINode_Text>("Text_Input_Chat");
    if (CUINode_List* pList = findUINode<CUINode_List>("List_ChatMsg")) pList->m_bClipping = true;
    bindButton("Button_Close", callfunc_selector(CGuiChat::onBtnClick_Close));
    bindButton("Button_AllChat", callfunc_selector(CGuiChat::onClickBtn_Button_AllChat));
    bindButton("Button_WorldChat", callfunc_selector(CGuiChat::onClickBtn_Button_WorldChat));
    bindButton("Button_PrivatelyChat", callfunc_selector(CGuiChat::onClickBtn_Button_PrivatelyChat));
    bindButton("Button_Send_Msg", callfunc_selector(CGuiChat::onClickBtn_Button_Send_Msg));
    bindButton("Button_Select_Chat", callfunc_selector(CGuiChat::onClickBtn_Button_Select_Chat));
    return 1;
}

void CGuiChat::onInit(cc_params*)
{
    CGuiChatData* pData = CGuiChatData::shared();
    pData->m_bNewMsg = false;
    pData->m_nNewMsgCount = 0;
    // doState moves the state on to Open once it has the root node, so a later call finds Open or
    // Closing here and slides the window in again.
    if (m_eState != E_UI_Chat_State_Opening) {
        m_eState = E_UI_Chat_State_Opening;
        doState();
    }
    onInitUI();
}

// ---- sliding

void CGuiChat::doState()
{
    CUINode* pRoot = getUINodeByName("Custom_Root");
    if (!pRoot) return;
    if (m_eState == E_UI_Chat_State_Opening) {
        // The root starts one full width to the left and moves to the origin: a 640 wide root goes
        // from x -640 to 0 in 0.2 seconds.
        pRoot->setPositionX(-pRoot->getContentSize().width);
        if (m_eState == E_UI_Chat_State_Open) return;
        m_eState = E_UI_Chat_State_Open;
        pRoot->runAction(CCMoveTo::create(kSlideSeconds, CCPointZero));
    } else if (m_eState == E_UI_Chat_State_Open) {
        pRoot->runAction(CCMoveTo::create(kSlideSeconds, CCPointZero));
    }
}

void CGuiChat::onBtnClick_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    // A second tap during the slide is ignored; otherwise it would restart the sequence and put
    // off the closing.
    if (m_eState == E_UI_Chat_State_Closing) return;
    m_eState = E_UI_Chat_State_Closing;
    CGuiChatData* pData = CGuiChatData::shared();
    // Cleared again as on opening, so that messages that came in while the window was open do not
    // count as new afterwards.
    pData->m_bNewMsg = false;
    pData->m_nNewMsgCount = 0;
    CUINode* pRoot = getUINodeByName("Custom_Root");
    // Without a root there is nothing to slide and no action to call back, so the window closes
    // directly.
    if (!pRoot) {
        onCloseEnd();
        return;
    }
    // An opening slide may still be running, and its move to the origin would compete with the
    // move out.
    pRoot->stopAllActions();
    // The closing call comes after 0.4 seconds: 0.2 for the move and 0.2 of delay. NULL ends the
    // variable argument list.
    pRoot->runAction(CCSequence::create(CCMoveTo::create(kSlideSeconds, ccp(-pRoot->getContentSize().width, 0)),
                                        CCDelayTime::create(kSlideSeconds),
                                        CCCallFunc::create(this, callfunc_selector(CGuiChat::onCloseEnd)), NULL));
}

void CGuiChat::onCloseEnd()
{
    popUIWnd(getUIWndId());
}

// ---- rebuilding

void CGuiChat::onInitUI()
{
    // The button starts disabled with the count shown; outside a cool-down the next update enables
    // it and hides the count.
    setSendState(false, kLabelShareCounting, true);
    if (CUINode_List* pList = findUINode<CUINode_List>("List_ChatMsg")) pList->removeAllItems();
    // Sorting has to come before the list is built, because each item carries its message's
    // position in the store. It can also move the message chosen earlier, which is why
    // selectedMessage compares contents.
    CGuiChatData::shared()->sortVectorBySendTime();
    resetInput();
    if (m_nChannel == E_Channel_World)
        showWorldTab();
    else if (m_nChannel == E_Channel_Private)
        showPrivateTab();
    else
        showAllTab();
}

void CGuiChat::resetInput()
{
    CUINode_Text* pInput = findUINode<CUINode_Text>("Text_Input_Chat");
    if (!pInput) return;
    pInput->setText("");
    pInput->setPlaceHolder(str("ClickInputChatDes").c_str());
    pInput->setBlinkLabelColor(ccBLACK);
    pInput->setInputCountLimit(kInputLimit);
}

// Sets the three parts of the send button together: whether it can be tapped, where its label
// stands and whether the count shows. With a button 200 wide, the idle share puts the label at x
// 100 and the counting share at 76.
void CGuiChat::setSendState(bool bEnabled, float fLabelShare, bool bCountShown)
{
    CUINode* pButton = getUINodeByName("Button_Send_Msg");
    if (pButton) {
        pButton->setEnable(bEnabled);
        if (CCNode* pLabel = getUINodeByName("Textrue_TextSend"))
            pLabel->setPositionX(pButton->getContentSize().width * fLabelShare);
    }
    setUIVisible(getUINodeByName("Text_TimeCount"), bCountShown);
}

void CGuiChat::selectTab(const char* szSelected)
{
    // The selected tab's button is disabled, so the open tab cannot be tapped again, and the other
    // two are enabled. Comparing through std::string matches the text rather than the pointers.
    for (const char* szTab : {"Button_AllChat", "Button_WorldChat", "Button_PrivatelyChat"})
        if (CUINode* pTab = getUINodeByName(szTab)) pTab->setEnable(std::string(szTab) != szSelected);
    CUINode* pMarker = getUINodeByName("Textrue_Cur_Select");
    CUINode* pSelected = getUINodeByName(szSelected);
    if (pMarker && pSelected) pMarker->setPosition(pSelected->getPosition());
    // Sending costs nothing: the cost stays hidden on every tab.
    setUIVisible(getUINodeByName("Textrue_All_World_Cost"), false);
    setUIVisible(getUINodeByName("Text_Cost_Count"), false);
}

void CGuiChat::showAllTab()
{
    selectTab("Button_AllChat");
    setUIVisible(getUINodeByName("Textrue_CategoryBG"), false);
    setUIVisible(getUINodeByName("Button_Select_Chat"), false);
    showList(E_Channel_All);
}

void CGuiChat::showWorldTab()
{
    selectTab("Button_WorldChat");
    setUIVisible(getUINodeByName("Textrue_CategoryBG"), false);
    setUIVisible(getUINodeByName("Button_Select_Chat"), false);
    showList(E_Channel_World);
}

void CGuiChat::showPrivateTab()
{
    selectTab("Button_PrivatelyChat");
    setUIVisible(getUINodeByName("Textrue_CategoryBG"), true);
    if (CUINode* pSelect = getUINodeByName("Button_Select_Chat")) {
        pSelect->setVisible(true);
        pSelect->setEnable(true);
    }
    // Once a target is chosen, this text holds the name onEvent put there, so it is only replaced
    // while there is none.
    if (m_bNoTarget) setUIText(getUINodeByName("Text_Select_Des"), str("Select_PrivatelyChat_Target"));
    showList(E_Channel_Private);
}

// Rebuilds the list from the store in store order, for one channel. The all channel filters
// nothing; the world and private channels each keep a single source.
void CGuiChat::showList(int nChannel)
{
    CUINode_List* pList = findUINode<CUINode_List>("List_ChatMsg");
    if (!pList) return;
    pList->removeAllItems();
    const std::vector<SC_ChatMsg>& store = CGuiChatData::shared()->m_vecChatMsg;
    int nShown = 0;
    for (std::size_t i = 0; i < store.size(); ++i) {
        const SC_ChatMsg& msg = store[i];
        if ((nChannel == E_Channel_World && msg.Source != E_ChatSource_World) ||
            (nChannel == E_Channel_Private && msg.Source != E_ChatSource_User))
            continue;
        CUIInterface* pItem = appendChatItem(pList);
        // The same layout serves every item, so after one failed load the rest are not tried.
        if (!pItem) break;
        ++nShown;
        if (msg.Source == E_ChatSource_World)
            setUITexture(pItem->getUINodeByName("Textrue_Item_BG"), szWorldItemBg);
        else if (msg.Source == E_ChatSource_User)
            setUITexture(pItem->getUINodeByName("Textrue_Item_BG"), "");
        // The button's value is the position in the store plus 100, not the row: if the world tab
        // skips positions 0 to 2, its first row carries 103. onClickBtn_Button_Item subtracts the
        // 100 again.
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Item")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiChat::onClickBtn_Button_Item),
                              static_cast<int>(i) + 100);
        ns_FriendPhoto::show(pItem->getUINodeByName("Textrue_Photo"), msg.SenderPhoto);
        setUIText(pItem->getUINodeByName("Text_Lv"), "Lv." + std::to_string(msg.SenderLevel));
        std::string strName = msg.SenderName;
        // A private message names the other side: the receiver when the player sent it, the sender
        // when it came in. The two keywords supply the matching wording.
        if (msg.Source == E_ChatSource_User) {
            CTablePool* pTables = CTablePool::shared();
            strName = msg.SenderID == ownServerID()
                          ? pTables->formatStrByKeyword("I_To_Other", {msg.ReceiverName.c_str()}, kChatNameBuffer)
                          : pTables->formatStrByKeyword("Other_To_Me", {msg.SenderName.c_str()}, kChatNameBuffer);
        }
        ns_PlayerName::show(pItem->getUINodeByName("Text_Name"), strName);
        setUIText(pItem->getUINodeByName("Text_Time"), msg.SendTime);
        if (auto* pNotes = dynamic_cast<CUINode_NotePad*>(pItem->getUINodeByName("NotePad_Msg"))) {
            pNotes->clearAllNotes();
            pNotes->setDefaultTextColor(nChannel == E_Channel_Private ? kPrivateTextColour : kPublicTextColour);
            // Other players wrote it: shown as typed, never read as markup.
            pNotes->addNewPlainNote(msg.Message.c_str());
        }
    }
    // Counts the items really added, so the empty notice also appears when the very first item
    // fails to load.
    setUIVisible("Text_Word_Empty", nShown == 0);
}

// ---- tabs and messages

void CGuiChat::onClickBtn_Button_AllChat()
{
    playSoundEffect(SEI_BtnCommon01);
    m_nChannel = E_Channel_All;
    showAllTab();
}

void CGuiChat::onClickBtn_Button_WorldChat()
{
    playSoundEffect(SEI_BtnCommon01);
    m_nChannel = E_Channel_World;
    showWorldTab();
}

void CGuiChat::onClickBtn_Button_PrivatelyChat()
{
    playSoundEffect(SEI_BtnCommon01);
    m_nChannel = E_Channel_Private;
    // Tapping the tab drops the earlier choice: the old target id stays in its field, but this
    // flag blocks sending until event 1 sets a new target.
    m_bNoTarget = true;
    showPrivateTab();
}

void CGuiChat::onClickBtn_Button_Select_Chat() {}

// Finds the chosen message again, or gives null when its position is out of range or now holds
// another message. The pointer leads into the store's vector, so it must not be kept across a
// change to the store.
const SC_ChatMsg* CGuiChat::selectedMessage() const
{
    const std::vector<SC_ChatMsg>& store = CGuiChatData::shared()->m_vecChatMsg;
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(store.size())) return nullptr;
    const SC_ChatMsg& msg = store[m_nSelected];
    return msg.isSameMessage(m_selectedMsg) ? &msg : nullptr;
}

void CGuiChat::onClickBtn_Button_Item(int nValue)
{
    playSoundEffect(SEI_BtnCommon01);
    const std::vector<SC_ChatMsg>& store = CGuiChatData::shared()->m_vecChatMsg;
    const int nPosition = nValue - 100;
    // The store may have shrunk since the item was built, so the position is checked before it is
    // used.
    if (nPosition < 0 || nPosition >= static_cast<int>(store.size())) {
        CCLog("CGuiChat::onClickBtn_Button_Item: no message %d in the store", nPosition);
        return;
    }
    // The position and a copy are kept together: the position finds the message quickly, and the
    // copy proves later that it is still the same one.
    m_nSelected = nPosition;
    m_selectedMsg = store[nPosition];
    // The player's own messages, which the list also shows, lead to a prompt and leave the current
    // target unchanged.
    if (m_selectedMsg.SenderID == ownServerID()) {
        prompt("self_To_Self_Forbid");
        return;
    }
    m_strTargetID = m_selectedMsg.SenderID;
    m_strTargetName = m_selectedMsg.SenderName;
    cc_params params;
    // The opened window gets the store position, not the message, as its first argument.
    params.push_back(m_nSelected);
    // A null friend record means the sender is not a friend; this decides which of the two windows
    // opens.
    const bool bFriend = CUserData::shared()->getSCTNFriends(m_strTargetID.c_str()) != nullptr;
    pushUIWnd(bFriend ? E_UIWND_chat_Privately_Friend : E_UIWND_chat_Privately_Unfriend, &params);
}

void CGuiChat::onEvent(int nEvent, cc_params*)
{
    if (nEvent != 1) return;
    const SC_ChatMsg* pMsg = selectedMessage();
    if (!pMsg) {
        // The store changed after the card opened: its message is no longer where it was.
        CCLog("CGuiChat::onEvent: the chosen message is gone");
        return;
    }
    // Has to be cleared before showPrivateTab runs, which would otherwise overwrite the target's
    // name with the request to choose one.
    m_bNoTarget = false;
    m_strTargetID = pMsg->SenderID;
    m_strTargetName = pMsg->SenderName;
    setUIVisible(getUINodeByName("Text_TimeCount"), false);
    if (CUINode* pButton = getUINodeByName("Button_Send_Msg")) pButton->setEnable(true);
    m_nChannel = E_Channel_Private;
    ns_PlayerName::show(getUINodeByName("Text_Select_Des"), m_strTargetName);
    showPrivateTab();
}

// ---- sending

void CGuiChat::prompt(const char* szKeyword)
{
    showPrompt(str(szKeyword), getUINodeByName("Custom_Root"));
}

void CGuiChat::onClickBtn_Button_Send_Msg()
{
    playSoundEffect(SEI_BtnCommon01);
    CUINode_Text* pInput = findUINode<CUINode_Text>("Text_Input_Chat");
    const char* szTyped = pInput ? pInput->getText() : nullptr;
    std::string strText = szTyped ? szTyped : "";
    if (strText.empty()) {
        prompt("pleaseInuptChatMsgToSend");
        return;
    }
    // The filter may have masked words in strText, so everything below sends and stores the
    // filtered text.
    if (!filterText(strText)) {
        CCLog("CGuiChat::onClickBtn_Button_Send_Msg: the message has characters without a GBK form");
        prompt("chatMsgUnsupportedChars");
        return;
    }

    CGuiChatData* pData = CGuiChatData::shared();
    if (m_nChannel == E_Channel_Private) {
        if (m_bNoTarget) {
            prompt("PleaseSelectChatObject");
            return;
        }
        const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
        // The message is prepared before the request because the answer handler adds it to the
        // store itself. Clearing it first keeps fields of an earlier message out; without user
        // info, the sender's name, level and photo stay cleared.
        m_pendingMsg.clear();
        m_pendingMsg.Source = E_ChatSource_User;
        m_pendingMsg.ReceiverID = m_strTargetID;
        m_pendingMsg.ReceiverName = m_strTargetName;
        m_pendingMsg.SenderID = ownServerID();
        if (pPlayer) {
            m_pendingMsg.SenderName = pPlayer->m_strUserName;
            m_pendingMsg.SenderLevel = pPlayer->m_nLevel;
            m_pendingMsg.SenderUserID = std::to_string(pPlayer->m_nUserID);
            m_pendingMsg.SenderPhoto = pPlayer->m_strUserPhoto;
        }
        m_pendingMsg.Message = strText;
        sendRequest(pData->getChatSendMsgPostData(ownServerID().c_str(), m_strTargetID.c_str(), strText.c_str(),
                                                  m_strTargetName.c_str()),
                    httpengine_selector(CGuiChat::handleSendChatMsgResponseData));
        return;
    }
    // Only public sends wait for the cool-down; the private branch has returned by now.
    if (pData->m_bCoolDown) return;
    setSendState(false, kLabelShareCounting, true);
    // The all and world tabs both send this way, with "1" in the two places where a private send
    // puts the target's id and name.
    sendRequest(pData->getChatSendMsgPostData(ownServerID().c_str(), "1", strText.c_str(), "1"),
                httpengine_selector(CGuiChat::handleSendChatMsgResponseData));
}

void CGuiChat::handleSendChatMsgResponseData(void* pData)
{
    CGuiChatData* pChat = CGuiChatData::shared();
    // Any result other than 1 is a failure. Returning before resetInput keeps the typed text, so
    // the player can send it again.
    if (pChat->parseChatSendMsg_ReturnData(pData) != 1) {
        showPrompt(pChat->m_strErrorText, getUINodeByName("Custom_Root"));
        return;
    }
    resetInput();
    if (m_nChannel == E_Channel_Private) {
        // The elapsed time stays: a later public send starts its cool-down from it.
        pChat->m_bCoolDown = false;
        // The time comes from the parsed answer, so it can only be filled in now, and it must be
        // set before the message is stored.
        m_pendingMsg.SendTime = pChat->m_strSendTimeOfDay;
        // Stored before onInitUI runs, so that the rebuilt list already contains the message.
        pChat->pushBack(m_pendingMsg);
        m_pendingMsg.clear();
        setSendState(true, kLabelShareIdle, false);
        onInitUI();
        return;
    }
    // The cool-down starts only after a successful public send; a failed one has returned above
    // and may be repeated at once.
    pChat->m_bCoolDown = true;
    const std::string strBody = pChat->getChatMessagePostData(ownServerID().c_str());
    // An empty body means there is no request to make; the list then keeps its present items.
    if (!strBody.empty()) sendRequest(strBody, httpengine_selector(CGuiChat::handleGetChatMsgResponseData));
}

void CGuiChat::handleGetChatMsgResponseData(void* pData)
{
    // The list is rebuilt only when the answer was parsed; on failure the old items stay and the
    // error text is shown.
    CGuiChatData* pChat = CGuiChatData::shared();
    if (pChat->parseChatMessage_ReturnData(pData) == 1)
        onInitUI();
    else
        showPrompt(pChat->m_strErrorText, getUINodeByName("Custom_Root"));
}

// ---- per frame

void CGuiChat::update(float dt)
{
    CGuiChatData* pChat = CGuiChatData::shared();
    if (pChat->m_bCoolDown) {
        // On the private tab this also returns before the refresh timer, which therefore does not
        // advance during a cool-down there.
        if (m_nChannel == E_Channel_Private) return;
        setSendState(false, kLabelShareCounting, true);
        const int nSeconds = pChat->get_Accumulate_Time();
        // The text is formatted only when the number of seconds changes, not on every frame.
        if (nSeconds != m_nSecondsShown) {
            m_nSecondsShown = nSeconds;
            setUIText(getUINodeByName("Text_TimeCount"),
                      CTablePool::shared()->formatStrByKeyword("Time_Accumulate", {nSeconds}, kChatCountBuffer));
        }
    } else {
        setSendState(true, kLabelShareIdle, false);
    }
    m_fRefreshTime += dt;
    // The time must exceed the limit: in steps of 0.5 seconds, 60.0 does not trigger a rebuild and
    // 60.5 does. The timer then restarts from zero and drops the surplus.
    if (m_fRefreshTime > kRefreshSeconds) {
        m_fRefreshTime = 0.0f;
        onInitUI();
    }
}
