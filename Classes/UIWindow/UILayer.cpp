/*
 * Implements the window layer and the guide layer, which pass each touch phase on to the window
 * manager or the guide overlay and keep no touch state of their own here. Both draw through the
 * same clipping helper. The dispatcher offers touches to lower priorities first, so the guide
 * layer at -130 is asked before the window layer at -128.
 */
#include "UIWindow/UILayer.h"

#include "Config/DeviceConfig.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/UIWindowManager.h"
#include "director/CCDirector.h"
#include "platform/CCGL.h"
#include "touch/CCTouchDispatcher.h"

USING_NS_CC;

namespace ns_UILayer {

void applyUIGeometry(CCLayer* pLayer)
{
    CCRect rect = CDeviceConfig::getUIWinRect();
    float fScale = CDeviceConfig::getUIScale();
    // A scale of 0 would divide by zero below, so it counts as 1.
    if (fScale == 0) fScale = 1;
    pLayer->setAnchorPoint(CCPointZero);
    // The size is divided by the scale because setScale multiplies it again: a rectangle 960 wide
    // at scale 1.5 gives a layer 640 wide that covers 960 on screen. With the anchor at zero, the
    // position is the lower left corner.
    pLayer->setContentSize(CCSizeMake(rect.size.width / fScale, rect.size.height / fScale));
    pLayer->setScale(fScale);
    pLayer->setPosition(rect.origin);
}

void visitClipped(CCLayer* pLayer)
{
    CCRect rect = CDeviceConfig::getUIWinRect();
    // Scissoring to a zero rectangle would hide the whole layer.
    if (rect.equals(CCRectZero)) {
        pLayer->CCLayer::visit();
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(rect.origin.x), static_cast<GLint>(rect.origin.y),
              static_cast<GLsizei>(rect.size.width), static_cast<GLsizei>(rect.size.height));
    // The call names CCLayer's visit outright. A virtual call would come back through the layer's
    // own visit into this function without end.
    pLayer->CCLayer::visit();
    // Scissoring is global GL state; left on, it would also clip whatever is drawn after this
    // layer.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace ns_UILayer

CUILayer* CUILayer::create()
{
    CUILayer* pLayer = new CUILayer();
    pLayer->init();
    pLayer->autorelease();
    return pLayer;
}

void CUILayer::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -128, false);
}

bool CUILayer::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CUIWindowManager::routeTouchToWindows(CCTOUCHBEGAN, m_nExclusiveLevel, pTouch, pEvent);
    // A targeted delegate gets the moved, ended and cancelled phases just for touches it claimed
    // here.
    return true;
}

void CUILayer::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CUIWindowManager::routeTouchToWindows(CCTOUCHMOVED, m_nExclusiveLevel, pTouch, pEvent);
}

void CUILayer::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CUIWindowManager::routeTouchToWindows(CCTOUCHENDED, m_nExclusiveLevel, pTouch, pEvent);
}

void CUILayer::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CUIWindowManager::routeTouchToWindows(CCTOUCHCANCELLED, m_nExclusiveLevel, pTouch, pEvent);
}

void CUILayer::visit()
{
    ns_UILayer::visitClipped(this);
}

CGuideLayer* CGuideLayer::create()
{
    CGuideLayer* pLayer = new CGuideLayer();
    pLayer->init();
    pLayer->autorelease();
    return pLayer;
}

void CGuideLayer::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -130, true);
}

bool CGuideLayer::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CGuideUI::shared()->onTouchBegan(pTouch, pEvent);
    // The answer does not depend on what the overlay did with the touch. As the layer is
    // registered as swallowing, the dispatcher does not offer a claimed touch to the delegates
    // after it.
    return true;
}

void CGuideLayer::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CGuideUI::shared()->onTouchMoved(pTouch, pEvent);
}

void CGuideLayer::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CGuideUI::shared()->onTouchEnded(pTouch, pEvent);
}

void CGuideLayer::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CGuideUI::shared()->onTouchCancelled(pTouch, pEvent);
}

void CGuideLayer::visit()
{
    ns_UILayer::visitClipped(this);
}
