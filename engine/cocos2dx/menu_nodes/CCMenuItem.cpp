/*
 * Runs the callbacks of a menu item and, in CCMenuItemSprite, switches the pictures that show its
 * state. Activation goes to the listener if there is one and otherwise to callExtra, which
 * selected and unselected use as well. The public extra setters all funnel into setExtraCallback,
 * which fills slots indexed by event next to a single shared target. The sprite item keeps up to
 * three images as children: selected and unselected run the base callback first and then switch
 * images, while a change of image or of the enabled flag goes through updateImagesVisibility.
 */
#include "menu_nodes/CCMenuItem.h"

NS_CC_BEGIN

namespace {
// Tags given to the image children. The code here reaches the images through its member pointers,
// not by tag.
enum
{
    kNormalTag = 0x1,
    kSelectedTag = 0x2,
    kDisableTag = 0x3,
};
}

CCMenuItem::CCMenuItem()
    : m_bSelected(false), m_bEnabled(false), m_pListener(NULL), m_pfnSelector(NULL), m_pExtraTarget(NULL)
{
    // callExtra picks a form by testing for null, so every slot has to start out empty.
    for (int i = 0; i < kExtraEventCount; ++i) {
        m_pfnExtra[i] = NULL;
        m_pfnExtraP[i] = NULL;
        m_pExtraArg[i] = NULL;
        m_pfnExtraI[i] = NULL;
        m_nExtraArg[i] = 0;
    }
}

CCMenuItem::~CCMenuItem() {}

CCMenuItem* CCMenuItem::create() { return create(NULL, NULL); }

CCMenuItem* CCMenuItem::create(CCObject* rec, SEL_MenuHandler selector)
{
    CCMenuItem* item = new CCMenuItem();
    item->initWithTarget(rec, selector);
    item->autorelease();
    return item;
}

