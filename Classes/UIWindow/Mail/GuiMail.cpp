/*
 * Fills the mail list window with a row for each mail in the shared pool, and turns row taps and
 * the events of the mail text window into changes of that pool. Each onInit rebuilds the rows and
 * m_vecMailIds together, so a row's button carries just an index, which onItemSelect turns back
 * into a mail id. Deletions and read marks go to the pool first and the list is redrawn from it
 * afterwards, which is why the handlers call onInit themselves.
 */
#include "UIWindow/Mail/GuiMail.h"

#include "DataPool/MailData/MailData.h"
#include "Network/HttpEngine.h"
#include "Payment/PaymentMgr.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Mail/GUIMailData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const szMailItem_UII = "MailItem.uii";
}

int CGuiMail::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiMail::onBtnClick_ButtonClose));
    findUINode("Text_Title");
    if (auto* pList = findUINode<CUINode_List>("List_Email")) pList->m_bClipping = true;
    return 1;
}

void CGuiMail::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // The ids go even when the list widget is missing, so no index from an earlier fill can still
    // resolve to a mail.
    m_vecMailIds.clear();
    CUINode_List* pList = findUINode<CUINode_List>("List_Email");
    if (!pList) return;
    pList->removeAllItems();
    const std::string strSender = str("MailSender");
    for (const auto& upMail : CMailData::shared()->m_vecTNUserEmail) {
        const SC_TNUserEmail* pMail = upMail.get();
        if (!pMail) break;
        if (pList->addListItemWithUIFile(szMailItem_UII) <= 0 || !pList->getListLayer()) {
            cocos2d::CCLog("CGuiMail::onInit: %s does not load !!!", szMailItem_UII);
            break;
        }
        // The row just added is the last one: with 3 items in the list its index is 2.
        CUIInterface* pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) break;
        // Taken before the push, so the first mail gets 0 and the index is the position of its own
        // id.
        const int nIndex = static_cast<int>(m_vecMailIds.size());
        m_vecMailIds.push_back(pMail->TNUserEmailID);
        setUIText(pItem->getUINodeByName("Title"), pMail->Title);
        setUIText(pItem->getUINodeByName("Time"), pMail->Date);
        setUIText(pItem->getUINodeByName("Text_Sender"), strSender);
        ns_PlayerName::show(pItem->getUINodeByName("Text_SenderName"), pMail->SenderName);
        if (pMail->ReadFlag == 0) setUITexture(pItem->getUINodeByName("Textrue_MailIcon"), "Mail.png");
        if (pMail->ReadFlag == 1) setUITexture(pItem->getUINodeByName("Textrue_MailIcon"), "Mail_open.png");
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiMail::onItemSelect), nIndex);
    }
    setUIVisible("Text_Word_Empty", m_vecMailIds.empty());
}

void CGuiMail::onEvent(int nEvent, cc_params* pParams)
{
    if (nEvent != 1 && nEvent != 2) return;
    std::string strMailId;
    if (pParams && pParams->size() == 1 && pParams->get_param(1)->getString())
        strMailId = pParams->get_param(1)->getString();
    else
        UIWND_DIAGNOSTIC("onEvent");
    if (strMailId.empty()) return;
    CMailData* pPool = CMailData::shared();
    if (nEvent == 1) {
        // Not flagged on the device: the mail stays, the server is not asked, the player is told.
        if (pPool->deleteSCTNUserEmail_AddFlag(strMailId.c_str()) != 1) {
            // A mail still in the pool means the flag was not kept; one that is already gone needs
            // no prompt.
            if (pPool->getSCTNUserEmail(strMailId.c_str())) showPrompt(ns_ReplyFailure::text());
            return;
        }
        onInit(nullptr);
        pPool->syncDeletedSCTNUserEmails();
    } else if (pPool->deleteSCTNUserEmail_Immediately(strMailId.c_str()) == 1) {
        onInit(nullptr);
    }
}

void CGuiMail::onItemSelect(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecMailIds.size())) return;
    // A copy: rebuilding the list below replaces the ids.
    const std::string strMailId = m_vecMailIds[nIndex];
    onBtnClick_ButtonItemSelect(strMailId);
}

void CGuiMail::onBtnClick_ButtonItemSelect(const std::string& strMailId)
{
    CMailData* pPool = CMailData::shared();
    const SC_TNUserEmail* pMail = pPool->getSCTNUserEmail(strMailId.c_str());
    if (!pMail) return;
    // Tested before the mail is marked read below, since the mark would hide that this is the
    // first opening. If the mark fails, the mail stays unread and the next opening asks for the
    // deposit again.
    if (pMail->ReadFlag == 0 && pMail->EmailType == 3)
        sendRequest(CGUIMailData::shared()->getDepositDataPostData(), httpengine_selector(CGuiMail::getDepositPostCallback));
    // The mail is shown all the same; it stays unread when that could not be kept.
    if (pPool->setSCTNUserEmailReaded(strMailId.c_str()) != 1) showPrompt(ns_ReplyFailure::text());
    // Sorted before onInit, because the rows take their order from the pool.
    pPool->sortVecSCTNUserEmail();
    onInit(nullptr);
    cc_params params;
    params.push_back(strMailId);
    pushUIWnd(E_UIWND_MailText, &params);
}

void CGuiMail::getDepositPostCallback(void* pReply)
{
    CPaymentMgr::shared()->responseForMailDepositNotice(static_cast<const char*>(pReply));
}

void CGuiMail::onBtnClick_ButtonClose()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
