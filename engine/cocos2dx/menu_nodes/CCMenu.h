#ifndef __CC_MENU_H__
#define __CC_MENU_H__

#include "scene/CCLayer.h"

NS_CC_BEGIN

class CCMenuItem;

typedef enum
{
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch
} tCCMenuState;

enum
{
    // The menu's touch priority: before ordinary layers.
    kCCMenuHandlerPriority = -128,
};

// A layer of menu items that takes touches one by one, swallowing what it claims. The whole
// state machine:
//   waiting  --began on an enabled, visible item (menu and ancestors visible)-->  tracking,
//            the item selected; a touch that starts elsewhere is not claimed;
//   tracking --moved--> the item under the touch becomes the selected one (the old one
//            unselected, the new one, if any, selected);
//   tracking --ended--> the selected item, if any, is unselected and activated; waiting;
//   tracking --cancelled--> the selected item, if any, is unselected; waiting.
class CCMenu : public CCLayerRGBA
{
public:
    CCMenu();
    virtual ~CCMenu() {}

    static CCMenu* create();
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithArray(CCArray* pArrayOfItems);
    static CCMenu* createWithItem(CCMenuItem* item);

    virtual bool init();
    bool initWithArray(CCArray* pArrayOfItems);

    void setHandlerPriority(int newPriority);

    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void registerWithTouchDispatcher();

    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event);
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event);
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event);
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event);

    virtual void onExit();

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    tCCMenuState getState() const { return m_eState; }
    CCMenuItem* getSelectedItem() const { return m_pSelectedItem; }

protected:
    CCMenuItem* itemForTouch(CCTouch* touch);

    bool m_bEnabled;
    tCCMenuState m_eState;
    CCMenuItem* m_pSelectedItem;
};

NS_CC_END

#endif
