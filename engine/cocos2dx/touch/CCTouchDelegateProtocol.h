#ifndef __CC_TOUCH_DELEGATE_PROTOCOL_H__
#define __CC_TOUCH_DELEGATE_PROTOCOL_H__

#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

class CCTouch;
class CCEvent;
class CCSet;
class CCTouchDispatcher;

// Receives touches from the dispatcher: one by one when registered as targeted (answering
// ccTouchBegan with true claims the touch and brings its later phases), as sets when
// registered as standard. A delegate destroyed while registered leaves the dispatcher at once:
// its claimed touches are dropped and it is never called again.
class CCTouchDelegate
{
public:
    CCTouchDelegate();
    virtual ~CCTouchDelegate();

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent);
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent);
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent);
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent);

    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent);
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent);
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent);
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent);

    int getExclusiveLevel() { return m_nExclusiveLevel; }
    CCRect getPenetrateRect() { return m_penetrateRect; }
    bool canTouchMoveInPenetrateRect() { return m_bMoveInPenetrateRect; }

    // Written directly by their owners (the window framework, widgets, the tutorial overlay).
    // New touches are offered only while the level is at least the dispatcher's.
    int m_nExclusiveLevel;
    // GL points; a swallowing delegate lets a touch that begins inside (edges included) go on.
    CCRect m_penetrateRect;
    // Moves that stay inside the rectangle go on as well.
    bool m_bMoveInPenetrateRect;

private:
    friend class CCTouchDispatcher;
    CCTouchDispatcher* m_pRegisteredDispatcher;  // where this delegate is registered, if anywhere
};

class CCTargetedTouchDelegate : public CCTouchDelegate
{
};

class CCStandardTouchDelegate : public CCTouchDelegate
{
};

NS_CC_END

#endif
