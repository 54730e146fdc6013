/*
 * Lets the player type or draw a name and pay to take it. Confirm checks the text and the purse,
 * then opens a two-button prompt, whose callback sends the paid request. The request builder
 * remembers the name sent in the shared CGuiPlayerAllData, and the reply parser adds the
 * currencies. updateUIInfo then saves name and currencies together, and only after that refreshes
 * the other pages and closes the window.
 */
#include "UIWindow/PlayerInfo/GuiPlayerName.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/WordFilterManager.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UINode_Text.h"

using KelvoUI::CUINode_Text;

namespace {
// The type under which both the price and the prompt's text are looked up in the price
// definitions.
const int c_nRenamePriceType = 6;
const float c_fTypingShiftY = 150.0f;

// The GBK form of the name for the word filter; false when some character has none, since the
// conversion stops there and the rest would pass the filter unseen.
bool toGbk(const std::string& strUtf8, std::string& strGbk)
{
    // Converted there and back, then compared: a name whose third character has no GBK form comes
    // back as its first two characters, differs from the original and is refused.
    KelvoHelper::CKVMethod::utf8_to_mbcs(strUtf8, strGbk);
    std::string strBack;
    KelvoHelper::CKVMethod::mbcs_to_utf8(strGbk, strBack);
    return strBack == strUtf8;
}
}  // namespace

int CGuiPlayerName::onRegister()
{
    m_pRoot = findUINode("UICustom_Root");
    m_pName = findUINode<CUINode_Text>("Text_PlayerName");
    m_pBackground = getUINodeByName("Custom_BG");
    if (m_pName) m_pName->setInputCountLimit(c_nMaxNameChars, true);
    ns_PlayerName::fit(m_pName);
    bindButton("Button_RandomName", callfunc_selector(CGuiPlayerName::onBtn_Button_RandomName));
    bindButton("Button_Cancel", callfunc_selector(CGuiPlayerName::onBtn_Button_Cancel));
    bindPaidButton("Button_Confirm", callfunc_selector(CGuiPlayerName::onBtn_Button_Confirm));
    return 1;
}

void CGuiPlayerName::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (m_pRoot) m_pRoot->setScale(1.0f);
    onInitUI();
    if (m_pRoot && m_pName) m_pName->setObjectAndPos(m_pRoot, m_pRoot->getPosition(), 0, c_fTypingShiftY);
}

void CGuiPlayerName::onInitUI()
{
    // This is the name the parser kept from the last random-name reply, or the last one sent; when
    // there is none, the field keeps its text.
    const std::string& strName = CGuiPlayerAllData::shared()->getName();
    if (!strName.empty() && m_pName) m_pName->setText(strName.c_str());
}

std::string CGuiPlayerName::inputText()
{
    // A missing field or a null text both become an empty string, so callers only have to test for
    // empty.
    const char* szText = m_pName ? m_pName->getText() : nullptr;
    return szText ? szText : "";
}

void CGuiPlayerName::promptKeyword(const char* szKeyword)
{
    showPrompt(str(szKeyword), m_pRoot);
}

void CGuiPlayerName::promptError()
{
    // A refusal without words of its own still tells the player it failed.
    showPrompt(ns_ReplyFailure::text(CGuiPlayerAllData::shared()->getErrMsg()), m_pRoot);
}

void CGuiPlayerName::onBtn_Button_RandomName()
{
    playSoundEffect(SEI_BtnCommon02);
    sendRequest(CGuiPlayerAllData::shared()->getRandomUserNameInfoPostData(),
                httpengine_selector(CGuiPlayerName::handleGetRandomUserNameRequest));
}

void CGuiPlayerName::handleGetRandomUserNameRequest(void* pReply)
{
    CGuiPlayerAllData* pData = CGuiPlayerAllData::shared();
    if (pData->parseHandleRandomUserNameJsonData(pReply) != 1) {
        promptError();
        return;
    }
    if (!pData->getName().empty() && m_pName) m_pName->setText(pData->getName().c_str());
}

