#ifndef __CC_ACTION_INSTANT_H__
#define __CC_ACTION_INSTANT_H__

#include "actions/CCAction.h"

NS_CC_BEGIN

// An action that acts once, in its first step, and is done at once.
class CCActionInstant : public CCFiniteTimeAction
{
public:
    CCActionInstant() {}
    virtual ~CCActionInstant() {}

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual bool isDone();
    virtual void step(float dt);
    virtual void update(float time);
    virtual CCFiniteTimeAction* reverse();
};

NS_CC_END

#endif
