#ifndef __CC_MENU_ITEM_H__
#define __CC_MENU_ITEM_H__

#include "scene/CCNode.h"

NS_CC_BEGIN

// A touchable item of a CCMenu. The menu selects it when a touch starts on it, unselects it
// when the touch leaves or is cancelled, and activates it when the touch ends on it; an
// enabled item then calls its listener's selector with itself.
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

protected:
    bool m_bSelected;
    bool m_bEnabled;
    CCObject* m_pListener;
    SEL_MenuHandler m_pfnSelector;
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
