#ifndef __CC_ACTION_EASE_H__
#define __CC_ACTION_EASE_H__

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

// Runs the inner action over the same duration, handing it an eased time. Every ease hands
// exactly 0 at the start and exactly 1 at the end, so the inner action lands where it would
// without easing.
class CCActionEase : public CCActionInterval
{
public:
    CCActionEase() : m_pInner(NULL) {}
    virtual ~CCActionEase();

    bool initWithAction(CCActionInterval* pAction);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCActionInterval* getInnerAction() { return m_pInner; }

    static CCActionEase* create(CCActionInterval* pAction);

protected:
    CCActionInterval* m_pInner;
};

// An ease with a rate (the power of the curve).
class CCEaseRateAction : public CCActionEase
{
public:
    CCEaseRateAction() : m_fRate(1) {}
    bool initWithAction(CCActionInterval* pAction, float fRate);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual CCActionInterval* reverse();
    void setRate(float rate) { m_fRate = rate; }
    float getRate() { return m_fRate; }

    static CCEaseRateAction* create(CCActionInterval* pAction, float fRate);

protected:
    float m_fRate;
};

// The members of the three ease families differ only in their curve and the ease that
// reverses them (see CCActionEase.cpp); each is declared by one line below.
#define CC_EASE_MEMBERS                                                                             \
public:                                                                                             \
    virtual void update(float time);                                                               \
    virtual CCActionInterval* reverse();                                                           \
    virtual CCObject* copyWithZone(CCZone* pZone);

#define CC_DECLARE_RATE_EASE(Name)                                                                  \
    class Name : public CCEaseRateAction                                                            \
    {                                                                                               \
        CC_EASE_MEMBERS                                                                             \
        static Name* create(CCActionInterval* pAction, float fRate);                               \
    };

#define CC_DECLARE_PLAIN_EASE(Name)                                                                 \
    class Name : public CCActionEase                                                                \
    {                                                                                               \
        CC_EASE_MEMBERS                                                                             \
        static Name* create(CCActionInterval* pAction);                                            \
    };

#define CC_DECLARE_ELASTIC_EASE(Name)                                                               \
    class Name : public CCEaseElastic                                                               \
    {                                                                                               \
        CC_EASE_MEMBERS                                                                             \
        static Name* create(CCActionInterval* pAction, float fPeriod = 0.3f);                      \
    };

CC_DECLARE_RATE_EASE(CCEaseIn)     // t^rate
CC_DECLARE_RATE_EASE(CCEaseOut)    // t^(1/rate)
CC_DECLARE_RATE_EASE(CCEaseInOut)  // in for the first half, out for the second

CC_DECLARE_PLAIN_EASE(CCEaseExponentialIn)     // 2^(10 (t - 1)): slow start
CC_DECLARE_PLAIN_EASE(CCEaseExponentialOut)    // 1 - 2^(-10 t): fast start, slow end
CC_DECLARE_PLAIN_EASE(CCEaseExponentialInOut)
CC_DECLARE_PLAIN_EASE(CCEaseSineIn)            // 1 - cos(t pi/2)
CC_DECLARE_PLAIN_EASE(CCEaseSineOut)           // sin(t pi/2)
CC_DECLARE_PLAIN_EASE(CCEaseSineInOut)
CC_DECLARE_PLAIN_EASE(CCEaseBounceIn)          // bounces like a dropped ball
CC_DECLARE_PLAIN_EASE(CCEaseBounceOut)
CC_DECLARE_PLAIN_EASE(CCEaseBounceInOut)
CC_DECLARE_PLAIN_EASE(CCEaseBackIn)            // pulls back a little before going (overshoot 1.70158)
CC_DECLARE_PLAIN_EASE(CCEaseBackOut)           // overshoots a little and comes back
CC_DECLARE_PLAIN_EASE(CCEaseBackInOut)

// A springy ease with a period (0.3 by default).
class CCEaseElastic : public CCActionEase
{
public:
    CCEaseElastic() : m_fPeriod(0.3f) {}
    bool initWithAction(CCActionInterval* pAction, float fPeriod = 0.3f);
    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual CCActionInterval* reverse();
    float getPeriod() { return m_fPeriod; }
    void setPeriod(float fPeriod) { m_fPeriod = fPeriod; }

    static CCEaseElastic* create(CCActionInterval* pAction, float fPeriod = 0.3f);

protected:
    float m_fPeriod;
};

CC_DECLARE_ELASTIC_EASE(CCEaseElasticIn)
CC_DECLARE_ELASTIC_EASE(CCEaseElasticOut)
CC_DECLARE_ELASTIC_EASE(CCEaseElasticInOut)

#undef CC_DECLARE_RATE_EASE
#undef CC_DECLARE_PLAIN_EASE
#undef CC_DECLARE_ELASTIC_EASE
#undef CC_EASE_MEMBERS

NS_CC_END

#endif
