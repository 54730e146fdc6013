/*
 * Runs the dialog in which a player types a name and a password twice. update() polls the inputs
 * and puts a right or wrong mark beside each, while the register button checks the texts again and
 * sends them. Marks and button use the same character test, so they agree on what is valid. The
 * reply handler reports the outcome, and both it and a touch outside the frame end in closeUI(),
 * which plays a short animation before the window is popped.
 */
#include "UIWindow/Register/GuiPlayerRegister.h"

#include "Network/HttpEngine.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "touch/CCTouch.h"

using KelvoUI::CUINode_Text;
using KelvoUI::CUINode_Texture;

namespace ns_PlayerRegister {
const char* const szRight = "Texture_right.png";
const char* const szFalse = "Texture_false.png";
}  // namespace ns_PlayerRegister

namespace {
// Applied to all three inputs; the register button does not check the length again.
const int c_nInputLimit = 24;

// Only ASCII letters and digits: bytes of any other character, multi-byte ones included, fail.
bool isPlainAlnum(const std::string& strText)
{
    // An empty text passes, so callers test for that first. "ab1" passes, "ab_1" fails at the
    // underscore.
    for (unsigned char c : strText) {
        const bool bOk = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!bOk) return false;
    }
    return true;
}

std::string inputTextOf(CUINode_Text* pInput)
{
    const char* szText = pInput ? pInput->getText() : nullptr;
    // A missing node or a null text becomes "", since building a std::string from a null pointer
    // is undefined; callers then treat it as nothing typed.
    return szText ? szText : "";
}
}  // namespace

int CGuiPlayerRegister::onRegister()
{
    // The strings are lookup keys, so their spelling, "Textrue" included, has to match the layout.
    // A node that is not found stays null, and the later uses check for it.
    m_pRoot = getUINodeByName("Custom_Root");
    m_pRegister = getUINodeByName("Custom_Register");
    m_pName = getUINodeAs<CUINode_Text>("Text_Name");
    m_pNameMark = getUINodeAs<CUINode_Texture>("Textrue_Name");
    m_pPassword = getUINodeAs<CUINode_Text>("Text_Password");
    m_pPasswordMark = getUINodeAs<CUINode_Texture>("Textrue_Password");
    m_pPasswordConfirm = getUINodeAs<CUINode_Text>("Text_PasswordConfirm");
    m_pPasswordConfirmMark = getUINodeAs<CUINode_Texture>("Textrue_PasswordConfirm");
    bindButton("Button_Register", callfunc_selector(CGuiPlayerRegister::onBtn_Button_ConfirmRegister));
    return 1;
}

void CGuiPlayerRegister::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (m_pRoot) m_pRoot->setScale(1.0f);
    onInitUI();
}

void CGuiPlayerRegister::onInitUI()
{
    struct Input
    {
        CUINode_Text* pInput;
        CUINode_Texture* pMark;
        const char* szPlaceHolder;
        bool bMask;
    };
    // Each input is paired with its mark here and again in update(); the two have to stay in step.
    const Input inputs[] = {
        {m_pName, m_pNameMark, "inputUserName", false},
        {m_pPassword, m_pPasswordMark, "inputUserPassword", true},
        {m_pPasswordConfirm, m_pPasswordConfirmMark, "inputUserPasswordAgain", true},
    };
    for (const Input& input : inputs) {
        if (input.pInput) {
            input.pInput->setInputCountLimit(c_nInputLimit);
            input.pInput->setPlaceHolder(str(input.szPlaceHolder).c_str());
            if (input.bMask) input.pInput->setInputMask(true);
        }
        // Hiding a mark does not change its texture, so m_mapMarkFile is left as it is.
        if (input.pMark) input.pMark->setVisible(false);
    }
}

void CGuiPlayerRegister::update(float dt)
{
    CC_UNUSED_PARAM(dt);
    handleUIState(m_pName, m_pNameMark);
    handleUIState(m_pPassword, m_pPasswordMark);
    handleUIState(m_pPasswordConfirm, m_pPasswordConfirmMark);
}

