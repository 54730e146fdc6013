/*
 * Puts the guide's layout on the window manager's guide layer and hands that layer's touches and
 * each update to the step machine while one exists. onEnter works in the order layer, layout,
 * attachment and can be called again, since it keeps what is already there. The overlay owns just
 * the layout: the layer is looked up at each use, and the touch settings live on the layer or its
 * touch handler, not here.
 */
#include "UIWindow/Guide/GuideUI.h"

#include "Config/DeviceConfig.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIInterface.h"
#include "touch/CCTouchDispatcher.h"
#include "touch/CCTouchHandler.h"

namespace {

CGuideUI* s_pGuideUI = nullptr;

// The swallow flag belongs to the dispatcher's handler for the layer, not to the layer itself. The
// cast gives null for a missing handler and for one that is not targeted, so callers need a single
// test.
cocos2d::CCTargetedTouchHandler* guideTouchHandler()
{
    CGuideLayer* pLayer = CUIWindowManager::shared()->getGuideLayer();
    if (!pLayer) return nullptr;
    cocos2d::CCTouchHandler* pHandler =
        cocos2d::CCDirector::sharedDirector()->getTouchDispatcher()->findHandler(pLayer);
    return dynamic_cast<cocos2d::CCTargetedTouchHandler*>(pHandler);
}

}  // namespace

CGuideUI* CGuideUI::shared()
{
    if (!s_pGuideUI) {
        s_pGuideUI = new CGuideUI();
        ns_PurgeRegistry::registerPurge("CGuideUI", &CGuideUI::purgeShared);
    }
    return s_pGuideUI;
}

void CGuideUI::purgeShared()
{
    if (!s_pGuideUI) return;
    CGuideUI* pGuideUI = s_pGuideUI;
    // Cleared before the release, so code that runs during the destructor cannot get the dying
    // object from shared().
    s_pGuideUI = nullptr;
    pGuideUI->release();
}

CGuideUI::~CGuideUI()
{
    if (m_pPage) {
        m_pPage->removeFromParentAndCleanup(true);
        m_pPage->release();
    }
}

const char* CGuideUI::layoutFile()
{
    return CDeviceConfig::isRatio16x9() ? "GuideMain_16_9.uii" : "GuideMain.uii";
}

bool CGuideUI::onEnter()
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    if (!pManager->getGuideLayer()) pManager->createGuideLayer();
    CGuideLayer* pLayer = pManager->getGuideLayer();
    if (!pLayer) {
        cocos2d::CCLog("CGuideUI::onEnter: no guide layer");
        return false;
    }
    if (!m_pPage) {
        const char* szFile = layoutFile();
        // The layout's reference is kept without a further retain and given back once, in onExit
        // or in the destructor.
        m_pPage = KelvoUI::CUIInterface::createUIInterface(szFile, false);
        if (!m_pPage) {
            cocos2d::CCLog("CGuideUI::onEnter: %s does not load", szFile);
            return false;
        }
        m_pPage->setTag(kPageTag);
    }
    if (m_pPage->getTag() != kPageTag) return false;
    cocos2d::CCNode* pHolder = pLayer->getChildByTag(kPageTag);
    // Three cases: nothing under the tag, so the page is added; the page itself, already attached,
    // which must not be added twice because a node has one parent; or a foreign node, which is
    // left alone.
    if (!pHolder) {
        pLayer->addChild(m_pPage, kPageZOrder, kPageTag);
    } else if (pHolder != m_pPage) {
        cocos2d::CCLog("CGuideUI::onEnter: another node holds the overlay's tag");
        return false;
    }
    return true;
}

void CGuideUI::onExit()
{
    CUIWindowManager::shared()->removeGuideLayer();
    if (m_pPage) {
        KelvoUI::CUIInterface* pPage = m_pPage;
        // Emptied before the page is detached, so getPage answers null from here on and the next
        // onEnter loads a new layout.
        m_pPage = nullptr;
        pPage->removeFromParentAndCleanup(true);
        pPage->release();
    }
}

void CGuideUI::update(float dt)
{
    // A frame after the guide ended (the machine destroyed) starts no new machine.
    if (CGuiGuideMain::exists()) CGuiGuideMain::shared()->update(dt);
}

void CGuideUI::onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    // As in update, exists() is asked first here and in the other touch relays, so a touch after
    // the guide's end is dropped.
    if (CGuiGuideMain::exists()) CGuiGuideMain::shared()->onTouchBegan(pTouch, pEvent);
}

void CGuideUI::onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    if (CGuiGuideMain::exists()) CGuiGuideMain::shared()->onTouchMoved(pTouch, pEvent);
}

void CGuideUI::onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    if (CGuiGuideMain::exists()) CGuiGuideMain::shared()->onTouchEnded(pTouch, pEvent);
}

void CGuideUI::onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    if (CGuiGuideMain::exists()) CGuiGuideMain::shared()->onTouchCancelled(pTouch, pEvent);
}

void CGuideUI::setSwallowsTouches(bool bSwallow)
{
    // A value set without a handler is not remembered for a later layer.
    if (cocos2d::CCTargetedTouchHandler* pHandler = guideTouchHandler()) pHandler->setSwallowsTouches(bSwallow);
}

bool CGuideUI::isSwallowsTouches() const
{
    cocos2d::CCTargetedTouchHandler* pHandler = guideTouchHandler();
    return pHandler && pHandler->isSwallowsTouches();
}

void CGuideUI::setPenetrateRect(const cocos2d::CCRect& rect)
{
    if (CGuideLayer* pLayer = CUIWindowManager::shared()->getGuideLayer()) pLayer->m_penetrateRect = rect;
}

cocos2d::CCRect CGuideUI::getPenetrateRect() const
{
    CGuideLayer* pLayer = CUIWindowManager::shared()->getGuideLayer();
    return pLayer ? pLayer->m_penetrateRect : cocos2d::CCRectZero;
}

void CGuideUI::setCanTouchMoveInPenetrateRect(bool bCan)
{
    if (CGuideLayer* pLayer = CUIWindowManager::shared()->getGuideLayer()) pLayer->m_bMoveInPenetrateRect = bCan;
}

bool CGuideUI::canTouchMoveInPenetrateRect() const
{
    CGuideLayer* pLayer = CUIWindowManager::shared()->getGuideLayer();
    return pLayer && pLayer->m_bMoveInPenetrateRect;
}
