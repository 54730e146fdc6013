/*
 * Runs the message box: onInit takes a type and a text, and the type then decides what the buttons
 * do. Confirm calls a hook set from outside, hands on the parked reply or merely closes; Close
 * pops the box and, for a parked reply, also settles that reply. The hooks are shared by all boxes
 * and can be set before any box exists.
 */
#include "UIWindow/Common/GuiDialogConfirm.h"

#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIDeferredCall.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using KelvoUI::CUINode;
using KelvoUI::CUINode_NotePad;

namespace {
// A static inside a function is built on first use, so a setter called during static
// initialisation elsewhere still finds a constructed object.
std::function<void()>& syncRecordHook()
{
    static std::function<void()> s_fn;
    return s_fn;
}
std::function<void()>& logoutHook()
{
    static std::function<void()> s_fn;
    return s_fn;
}
}  // namespace

// A second call replaces the earlier hook. An empty function removes it, after which Confirm only
// logs and closes.
void CGuiDialogConfirm::setSyncRecordHook(std::function<void()> fn)
{
    syncRecordHook() = std::move(fn);
}

void CGuiDialogConfirm::setLogoutHook(std::function<void()> fn)
{
    logoutHook() = std::move(fn);
}

int CGuiDialogConfirm::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiDialogConfirm::onBtnClick_Button_Close));
    bindButton("Button_Confirm", callfunc_selector(CGuiDialogConfirm::onBtnClick_Button_Confirm));
    return 1;
}

void CGuiDialogConfirm::onInit(cc_params* pParams)
{
    if (!pParams || pParams->size() < 2) return;
    m_eDlgType = static_cast<E_DlgType>(pParams->get_param(1)->getInt());
    const char* szText = pParams->get_param(2)->getString();
    // The type is already stored when this test fails, so the buttons of a box refused for its
    // empty text still act by that type.
    if (m_eDlgType < DlgType_SyncRecord || m_eDlgType > DlgType_ConfirmOnly || !szText || !*szText) return;
    adjust_button_type(m_eDlgType);
    CUINode_NotePad* pWord = getUINodeAs<CUINode_NotePad>("NotePad_Word");
    if (pWord) {
        pWord->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
        pWord->clearAllNotes();
        pWord->addNewNote(szText);
    }
}

void CGuiDialogConfirm::adjust_button_type(E_DlgType eType)
{
    if (eType != DlgType_ConfirmOnly) return;
    CUINode* pFrame = getUINodeByName("Custom_Wnd_Frame");
    CUINode* pClose = getUINodeByName("Button_Close");
    CUINode* pConfirm = getUINodeByName("Button_Confirm");
    if (!pFrame || !pClose || !pConfirm) return;
    pClose->setEnable(false);
    pClose->setVisible(false);
    pConfirm->setEnable(true);
    pConfirm->setVisible(true);
    // Splits the spare width evenly, counting from the left edge of the button: a frame 400 wide
    // and a button 100 wide give 150.
    pConfirm->setPositionX((pFrame->getContentSize().width - pConfirm->getContentSize().width) * 0.5f);
}

void CGuiDialogConfirm::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01, false);
    // The pop is queued first: the owner told of the drop may open its own box behind it.
    popUIWnd(E_UIWND_DialogConfirm);
    if (m_eDlgType == DlgType_ParkedReply) closeParkedReply();
}

void CGuiDialogConfirm::closeParkedReply()
{
    // Outside a guide the reply is never delivered: it is dropped so that its owner can stop
    // waiting for it.
    if (CGuideHelper::shared()->isGuideRunning()) {
        CTarnelsDelegate::shared()->exeHttpEngineResponse();
    } else {
        CTarnelsDelegate::shared()->dropHttpEngineResponse();
    }
}

bool CGuiDialogConfirm::isOtherBoxShown()
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    if (!pManager->isUIWndOnStack(E_UIWND_DialogConfirm)) return false;
    CGuiDialogConfirm* pBox = dynamic_cast<CGuiDialogConfirm*>(pManager->FetchUIWnd(E_UIWND_DialogConfirm, false));
    // A window under this id that is not a CGuiDialogConfirm counts as another box, so the place
    // is reported as taken.
    return !pBox || pBox->getDlgType() != DlgType_ParkedReply;
}

void CGuiDialogConfirm::onBtnClick_Button_Confirm()
{
    playSoundEffect(SEI_BtnCommon01, false);
    switch (m_eDlgType) {
    case DlgType_SyncRecord:
        if (syncRecordHook()) {
            syncRecordHook()();
        } else {
            cocos2d::CCLog("CGuiDialogConfirm::onBtnClick_Button_Confirm: no battle-record synchroniser yet");
        }
        break;
    case DlgType_ParkedReply:
        // Closed first, so a box the reply's owner opens comes after this one's closing.
        popUIWnd(E_UIWND_DialogConfirm);
        CTarnelsDelegate::shared()->exeHttpEngineResponse();
        // Leaves without reaching the pop below, which would be a second one and could close a box
        // that the owner of the reply has just opened.
        return;
    case DlgType_ClearLocalData:
        if (logoutHook()) {
            std::function<void()> fn = logoutHook();
            CUIDeferredCall::runNextFrame(fn);
        } else {
            cocos2d::CCLog("CGuiDialogConfirm::onBtnClick_Button_Confirm: no logout yet");
        }
        // No pop here: the box stays up while the queued call waits for its frame, and it also
        // stays when no hook is set.
        return;
    // Types 2 and 5, and DlgType_None when onInit returned early, need nothing beyond the pop
    // below.
    default: break;
    }
    popUIWnd(E_UIWND_DialogConfirm);
}