bool CCMenuItem::initWithTarget(CCObject* rec, SEL_MenuHandler selector)
{
    setAnchorPoint(ccp(0.5f, 0.5f));
    // The listener is stored without a retain. It must outlive the item or be cleared with
    // setTarget(NULL, NULL).
    m_pListener = rec;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void CCMenuItem::setTarget(CCObject* rec, SEL_MenuHandler selector)
{
    m_pListener = rec;
    m_pfnSelector = selector;
}

CCRect CCMenuItem::rect()
{
    // Position less the anchored part of the size: a 60 x 30 item at (200, 100) with anchor 0.5
    // starts at (170, 85). Scale and rotation do not enter into it.
    return CCRectMake(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                      m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                      m_obContentSize.height);
}

void CCMenuItem::activate()
{
    if (!m_bEnabled) return;
    // Both the object and the selector are needed; a listener with a null selector falls through
    // to the extra callback.
    if (m_pListener && m_pfnSelector)
        (m_pListener->*m_pfnSelector)(this);
    else
        callExtra(kExtraActivate);
}

void CCMenuItem::selected()
{
    // The flag is set before the callback, so a handler that asks isSelected() sees the new state.
    // It changes on a disabled item too, although callExtra then runs nothing.
    m_bSelected = true;
    callExtra(kExtraSelected);
}

void CCMenuItem::unselected()
{
    m_bSelected = false;
    callExtra(kExtraUnselected);
}

void CCMenuItem::callExtra(int nEvent)
{
    if (!m_bEnabled || !m_pExtraTarget) return;
    // Everything is copied to locals first, because the handler may replace the callbacks or free
    // this item. After the call only pTarget is touched.
    CCObject* pTarget = m_pExtraTarget;
    SEL_CallFunc pfn = m_pfnExtra[nEvent];
    SEL_CallFuncP pfnP = m_pfnExtraP[nEvent];
    SEL_CallFuncI pfnI = m_pfnExtraI[nEvent];
    void* pArg = m_pExtraArg[nEvent];
    const int nArg = m_nExtraArg[nEvent];
    // A handler may close the window that owns it; the target lives until the handler returns.
    pTarget->retain();
    if (pfn)
        (pTarget->*pfn)();
    else if (pfnP)
        (pTarget->*pfnP)(pArg);
    else if (pfnI)
        (pTarget->*pfnI)(nArg);
    pTarget->release();
}

// The event number is used as an array index unchecked, so it must be below kExtraEventCount.
// Setting an integer form after a plain one leaves the plain one in charge; pass a null plain
// function for that event to let the integer form run.
void CCMenuItem::setExtraCallback(int nEvent, CCObject* pTarget, SEL_CallFunc pfn)
{
    m_pExtraTarget = pTarget;
    m_pfnExtra[nEvent] = pfn;
}

void CCMenuItem::setExtraCallback(int nEvent, CCObject* pTarget, SEL_CallFuncP pfn, void* pArg)
{
    m_pExtraTarget = pTarget;
    m_pfnExtraP[nEvent] = pfn;
    // Only the pointer is stored, so whatever it points to must stay valid until the handler has
    // run.
    m_pExtraArg[nEvent] = pArg;
}

void CCMenuItem::setExtraCallback(int nEvent, CCObject* pTarget, SEL_CallFuncI pfn, int nArg)
{
    m_pExtraTarget = pTarget;
    m_pfnExtraI[nEvent] = pfn;
    // Pointer and integer arguments have separate slots, so setting one form does not overwrite
    // the argument of another.
    m_nExtraArg[nEvent] = nArg;
}

// The type of the function passed picks the overload and so the form that is stored; these setters
// add only the event number.
void CCMenuItem::setTarget_onActivate(CCObject* pTarget, SEL_CallFunc pfn)
{
    setExtraCallback(kExtraActivate, pTarget, pfn);
}
void CCMenuItem::setTarget_onSelected(CCObject* pTarget, SEL_CallFunc pfn)
{
    setExtraCallback(kExtraSelected, pTarget, pfn);
}
void CCMenuItem::setTarget_onUnselected(CCObject* pTarget, SEL_CallFunc pfn)
{
    setExtraCallback(kExtraUnselected, pTarget, pfn);
}
void CCMenuItem::setTarget_onActivate(CCObject* pTarget, SEL_CallFuncP pfn, void* pArg)
{
    setExtraCallback(kExtraActivate, pTarget, pfn, pArg);
}
void CCMenuItem::setTarget_onSelected(CCObject* pTarget, SEL_CallFuncP pfn, void* pArg)
{
    setExtraCallback(kExtraSelected, pTarget, pfn, pArg);
}
void CCMenuItem::setTarget_onUnselected(CCObject* pTarget, SEL_CallFuncP pfn, void* pArg)
{
    setExtraCallback(kExtraUnselected, pTarget, pfn, pArg);
}
void CCMenuItem::setTarget_onActivate(CCObject* pTarget, SEL_CallFuncI pfn, int nArg)
{
    setExtraCallback(kExtraActivate, pTarget, pfn, nArg);
}
void CCMenuItem::setTarget_onSelected(CCObject* pTarget, SEL_CallFuncI pfn, int nArg)
{
    setExtraCallback(kExtraSelected, pTarget, pfn, nArg);
}
void CCMenuItem::setTarget_onUnselected(CCObject* pTarget, SEL_CallFuncI pfn, int nArg)
{
    setExtraCallback(kExtraUnselected, pTarget, pfn, nArg);
}

// CCMenuItemSprite

CCMenuItemSprite::CCMenuItemSprite() : m_pNormalImage(NULL), m_pSelectedImage(NULL), m_pDisabledImage(NULL) {}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite)
{
    return create(normalSprite, selectedSprite, disabledSprite, NULL, NULL);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                           SEL_MenuHandler selector)
{
    return create(normalSprite, selectedSprite, NULL, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                           CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItemSprite* item = new CCMenuItemSprite();
    item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
    item->autorelease();
    return item;
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                            CCObject* target, SEL_MenuHandler selector)
{
    // The base init comes first because it sets m_bEnabled, which the image setters read through
    // updateImagesVisibility. The constructor leaves it false, which would show the disabled
    // image.
    CCMenuItem::initWithTarget(target, selector);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    // setNormalImage returns early when given the node it already holds, so the size is also taken
    // here for a repeated init.
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemSprite::setNormalImage(CCNode* pImage)
{
    // Without this return the same node would be added a second time and then removed as the old
    // image.
    if (pImage == m_pNormalImage) return;
    if (pImage) {
        addChild(pImage, 0, kNormalTag);
        pImage->setAnchorPoint(ccp(0, 0));
    }
    if (m_pNormalImage) removeChild(m_pNormalImage, true);
    m_pNormalImage = pImage;
    // Removing the image with null keeps the last size, so the touch area stays.
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    updateImagesVisibility();
}

void CCMenuItemSprite::setSelectedImage(CCNode* pImage)
{
    if (pImage == m_pSelectedImage) return;
    if (pImage) {
        addChild(pImage, 0, kSelectedTag);
        pImage->setAnchorPoint(ccp(0, 0));
    }
    if (m_pSelectedImage) removeChild(m_pSelectedImage, true);
    m_pSelectedImage = pImage;
    // This hides the new image even if the item is selected at the moment; it appears at the next
    // selected() call.
    updateImagesVisibility();
}

void CCMenuItemSprite::setDisabledImage(CCNode* pImage)
{
    if (pImage == m_pDisabledImage) return;
    if (pImage) {
        addChild(pImage, 0, kDisableTag);
        pImage->setAnchorPoint(ccp(0, 0));
    }
    if (m_pDisabledImage) removeChild(m_pDisabledImage, true);
    m_pDisabledImage = pImage;
    // On a disabled item the new image replaces the normal one at once.
    updateImagesVisibility();
}

void CCMenuItemSprite::selected()
{
    // The extra callback may remove the item from its menu; it must outlive the image switch.
    retain();
    CCMenuItem::selected();
    // Without a normal image no visibility is changed; without a selected one the normal image
    // stays on show.
    if (m_pNormalImage) {
        if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
        if (m_pSelectedImage) {
            m_pNormalImage->setVisible(false);
            m_pSelectedImage->setVisible(true);
        } else {
            m_pNormalImage->setVisible(true);
        }
    }
    release();
}

void CCMenuItemSprite::unselected()
{
    // Held for the same reason as in selected(): the base call may run a handler that drops the
    // last other reference, and the images are touched after it.
    retain();
    CCMenuItem::unselected();
    if (m_pNormalImage) {
        m_pNormalImage->setVisible(true);
        if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
        if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    }
    release();
}

void CCMenuItemSprite::setEnabled(bool bEnabled)
{
    if (m_bEnabled == bEnabled) return;
    // The flag must change before the refresh, which works out the visible image from it.
    CCMenuItem::setEnabled(bEnabled);
    updateImagesVisibility();
}

void CCMenuItemSprite::updateImagesVisibility()
{
    // Without a disabled image a disabled item keeps showing its normal one.
    bool showDisabled = !m_bEnabled && m_pDisabledImage;
    if (m_pNormalImage) m_pNormalImage->setVisible(!showDisabled);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(showDisabled);
}

NS_CC_END
