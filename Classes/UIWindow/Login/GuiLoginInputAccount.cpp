/*
 * Drives a login form whose text boxes are looked up in onRegister, prepared in onInit and read
 * when Confirm is pressed. Confirm writes the account name and an MD5 digest into the account
 * record shared through CGuiLoginData; Guest goes on without writing to it. Both end in postLogin,
 * which chooses the own-account method, signals the login window and closes this one. A layout
 * node that is not found leaves a null pointer, so the handlers test before each use.
 */
#include "UIWindow/Login/GuiLoginInputAccount.h"

#include <string>
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameState_Login.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UINode_Text.h"

using KelvoUI::CUINode_Text;

int CGuiLoginInputAccount::onRegister()
{
    m_pAccount = getUINodeAs<CUINode_Text>("Text_Account");
    m_pPassword = getUINodeAs<CUINode_Text>("Text_Password");
    m_pDialogPanel = getUINodeByName("Textrue_DialogPanel");
    if (m_pAccount) m_pAccount->setReadOnly(false);
    if (m_pPassword) m_pPassword->setReadOnly(false);
    bindButton("Button_AccList", callfunc_selector(CGuiLoginInputAccount::onClickBtn_AccList));
    bindButton("Button_Confirm", callfunc_selector(CGuiLoginInputAccount::onClickBtn_Confirm));
    bindButton("Button_Guest", callfunc_selector(CGuiLoginInputAccount::onClickBtn_Guest));
    bindButton("Button_ClearData", callfunc_selector(CGuiLoginInputAccount::onClickBtn_ClearData));
    return 1;
}

void CGuiLoginInputAccount::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // The hints say which box takes what; the password is never shown as typed.
    if (m_pAccount) m_pAccount->setPlaceHolder(str("inputUserName").c_str());
    if (m_pPassword) {
        m_pPassword->setPlaceHolder(str("inputUserPassword").c_str());
        m_pPassword->setInputMask(true);
    }
    // Without the panel there is nothing to tie the boxes to, but their hints and the password
    // mask are already set by then.
    if (!m_pDialogPanel) return;
    const cocos2d::CCPoint ptHome = m_pDialogPanel->getPosition();
    if (m_pAccount) m_pAccount->setObjectAndPos(m_pDialogPanel, ptHome, 0, 150);
    if (m_pPassword) m_pPassword->setObjectAndPos(m_pDialogPanel, ptHome, 0, 150);
}

void CGuiLoginInputAccount::onClickBtn_AccList()
{
    cocos2d::CCLog("Clicked CGuiLoginInputAccount::onClickBtn_AccList().");
}

void CGuiLoginInputAccount::onClickBtn_Confirm()
{
    playSoundEffect(SEI_BtnCommon01, false);
    // The text is tested for null before the string is built, because a std::string made from a
    // null pointer is undefined. A missing box therefore counts as empty input and ends in the
    // message below.
    const std::string strAccount = (m_pAccount && m_pAccount->getText()) ? m_pAccount->getText() : "";
    const std::string strPassword = (m_pPassword && m_pPassword->getText()) ? m_pPassword->getText() : "";
    if (strAccount.empty() || strPassword.empty()) {
        cocos2d::CCLog("ERROR : Account or password is empty !!!");
        showMessageBox(CGuiDialogConfirm::DlgType_ConfirmOnly, "AccOrPwdIsEmpty");
        return;
    }
    // Only the digest is kept and sent; the typed password goes no further than this call.
    const std::string strDigest = KelvoHelper::CKVMethod::getBufferMD5(
        reinterpret_cast<const unsigned char*>(strPassword.data()), strPassword.size());
    if (strDigest.empty()) {
        // Without a digest the login would quietly fall back to the device's own account.
        cocos2d::CCLog("ERROR : CGuiLoginInputAccount::onClickBtn_Confirm() no password digest !!!");
        return;
    }
    // This is a reference to the shared record, so the writes outlive this window. It is touched
    // only after both checks have passed: a rejected input leaves the former account as it was.
    // Clearing has to come before the two assignments.
    SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
    account.clear();
    account.m_strAccountName = strAccount;
    account.m_strPwdMD5 = strDigest;
    postLogin();
}

void CGuiLoginInputAccount::onClickBtn_Guest()
{
    playSoundEffect(SEI_BtnCommon01, false);
    postLogin();
}

void CGuiLoginInputAccount::onClickBtn_ClearData()
{
    playSoundEffect(SEI_BtnCommon01, false);
    ns_GameState_Login::ClearAllLocalData();
}

// The method is set before the event goes out, so whoever handles the event finds it in place. The
// pop stays last, after the window's other work is done.
void CGuiLoginInputAccount::postLogin()
{
    CUserInfo::shared()->m_eLoginMethod = eLoginMethod_Own;
    postEvent(E_UIWND_Login, 0);
    popUIWnd(E_UIWND_LoginInputAccount);
}
