#ifndef __CC_TOUCH_HANDLER_H__
#define __CC_TOUCH_HANDLER_H__

#include "base/CCObject.h"

NS_CC_BEGIN

class CCSet;
class CCTouchDelegate;

// One registration with the dispatcher. A delegate that is an engine object is retained.
class CCTouchHandler : public CCObject
{
public:
    CCTouchHandler() : m_pDelegate(NULL), m_nPriority(0) {}
    virtual ~CCTouchHandler();

    CCTouchDelegate* getDelegate() { return m_pDelegate; }
    void setDelegate(CCTouchDelegate* pDelegate);
    int getPriority() { return m_nPriority; }
    void setPriority(int nPriority) { m_nPriority = nPriority; }

    virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

protected:
    friend class CCTouchDispatcher;
    // Drops the delegate without touching it: it is being destroyed.
    void forgetDelegate() { m_pDelegate = NULL; }

    CCTouchDelegate* m_pDelegate;
    int m_nPriority;
};

// A registration for touch sets.
class CCStandardTouchHandler : public CCTouchHandler
{
public:
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
};

// A registration for single touches, with the touches it has claimed.
class CCTargetedTouchHandler : public CCTouchHandler
{
public:
    CCTargetedTouchHandler() : m_bSwallowsTouches(false), m_pClaimedTouches(NULL) {}
    ~CCTargetedTouchHandler();

    bool isSwallowsTouches() { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool bSwallowsTouches) { m_bSwallowsTouches = bSwallowsTouches; }
    CCSet* getClaimedTouches() { return m_pClaimedTouches; }

    using CCTouchHandler::initWithDelegate;
    bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

protected:
    bool m_bSwallowsTouches;
    CCSet* m_pClaimedTouches;
};

NS_CC_END

#endif
