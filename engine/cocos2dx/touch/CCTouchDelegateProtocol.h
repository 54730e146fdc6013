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

    // By default a touch is not claimed and every phase is ignored.
    virtual bool ccTouchBegan(CCTouch*, CCEvent*) { return false; }
    virtual void ccTouchMoved(CCTouch*, CCEvent*) {}
    virtual void ccTouchEnded(CCTouch*, CCEvent*) {}
    virtual void ccTouchCancelled(CCTouch*, CCEvent*) {}

    virtual void ccTouchesBegan(CCSet*, CCEvent*) {}
    virtual void ccTouchesMoved(CCSet*, CCEvent*) {}
    virtual void ccTouchesEnded(CCSet*, CCEvent*) {}
    virtual void ccTouchesCancelled(CCSet*, CCEvent*) {}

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
