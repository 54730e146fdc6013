/*
 * Shows a notice in two layers: plain text in the window's own nodes, and a native web page placed
 * over the frame when the configuration has an address. onInit fills the text first and then opens
 * the page; the destructor takes the page down again.
 */
#include "UIWindow/Login/GuiLoginPlacard.h"

#include "Config/TarnelsConfig.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "director/CCDirector.h"
#include "modules/webview/KVWebView.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"

// The web view is not a child of the window's nodes, so it would stay on screen if it were not
// hidden here.
CGuiLoginPlacard::~CGuiLoginPlacard()
{
    KelvoHelper::CKVWebView::hideWebView();
}

int CGuiLoginPlacard::onRegister()
{
    m_pFrame = getUINodeByName("Custom_Frame");
    bindButton("Button_Confirm", callfunc_selector(CGuiLoginPlacard::onClickBtn_Confirm));
    return 1;
}

void CGuiLoginPlacard::onInit(cc_params* pParams)
{
    // The notice's own text, when the caller has it, shows under the page: a platform
    // without a web view shows the text, or says that there is no notice.
    const char* szText = nullptr;
    // Parameters are counted from 1, so a size of 1 is enough for get_param(1).
    if (pParams && pParams->size() >= 1) szText = pParams->get_param(1)->getString();
    showNoticeText(szText ? szText : "");
    const char* szUrl = CTarnelsConfig::getNoticeUrl();
    if (szUrl && *szUrl) showPlacardDetail(szUrl);
}

void CGuiLoginPlacard::showNoticeText(const std::string& strText)
{
    if (auto* pNote = findUINode<KelvoUI::CUINode_NotePad>("NotePad_Notice")) {
        pNote->clearAllNotes();
        pNote->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
        if (!strText.empty()) pNote->addNewPlainNote(strText.c_str());
    }
    setUIVisible("Text_Empty", strText.empty());
}

// The content size is unscaled, so the root layer's scale is applied by hand: a 400 by 300 frame
// at scale 1.5 asks for 600 by 450. The centre point needs no such step, since convertToWorldSpace
// already includes the parents' scale. convertToUI then turns the y axis to count from the top.
void CGuiLoginPlacard::showPlacardDetail(const char* szUrl)
{
    if (!m_pFrame) return;
    const cocos2d::CCSize size = m_pFrame->getContentSize();
    CUILayer* pRoot = CUIWindowManager::shared()->getUIRootLayer();
    const float fScale = pRoot ? pRoot->getScale() : 1.0f;
    const cocos2d::CCPoint ptWorld = m_pFrame->convertToWorldSpace(cocos2d::CCPoint(size.width / 2, size.height / 2));
    const cocos2d::CCPoint ptView = cocos2d::CCDirector::sharedDirector()->convertToUI(ptWorld);
    if (!szUrl || !*szUrl) return;
    KelvoHelper::CKVWebView::showWebView(static_cast<int>(fScale * size.width), static_cast<int>(fScale * size.height),
                                         static_cast<int>(ptView.x), static_cast<int>(ptView.y), szUrl);
}

void CGuiLoginPlacard::onClickBtn_Confirm()
{
    playSoundEffect(SEI_BtnCommon01, false);
    popUIWnd(E_UIWND_LoginPlacard);
}
