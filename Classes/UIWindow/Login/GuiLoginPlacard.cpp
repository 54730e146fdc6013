#include "UIWindow/Login/GuiLoginPlacard.h"

#include "Config/TarnelsConfig.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "director/CCDirector.h"
#include "modules/webview/KVWebView.h"
#include "modules/UIWidget/UINode.h"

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
    CC_UNUSED_PARAM(pParams);
    const char* szUrl = CTarnelsConfig::getNoticeUrl();
    if (szUrl && *szUrl) showPlacardDetail(szUrl);
}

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
