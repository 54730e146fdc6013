#ifndef __CC_ACTION_INTERVAL_H__
#define __CC_ACTION_INTERVAL_H__

#include "actions/CCAction.h"

NS_CC_BEGIN

// An action that runs over its duration. The first step happens at elapsed 0; each step hands
// update() t = min(1, elapsed / duration); it is done once elapsed reaches the duration.
class CCActionInterval : public CCFiniteTimeAction
{
public:
    CCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}

    float getElapsed() { return m_elapsed; }
    bool initWithDuration(float d);

    virtual bool isDone();
    virtual void step(float dt);
    virtual void startWithTarget(CCNode* pTarget);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);

    void setAmplitudeRate(float amp);
    float getAmplitudeRate();

    static CCActionInterval* create(float d);

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

NS_CC_END

#endif
