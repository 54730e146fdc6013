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

// t^rate.
class CCEaseIn : public CCEaseRateAction
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseIn* create(CCActionInterval* pAction, float fRate);
};

// t^(1/rate).
class CCEaseOut : public CCEaseRateAction
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseOut* create(CCActionInterval* pAction, float fRate);
};

// Ease in for the first half, ease out for the second.
class CCEaseInOut : public CCEaseRateAction
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseInOut* create(CCActionInterval* pAction, float fRate);
};

// 2^(10 (t - 1)): slow start.
class CCEaseExponentialIn : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseExponentialIn* create(CCActionInterval* pAction);
};

// 1 - 2^(-10 t): fast start, slow end.
class CCEaseExponentialOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseExponentialOut* create(CCActionInterval* pAction);
};

class CCEaseExponentialInOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseExponentialInOut* create(CCActionInterval* pAction);
};

// 1 - cos(t pi/2).
class CCEaseSineIn : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseSineIn* create(CCActionInterval* pAction);
};

// sin(t pi/2).
class CCEaseSineOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseSineOut* create(CCActionInterval* pAction);
};

class CCEaseSineInOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseSineInOut* create(CCActionInterval* pAction);
};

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

class CCEaseElasticIn : public CCEaseElastic
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseElasticIn* create(CCActionInterval* pAction, float fPeriod = 0.3f);
};

class CCEaseElasticOut : public CCEaseElastic
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseElasticOut* create(CCActionInterval* pAction, float fPeriod = 0.3f);
};

class CCEaseElasticInOut : public CCEaseElastic
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseElasticInOut* create(CCActionInterval* pAction, float fPeriod = 0.3f);
};

// Bounces like a dropped ball.
class CCEaseBounceIn : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseBounceIn* create(CCActionInterval* pAction);
};

class CCEaseBounceOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseBounceOut* create(CCActionInterval* pAction);
};

class CCEaseBounceInOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseBounceInOut* create(CCActionInterval* pAction);
};

// Pulls back a little before going (overshoot 1.70158).
class CCEaseBackIn : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseBackIn* create(CCActionInterval* pAction);
};

// Overshoots a little and comes back.
class CCEaseBackOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseBackOut* create(CCActionInterval* pAction);
};

class CCEaseBackInOut : public CCActionEase
{
public:
    virtual void update(float time);
    virtual CCActionInterval* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCEaseBackInOut* create(CCActionInterval* pAction);
};

NS_CC_END

#endif
