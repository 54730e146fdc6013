#include "UIWindow/Guide/GuideUI.h"

#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/UIWidget/UIInterface.h"

namespace {
CGuideUI* s_pGuideUI = nullptr;
}

CGuideUI* CGuideUI::shared()
{
    if (!s_pGuideUI) s_pGuideUI = new CGuideUI();
    return s_pGuideUI;
}

void CGuideUI::purgeShared()
{
    if (!s_pGuideUI) return;
    CGuideUI* pGuideUI = s_pGuideUI;
    s_pGuideUI = nullptr;
    pGuideUI->release();
}

CGuideUI::CGuideUI() : m_pPage(new KelvoUI::CUIInterface()), m_penetrateRect(cocos2d::CCRectZero)
{
    m_pPage->setTag(kPageTag);
}

CGuideUI::~CGuideUI()
{
    m_pPage->removeFromParentAndCleanup(true);
    m_pPage->release();
}

void CGuideUI::onEnter()
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    pManager->createGuideLayer();
    CGuideLayer* pLayer = pManager->getGuideLayer();
    if (!pLayer) return;
    if (m_pPage->getParent() != pLayer) {
        m_pPage->removeFromParentAndCleanup(false);
        pLayer->addChild(m_pPage, 0, kPageTag);
    }
    pLayer->m_penetrateRect = m_penetrateRect;
}

void CGuideUI::onExit()
{
    m_pPage->removeFromParentAndCleanup(false);
    CUIWindowManager::shared()->removeGuideLayer();
}

void CGuideUI::update(float)
{
    ++m_nUpdates;
}

void CGuideUI::onTouchBegan(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    ++m_nTouchBegan;
}

void CGuideUI::onTouchMoved(cocos2d::CCTouch*, cocos2d::CCEvent*) {}

void CGuideUI::onTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    ++m_nTouchEnded;
}

void CGuideUI::onTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*) {}

void CGuideUI::setPenetrateRect(const cocos2d::CCRect& rect)
{
    m_penetrateRect = rect;
    CGuideLayer* pLayer = CUIWindowManager::shared()->getGuideLayer();
    if (pLayer) pLayer->m_penetrateRect = rect;
}
