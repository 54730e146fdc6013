#ifndef __CC_TOUCH_DISPATCHER_H__
#define __CC_TOUCH_DISPATCHER_H__

#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

class CCArray;
class CCSet;
class CCTouchDelegate;
class CCTouchHandler;

enum
{
    CCTOUCHBEGAN,
    CCTOUCHMOVED,
    CCTOUCHENDED,
    CCTOUCHCANCELLED,

    ccTouchMax,
};

// What the view hands its touches to.
class EGLTouchDelegate
{
public:
    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent) = 0;
    virtual ~EGLTouchDelegate() {}
};

// Hands each touch phase to the targeted handlers, then to the standard ones, each list in
// ascending priority with the newest registration first among equals. A delegate holds one
// registration at most: registering it again counts as nothing. Registrations, removals and
// priority changes made during a dispatch wait until it ends; a removed delegate's claimed
// touches are dropped without a cancel.
//
// Exclusive levels: a delegate below the dispatcher's level is not offered new touches (its
// claimed touches still get their later phases). A swallowing targeted delegate that claims a
// touch stops it, unless the touch begins inside the delegate's penetrate rectangle; then the
// touch goes on, and on its first move the later holders are cancelled, except while the
// touch stays inside the rectangle of a delegate that lets moves through.
class CCTouchDispatcher : public CCObject, public EGLTouchDelegate
{
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher();
    bool init();

    bool isDispatchEvents() { return m_bDispatchEvents; }
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(CCTouchDelegate* pDelegate);
    void removeAllDelegates();
    void setPriority(int nPriority, CCTouchDelegate* pDelegate);

    // One phase (CCTOUCHBEGAN ... CCTOUCHCANCELLED) of the touches, in the set's order.
    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);
    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent);
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent);
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent);
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent);

    // The delegate's handler (registered, or waiting to be), or null.
    CCTouchHandler* findHandler(CCTouchDelegate* pDelegate);

    int getExclusiveLevel() { return m_nExclusiveLevel; }

    // Called by a delegate's destructor.
    void forgetDelegate(CCTouchDelegate* pDelegate);

protected:
    void forceRemoveDelegate(CCTouchDelegate* pDelegate);
    void forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray);
    // Takes over the handler's creation reference; places it now or after the dispatch.
    void addHandler(CCTouchHandler* pHandler, CCArray* pArray);
    void forceRemoveAllDelegates();
    void rearrangeHandlers(CCArray* pArray);
    CCTouchHandler* findHandler(CCArray* pArray, CCTouchDelegate* pDelegate);
    void afterDispatch();
    void dropForgottenHandlers(CCArray* pArray);

    CCArray* m_pTargetedHandlers;
    CCArray* m_pStandardHandlers;
    int m_nLockDepth;  // dispatches running (a delegate may start another)
    bool m_bToAdd;
    bool m_bToRemove;
    bool m_bToRearrange;
    bool m_bToForget;
    CCArray* m_pHandlersToAdd;
    std::vector<CCTouchDelegate*> m_pHandlersToRemove;
    bool m_bToQuit;
    bool m_bDispatchEvents;

public:
    // Written directly by the window framework: the lowest delegate level offered new touches.
    int m_nExclusiveLevel;
};

NS_CC_END

#endif
