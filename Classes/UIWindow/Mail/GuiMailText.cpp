/*
 * Shows one mail from the shared pool, with a single button whose action depends on whether the
 * mail has attachments. Without attachments it posts event 1 to the mail list and closes; with
 * some it sends a claim, and a reply that parses as success posts event 2 and closes. Between
 * calls the window keeps the mail's id, not a pointer, and looks the mail up again when needed, so
 * one that has left the pool just ends the call.
 */
#include "UIWindow/Mail/GuiMailText.h"

#include "DataPool/MailData/MailData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Mail/GUIMailData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"

using namespace KelvoUI;

namespace {
const char* const szMailAttachItem_UII = "MailAttachItem.uii";
const std::size_t kMailNumBuffer = 64;
}  // namespace

int CGuiMailText::onRegister()
{
    bindButton("Button_Delete", callfunc_selector(CGuiMailText::onBtnClick_ButtonDelete));
    bindButton("Button_Back", callfunc_selector(CGuiMailText::onBtnClick_ButtonBack));
    findUINode("Text_attach");
    if (auto* pNote = findUINode<CUINode_NotePad>("NotePad_Content")) pNote->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    if (auto* pList = findUINode<CUINode_List>("List_Attach")) pList->m_bClipping = true;
    return 1;
}

void CGuiMailText::onInit(cc_params* pParams)
{
    // Without a usable parameter the previous id stays, so the window can be filled again for the
    // same mail.
    if (pParams && pParams->size() == 1 && pParams->get_param(1)->getString())
        m_strMailId = pParams->get_param(1)->getString();
    CUINode_List* pList = findUINode<CUINode_List>("List_Attach");
    // Cleared before the lookup, so no attachments of an earlier mail remain when this one is not
    // found.
    if (pList) pList->removeAllItems();
    const SC_TNUserEmail* pMail = CMailData::shared()->getSCTNUserEmail(m_strMailId.c_str());
    if (!pMail) return;
    setUIText("Text_Title", pMail->Title);
    if (auto* pNote = findUINode<CUINode_NotePad>("NotePad_Content")) {
        pNote->clearAllNotes();
        pNote->addNewNote(pMail->Message.c_str());
    }
    // The same test as in onBtnClick_ButtonDelete, so the label and picture agree with what the
    // button does.
    const bool bRewards = !pMail->vecTNEmailReward.empty();
    setUIVisible("Text_None", !bRewards);
    setUITexture("Textrue_GET", bRewards ? "Text_Get.png" : "Text_delete.png");
    setUIText("Button_Delete_Label", str(bRewards ? "MailTake" : "MailDelete"));
    // Checked this late so that title, text and button are still filled when the list widget is
    // missing.
    if (!pList) return;
    for (const SC_TNEmailReward& reward : pMail->vecTNEmailReward) {
        if (pList->addListItemWithUIFile(szMailAttachItem_UII) <= 0 || !pList->getListLayer()) {
            cocos2d::CCLog("CGuiMailText::onInit: %s does not load !!!", szMailAttachItem_UII);
            break;
        }
        CUIInterface* pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) break;
        SC_GoodsInfo goods;
        CGuiHelper::getSCGoodsInfo(reward.GoodsType, reward.GoodsID, &goods);
        setUITexture(pItem->getUINodeByName("Textrue_Icon"), goods.strIcon);
        setUIVisible(pItem->getUINodeByName("Textrue_Fragment"), goods.bPiece);
        setUITexture(pItem->getUINodeByName("Textrue_Frame"), goods.strFrame);
        setUIText(pItem->getUINodeByName("Text_Num"),
                  CTablePool::shared()->formatStrByKeyword("GoodsNum", {reward.Amount}, kMailNumBuffer));
    }
}

void CGuiMailText::onBtnClick_ButtonDelete()
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_TNUserEmail* pMail = CMailData::shared()->getSCTNUserEmail(m_strMailId.c_str());
    if (!pMail) return;
    if (pMail->vecTNEmailReward.empty()) {
        cc_params params;
        params.push_back(m_strMailId);
        // The list window does the deletion; this one hands over the id and closes without waiting
        // for the result.
        postEvent(E_UIWND_Mail, 1, &params);
        popUIWnd(getUIWndId());
        return;
    }
    sendRequest(CGUIMailData::shared()->getMailAttachPostData(m_strMailId),
                httpengine_selector(CGuiMailText::getAttachCallback));
}

void CGuiMailText::getAttachCallback(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    // An empty reply leaves the window open and the mail untouched, so the button can be pressed
    // again.
    if (!szReply || !szReply[0]) return;
    CGUIMailData* pData = CGUIMailData::shared();
    if (pData->parseServerReturnGetMailAttachData(pReply) != 1) {
        // The mail keeps its attachments when they were not kept: the player is told.
        if (!pData->getErrorMsg().empty()) showPrompt(pData->getErrorMsg());
        return;
    }
    // Event 6 makes the main scene rebuild the player's head and figures from the player record.
    postEvent(E_UIWND_MainScene_V2, 6);
    cc_params params;
    params.push_back(m_strMailId);
    // Event 2 removes the mail at once, without the server sync that event 1 starts.
    postEvent(E_UIWND_Mail, 2, &params);
    popUIWnd(getUIWndId());
}

void CGuiMailText::onBtnClick_ButtonBack()
{
    popUIWnd(getUIWndId());
}
