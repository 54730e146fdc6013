#ifndef __CC_MENU_ITEM_H__
#define __CC_MENU_ITEM_H__

#include "scene/CCNode.h"

NS_CC_BEGIN

// A touchable item of a CCMenu. The menu selects it when a touch starts on it, unselects it
// when the touch leaves or is cancelled, and activates it when the touch ends on it; an
// enabled item then calls its listener's selector with itself.
//
// Besides that listener an item can call one extra target on activate, selected and
// unselected, with a plain, a pointer or an integer member function per event. The target is
// not counted while it waits, since the window that owns the button outlives it, but it is
// retained for the run of its handler, which may close that window. Every setter replaces the
// target for all three events and keeps the other forms of its event. For each event the first set
// form runs, plain before pointer before integer, and only while the item is enabled; activate
// runs the extra callback only when the engine's listener is not set.
class CCMenuItem : public CCNodeRGBA
{
public:
    CCMenuItem();
    virtual ~CCMenuItem();

    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* rec, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* rec, SEL_MenuHandler selector);

    // The item's rectangle in its parent's space.
    CCRect rect();
    virtual void activate();
    virtual void selected();
    virtual void unselected();

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    virtual bool isSelected() { return m_bSelected; }

    void setTarget(CCObject* rec, SEL_MenuHandler selector);

    void setTarget_onActivate(CCObject* pTarget, SEL_CallFunc pfn);
    void setTarget_onSelected(CCObject* pTarget, SEL_CallFunc pfn);
    void setTarget_onUnselected(CCObject* pTarget, SEL_CallFunc pfn);
    void setTarget_onActivate(CCObject* pTarget, SEL_CallFuncP pfn, void* pArg);
    void setTarget_onSelected(CCObject* pTarget, SEL_CallFuncP pfn, void* pArg);
    void setTarget_onUnselected(CCObject* pTarget, SEL_CallFuncP pfn, void* pArg);
    void setTarget_onActivate(CCObject* pTarget, SEL_CallFuncI pfn, int nArg);
    void setTarget_onSelected(CCObject* pTarget, SEL_CallFuncI pfn, int nArg);
    void setTarget_onUnselected(CCObject* pTarget, SEL_CallFuncI pfn, int nArg);

protected:
    enum
    {
        kExtraActivate = 0,
        kExtraSelected = 1,
        kExtraUnselected = 2,
        kExtraEventCount = 3,
    };
    void setExtraCallback(int nEvent, CCObject* pTarget, SEL_CallFunc pfn);
    void setExtraCallback(int nEvent, CCObject* pTarget, SEL_CallFuncP pfn, void* pArg);
    void setExtraCallback(int nEvent, CCObject* pTarget, SEL_CallFuncI pfn, int nArg);
    // The event's first set form, when the item is enabled and a target is set.
    void callExtra(int nEvent);

    bool m_bSelected;
    bool m_bEnabled;
    CCObject* m_pListener;
    SEL_MenuHandler m_pfnSelector;

    CCObject* m_pExtraTarget;
    SEL_CallFunc m_pfnExtra[kExtraEventCount];
    SEL_CallFuncP m_pfnExtraP[kExtraEventCount];
    void* m_pExtraArg[kExtraEventCount];
    SEL_CallFuncI m_pfnExtraI[kExtraEventCount];
    int m_nExtraArg[kExtraEventCount];
};

// An item drawn with a normal node, a selected node and a disabled node (usually sprites),
// children placed at the item's lower-left corner; only the one for the current state shows.
// Its size is that of the normal node.
class CCMenuItemSprite : public CCMenuItem
{
public:
    CCMenuItemSprite();

    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite = NULL);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                    SEL_MenuHandler selector);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                    CCObject* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                              CCObject* target, SEL_MenuHandler selector);

    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool bEnabled);

    CCNode* getNormalImage() { return m_pNormalImage; }
    // Null removes the image.
    void setNormalImage(CCNode* pImage);
    CCNode* getSelectedImage() { return m_pSelectedImage; }
    void setSelectedImage(CCNode* pImage);
    CCNode* getDisabledImage() { return m_pDisabledImage; }
    void setDisabledImage(CCNode* pImage);

protected:
    virtual void updateImagesVisibility();

    CCNode* m_pNormalImage;
    CCNode* m_pSelectedImage;
    CCNode* m_pDisabledImage;
};

NS_CC_END

#endif
