/*
 * Builds a window-sized layer that accepts only menu items as children and turns one touch at a
 * time into selected, unselected and activate calls on them. The create functions all end in
 * initWithArray, which also turns touch on. The touch handlers share m_eState and m_pSelectedItem:
 * ccTouchBegan claims a touch, and the other three do nothing unless one is being tracked.
 * itemForTouch does the hit test for both began and moved.
 */
#include "menu_nodes/CCMenu.h"

#include <cstdarg>
#include "director/CCDirector.h"
#include "menu_nodes/CCMenuItem.h"
#include "touch/CCTouch.h"
#include "touch/CCTouchDispatcher.h"

NS_CC_BEGIN

CCMenu::CCMenu() : m_bEnabled(false), m_eState(kCCMenuStateWaiting), m_pSelectedItem(NULL) {}

CCMenu* CCMenu::create() { return createWithArray(NULL); }

CCMenu* CCMenu::create(CCMenuItem* item, ...)
{
    CCArray* items = CCArray::create();
    va_list args;
    va_start(args, item);
    // The argument list must end with NULL, as in create(a, b, NULL); without it va_arg reads past
    // the last argument.
    for (CCMenuItem* i = item; i; i = va_arg(args, CCMenuItem*)) items->addObject(i);
    va_end(args);
    return createWithArray(items);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create(item, NULL); }

CCMenu* CCMenu::createWithArray(CCArray* pArrayOfItems)
{
    CCMenu* menu = new CCMenu();
    if (menu->initWithArray(pArrayOfItems)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return NULL;
}

bool CCMenu::init() { return initWithArray(NULL); }

bool CCMenu::initWithArray(CCArray* pArrayOfItems)
{
    if (!CCLayerRGBA::init()) return false;
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;

    // A full-screen layer centred on the screen, its items placed around its centre.
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(ccp(0.5f, 0.5f));
    setContentSize(s);
    setPosition(ccp(s.width / 2, s.height / 2));

    int z = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(pArrayOfItems, obj)
    {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(obj);
        // Only menu items advance z, so an array of item, other object, item gives the orders 0
        // and 1.
        if (item) addChild(item, z++);
    }
    m_pSelectedItem = NULL;
    m_eState = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenu::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0); }

void CCMenu::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

void CCMenu::addChild(CCNode* child, int zOrder, int tag)
{
    // A null child passed through the shorter overloads also ends here, since the cast of null is
    // null.
    if (!dynamic_cast<CCMenuItem*>(child)) {
        CCLog("CCMenu::addChild: only menu items can be added to a menu");
        return;
    }
    CCLayerRGBA::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup)
{
    // m_pSelectedItem holds no reference of its own, so it is cleared before the child can be
    // freed. The state stays as it is: a tracked touch can still move on to another item.
    if (child && child == m_pSelectedItem) m_pSelectedItem = NULL;
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::onExit()
{
    // Leaving the stage in mid-touch must reset the state, because ccTouchBegan refuses every
    // touch unless the menu is waiting.
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = NULL;
        }
        m_eState = kCCMenuStateWaiting;
    }
    CCLayerRGBA::onExit();
}

void CCMenu::registerWithTouchDispatcher()
{
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (dispatcher) dispatcher->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCMenu::setHandlerPriority(int newPriority)
{
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (dispatcher) dispatcher->setPriority(newPriority, this);
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(event);
    // A second finger is refused here while the first is being tracked.
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    for (CCNode* c = m_pParent; c; c = c->getParent())
        if (!c->isVisible()) return false;
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateTrackingTouch) return;
    // Keep the item alive through its own callback, which may remove it.
    CCMenuItem* item = m_pSelectedItem;
    // The state is reset before the callbacks run, so if one takes the menu off the stage, onExit
    // finds no touch to undo. After them only the local item is used, not the menu's members.
    m_eState = kCCMenuStateWaiting;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateTrackingTouch) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateTrackingTouch) return;
    CCMenuItem* current = itemForTouch(touch);
    // Movement within one item makes no further calls. Sliding off sets the selection to NULL but
    // keeps tracking, so sliding back selects the item again.
    if (current == m_pSelectedItem) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_pSelectedItem = current;
    if (m_pSelectedItem) m_pSelectedItem->selected();
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch)
{
    CCPoint location = touch->getLocation();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_pChildren, obj)
    {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(obj);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        CCPoint local = item->convertToNodeSpace(location);
        CCRect r = item->rect();
        // The touch is in the item's own space, so the parent-space origin is dropped. For a 40 x
        // 20 item the test is against (0, 0, 40, 20). Where items overlap, the first in child
        // order wins.
        r.origin = CCPointZero;
        if (r.containsPoint(local)) return item;
    }
    return NULL;
}

NS_CC_END