void CGuiPlayerName::onBtn_Button_Cancel()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiPlayerName::onBtn_Button_Confirm()
{
    playSoundEffect(SEI_BtnCommon01);
    const std::string strName = inputText();
    // Counted in bytes, not characters: ten characters of three bytes make 30 and pass, eleven
    // make 33 and are refused. The request builder leaves a newly typed name over this limit out
    // of the body, so it must not get that far.
    if (strName.size() > CGuiPlayerAllData::c_nMaxNameBytes) return promptKeyword("strNameSizeBig");
    if (strName.empty()) return promptKeyword("PlayerNameEmptyError");
    std::string strGbk;
    // This has to come before the word filter, which is given the GBK text and could otherwise see
    // only the front part of the name.
    if (!toGbk(strName, strGbk)) {
        cocos2d::CCLog("CGuiPlayerName::onBtn_Button_Confirm: the name has characters without a GBK form");
        return promptKeyword("inputSuitableName");
    }
    std::string strFound;
    if (CWordFilterManager::shared()->checkText(strGbk, strFound)) {
        cocos2d::CCLog("sensitive word ! \n");
        promptKeyword("inputSuitableName");
        if (m_pName) m_pName->setText("");
        return;
    }
    const SC_TNPriceDefinition* pPrice = CDefinitionData::shared()->getSCTNPriceDefinitionByType(c_nRenamePriceType, 0);
    if (!pPrice) return;
    CGuiPlayerAllData::shared()->setRenameCost(pPrice->UnitPrice);
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // The price itself is enough: with a price of 100, a purse of 100 goes on and 99 is turned
    // away. A missing player record is treated like too small a purse.
    if (!pRecord || pRecord->m_nAntsCurrency < pPrice->UnitPrice) return promptKeyword("DiamondNotEnough");
    auto* pPrompt =
        dynamic_cast<CGuiUIHandlePrompt*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PromptHandle, true));
    if (!pPrompt) return;
    // Nothing has been sent yet; the paid request leaves only from the callback given here.
    pPrompt->setPromptTypeAndContent(this, UIPromptType_TwoButton, pPrice->Description.c_str(),
                                     callfunc_selector(CGuiPlayerName::confirmUpdatePlayerName));
    pushUIWnd(E_UIWND_PromptHandle);
}

void CGuiPlayerName::confirmUpdatePlayerName()
{
    // The field is read again when the prompt is accepted, so the name sent is the one it holds at
    // that moment; an emptied field sends nothing.
    const std::string strName = inputText();
    if (strName.empty()) return;
    sendPaidRequest(CGuiPlayerAllData::shared()->getUpdateUserNamePostData(strName),
                    httpengine_selector(CGuiPlayerName::handleUpdateUserNameRequest));
}

void CGuiPlayerName::handleUpdateUserNameRequest(void* pReply)
{
    // A 0 does not always mean the server refused: the parser also gives it for a reply of code 1
    // whose currency is not a valid purse.
    if (CGuiPlayerAllData::shared()->parseHandleUpdateUserNamePostData(pReply) != 1) {
        promptError();
        return;
    }
    // The name stays typed when it could not be kept; the server may have charged for it, so
    // the confirm stays unavailable until the next login has read the purse again.
    if (!updateUIInfo()) return;
    if (m_pName) m_pName->setText("");
}

bool CGuiPlayerName::updateUIInfo()
{
    CGuiPlayerAllData* pData = CGuiPlayerAllData::shared();
    {
        // The currencies and the name are one save of the player record: kept together, or the
        // old name stays everywhere and the player is told.
        CUserDataReplyWrite write({}, "CGuiPlayerName::updateUIInfo");
        // A currency the reply left out is not written, so the record keeps its own figure instead
        // of taking a zero or an older reply's value.
        if (pData->hasAntsCurrency()) write.playerValue("AntsCurrency", pData->getAntsCurrency(), &CUserInfo::setAntsCurrency);
        if (pData->hasGameCurrency()) write.playerValue("GameCurrency", pData->getGameCurrency(), &CUserInfo::setGameCurrency);
        // The name saved is the one remembered when the body was built, not the "UserName" of the
        // reply, which the parser keeps separately.
        if (!pData->getName().empty()) write.playerValue(pData->getName(), &CUserInfo::setUserName);
        if (!write.finish()) {
            // While a paid reply is handled, asking for this text also notes that the device did
            // not keep it, so that CPaidOutcome can tell the player the outcome later. The request
            // must therefore stay inside the handler's run.
            showPrompt(ns_ReplyFailure::text(), m_pRoot);
            return false;
        }
    }
    if (auto* pInfo = dynamic_cast<CGuiPlayerInfo*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PlayerInfo, false)))
        pInfo->setPlayerName(pData->getName().c_str());
    for (int nEvent : {6, 2, 3}) postEvent(E_UIWND_MainScene_V2, nEvent);
    popUIWnd(getUIWndId());
    return true;
}

std::function<std::string()> CGuiPlayerName::paidFigures()
{
    // The name is what a rename surely changes, whatever its price row says.
    const std::function<std::string()> purse = CUIWindow::paidFigures();
    // The record is read at each call, not when the function is built, so one function serves for
    // the figures before and after. If the purse text stays P, a rename from Ann to Bob still
    // turns "P Ann" into "P Bob". Only purse is captured, by value, so the function does not
    // depend on this window staying open.
    return [purse] {
        const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
        return purse() + " " + (pRecord ? pRecord->m_strUserName : std::string());
    };
}
