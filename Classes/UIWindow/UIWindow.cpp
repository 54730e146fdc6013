#include "UIWindow/UIWindow.h"

#include "Audio/AudioManager.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using KelvoUI::CUIInterface;
using KelvoUI::CUINode;

CUIWindow::CUIWindow() : m_pUIInterface(nullptr)
{
    ns_Liveness::enrol(this, m_liveToken);
}

CUIWindow::~CUIWindow()
{
    ns_Liveness::withdraw(this);
    m_liveToken.invalidate();
    if (m_pUIInterface) m_pUIInterface->release();
}

void CUIWindow::onEvent(int, cc_params*) {}
void CUIWindow::onExit(cc_params*) {}
void CUIWindow::onRestore(cc_params*) {}
bool CUIWindow::onTouchBegan(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    return false;
}
void CUIWindow::onTouchMoved(cocos2d::CCTouch*, cocos2d::CCEvent*) {}
void CUIWindow::onTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*) {}
void CUIWindow::onTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*) {}

bool CUIWindow::base_init()
{
    const S_TableUI* pRow = CUIWindowDB::shared()->getUIWndDB(getUIWndId());
    if (!pRow) return false;
    const char* szFile = CUIWindowDB::shared()->getXmlFile(pRow);
    CUIInterface* pPage = KelvoUI::CUIInterfaceManager::shared()->getUIInterface(szFile);
    if (!pPage) return false;
    pPage->retain();
    if (m_pUIInterface) m_pUIInterface->release();
    m_pUIInterface = pPage;
    pPage->setTag(pRow->nId);
    pPage->setUIWndId(pRow->nId);
    pPage->setFreeAllResOnExit(pRow->nRelease != 0);
    return true;
}

void CUIWindow::pushUIWnd(E_UIWindowId eId, cc_params* pParams)
{
    CUIWindowManager::shared()->pushUIWnd(eId, pParams);
}

void CUIWindow::popUIWnd(E_UIWindowId eId)
{
    CUIWindowManager::shared()->popUIWnd(eId);
}

void CUIWindow::postEvent(E_UIWindowId eId, int nEvent, cc_params* pParams)
{
    CUIWindowManager::shared()->postEvent(eId, nEvent, pParams);
}

void CUIWindow::playSoundEffect(E_SoundEffectId eId, bool bLoop)
{
    CAudioManager::shared()->playSoundEffect(eId, bLoop);
}

CUINode* CUIWindow::getUINodeByName(const char* szName)
{
    if (!szName || !*szName || !m_pUIInterface) return nullptr;
    return m_pUIInterface->getUINodeByName(szName);
}

bool CUIWindow::bindButton(const char* szName, cocos2d::SEL_CallFunc pfnSelector)
{
    KelvoUI::CUINode_SpriteButton* pButton = getUINodeAs<KelvoUI::CUINode_SpriteButton>(szName);
    if (!pButton) return false;
    pButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Activate, pfnSelector);
    return true;
}