void CGuiPlayerRegister::handleUIState(CUINode_Text* pInput, CUINode_Texture* pMark)
{
    if (!pInput || !pMark) return;
    const std::string strText = inputTextOf(pInput);
    if (strText.empty()) {
        pMark->setVisible(false);
        return;
    }
    pMark->setVisible(true);
    const char* szFile = isPlainAlnum(strText) ? ns_PlayerRegister::szRight : ns_PlayerRegister::szFalse;
    std::string& strShown = m_mapMarkFile[pMark];
    // The texture is set only when the file changes: typing "a" sets the right mark, "ab" leaves
    // it, "ab_" switches to the wrong one. A mark seen for the first time has "" in the map, which
    // differs from both files, so its texture is set.
    if (strShown != szFile) {
        pMark->setTexture(szFile);
        strShown = szFile;
    }
}

std::string CGuiPlayerRegister::getMarkFile(const CUINode_Texture* pMark) const
{
    // Looked up with find(), because operator[] would insert an entry and cannot be used in a
    // const method.
    auto it = m_mapMarkFile.find(pMark);
    return it == m_mapMarkFile.end() ? std::string() : it->second;
}

void CGuiPlayerRegister::promptKeyword(const char* szKeyword)
{
    showPrompt(str(szKeyword), m_pRoot);
}

void CGuiPlayerRegister::onBtn_Button_ConfirmRegister()
{
    playSoundEffect(SEI_BtnCommon01, false);
    const std::string strName = inputTextOf(m_pName);
    const std::string strPassword = inputTextOf(m_pPassword);
    const std::string strConfirm = inputTextOf(m_pPasswordConfirm);
    // The checks run in a fixed order and the first that fails ends the handler with its one
    // prompt, so nothing is sent until all have passed.
    if (strName.empty()) return promptKeyword("inputUserName");
    if (!isPlainAlnum(strName)) return promptKeyword("UserNameInvalid");
    if (strPassword.empty() || strConfirm.empty()) return promptKeyword("inputUserPassword");
    if (!isPlainAlnum(strPassword) || !isPlainAlnum(strConfirm)) return promptKeyword("PasswordInvalid");
    // Reached only with two filled, plain texts: "abc1" against "abc2" stops here.
    if (strPassword != strConfirm) return promptKeyword("PasswordDiff");
    const std::string strBody = CGuiPlayerAllData::shared()->getRegisterPostData(strName, strPassword);
    sendRequest(strBody, httpengine_selector(CGuiPlayerRegister::handleRegisterRequest));
}

void CGuiPlayerRegister::handleRegisterRequest(void* pReply)
{
    // The object that built the request body also reads the reply and holds the error text; 1
    // means the binding was accepted.
    if (CGuiPlayerAllData::shared()->parseRegisterPostData(pReply) == 1) {
        postEvent(E_UIWND_PlayerInfo, 3);
    } else {
        showPrompt(CGuiPlayerAllData::shared()->getErrMsg(), m_pRoot);
    }
    // Runs for both outcomes, so after a refusal the player has to open the dialog again to retry.
    closeUI();
}

void CGuiPlayerRegister::closeUI()
{
    // Without the frame there is no node to run the animation that would call closeNow(), so the
    // window closes at once.
    if (!m_pRegister) {
        closeNow();
        return;
    }
    using namespace cocos2d;
    // Four steps of 0.1 seconds, then closeNow(): the window is popped about 0.4 seconds after the
    // call. The list of actions has to end with NULL, which is how CCSequence::create finds its
    // end.
    m_pRegister->runAction(CCSequence::create(CCScaleTo::create(0.1f, 1.05f), CCDelayTime::create(0.1f),
                                              CCScaleTo::create(0.1f, 0.9f), CCDelayTime::create(0.1f),
                                              CCCallFunc::create(this, callfunc_selector(CGuiPlayerRegister::closeNow)),
                                              NULL));
}

void CGuiPlayerRegister::closeNow()
{
    popUIWnd(E_UIWND_PlayerRegister);
}

void CGuiPlayerRegister::onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!pTouch || !m_pRegister) return;
    // The point is relative to the frame's anchor, so comparing with half the size assumes an
    // anchor in the middle. For a frame 400 wide, x from -200 to 200 counts as inside and 201
    // closes the dialog.
    const cocos2d::CCPoint pt = m_pRegister->convertToNodeSpaceAR(pTouch->getLocation());
    const cocos2d::CCSize size = m_pRegister->getContentSize();
    if (pt.x < -size.width / 2 || pt.x > size.width / 2 || pt.y < -size.height / 2 || pt.y > size.height / 2) closeUI();
}
