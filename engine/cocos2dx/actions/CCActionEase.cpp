/*
 * Runs an interval action along a curve instead of at even speed. An ease holds one retained inner
 * action and takes over its duration; on update it bends the time fraction and hands the result to
 * the inner action's update, so the inner action is never stepped from here. Start and stop are
 * passed on in the same way. A successful initWithAction has to come before anything else, because
 * the other methods use the inner action without a null check. Copying duplicates the inner action
 * too, and reversing wraps the inner action's reverse in a matching ease.
 */
#include "actions/CCActionEase.h"

NS_CC_BEGIN

namespace {

const float kPi = 3.14159265358979f;

// The curves. Containers hand the ends exactly, whatever rounding the formula has there.
float exactEnds(float t, float eased) { return t == 0 ? 0 : (t == 1 ? 1 : eased); }

// At rate 2, t = 0.5 gives 0.25: a slow start and a fast end.
float easeIn(float t, float rate) { return powf(t, rate); }
// The inverse function of easeIn: at rate 2, t = 0.5 gives about 0.707. The rate must not be zero,
// as it is a divisor.
float easeOut(float t, float rate) { return powf(t, 1 / rate); }
float easeInOut(float t, float rate)
{
    // Doubling t lets each half run its own power curve. At rate 2, t = 0.25 gives 0.125 and t =
    // 0.75 gives 0.875; both halves reach 0.5 in the middle, so there is no jump.
    t *= 2;
    return t < 1 ? 0.5f * powf(t, rate) : 1.0f - 0.5f * powf(2 - t, rate);
}

// The formula misses both ends: about -0.00002 at t = 0 and 0.999 at t = 1. exactEnds replaces
// these with 0 and 1, so the inner action still finishes completely.
float expoIn(float t) { return powf(2, 10 * (t - 1)) - 1 * 0.001f; }
// Mirrors the rise of expoIn. It reaches only about 0.99902 at t = 1, which exactEnds also
// corrects.
float expoOut(float t) { return 1 - powf(2, -10 * t); }
float expoInOut(float t)
{
    t /= 0.5f;
    return t < 1 ? 0.5f * powf(2, 10 * (t - 1)) : 0.5f * (2 - powf(2, -10 * (t - 1)));
}

// sineIn(t) equals 1 - sineOut(1 - t), which is why each is the other's reverse: at t = 0.5 they
// give about 0.293 and 0.707.
float sineIn(float t) { return 1 - cosf(t * kPi / 2); }
float sineOut(float t) { return sinf(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (cosf(kPi * t) - 1); }

float elasticIn(float t, float period)
{
    // A quarter period of phase shift puts the sine at -1 when t = 1, so the curve lands on 1.
    // Before that it swings outside the range: with period 0.3, t = 0.85 gives about -0.354, so
    // inner actions must cope with fractions below 0. The period is a divisor and must not be
    // zero.
    float s = period / 4;
    t = t - 1;
    return -powf(2, 10 * t) * sinf((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period)
{
    // The same swing seen from the other end: with period 0.3, t = 0.15 gives about 1.354, past
    // the end value, and then the swings die away towards 1.
    float s = period / 4;
    return powf(2, -10 * t) * sinf((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period)
{
    // A zero period is replaced by 0.45 for this call only. The ease keeps its stored zero, so
    // copies and reverses come through here and get the same replacement.
    if (period == 0) period = 0.3f * 1.5f;
    float s = period / 4;
    // Moves the middle to 0, where both branches give 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * powf(2, 10 * t) * sinf((t - s) * 2 * kPi / period);
    return powf(2, -10 * t) * sinf((t - s) * 2 * kPi / period) * 0.5f + 1;
}

float bounceTime(float t)
{
    // Four parabolas of equal steepness, tested in order of time. 7.5625 is 2.75 squared, so the
    // first reaches 1 at t = 1 / 2.75. Each later one starts and ends at 1 and dips to its added
    // constant: 0.75, 0.9375, then 0.984375. Changing one number alone would break the joins.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceTime(1 - t); }
float bounceOut(float t) { return bounceTime(t); }
// Squeezes bounceIn into the first half and bounceOut into the second. For t = 0.25,
// bounceTime(0.5) is 0.765625, so the result is 0.1171875.
float bounceInOut(float t) { return t < 0.5f ? (1 - bounceTime(1 - t * 2)) * 0.5f : bounceTime(t * 2 - 1) * 0.5f + 0.5f; }

// Sets how far the back curves leave the range: backIn falls to about -0.1 near t = 0.42, and
// backOut rises to about 1.1 near t = 0.58.
const float kOvershoot = 1.70158f;
float backIn(float t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }
float backOut(float t)
{
    t = t - 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}
float backInOut(float t)
{
    // Each half is scaled down by two, so the overshoot is enlarged to keep the dip and the peak
    // near 0.1 beyond the ends.
    const float overshoot = kOvershoot * 1.525f;
    t = t * 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t = t - 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}

// Copies an ease with a copy of its inner action; Init re-creates the ease's own setting.
template <class T, class Init>
CCObject* copyEase(T* pSelf, CCZone* pZone, CCActionInterval* pInner, Init init)
{
    // Copies just the CCActionInterval part; the inner action and any setting come from init
    // below.
    T* pCopy = ccCopyActionInto<T, CCActionInterval>(pSelf, pZone);
    // The copy gets its own inner action, so the two eases can run at the same time on different
    // targets. init retains it, and the release below gives up the reference from copy(), leaving
    // the new ease as owner.
    CCActionInterval* inner = (CCActionInterval*)pInner->copy();
    init(pCopy, inner);
    inner->release();
    return pCopy;
}

}  // namespace

// CCActionEase

CCActionEase* CCActionEase::create(CCActionInterval* pAction)
{
    CCActionEase* pRet = new CCActionEase();
    return ccAutoreleasedAction(pRet, pRet->initWithAction(pAction));
}

bool CCActionEase::initWithAction(CCActionInterval* pAction)
{
    // A null action makes init fail, and create then deletes the new ease and returns null.
    if (!pAction) {
        CCLog("CCActionEase::initWithAction: a null action");
        return false;
    }
    CCActionInterval::initWithDuration(pAction->getDuration());
    // Retain comes before release so that initialising again with the same action cannot destroy
    // it in between.
    pAction->retain();
    CC_SAFE_RELEASE(m_pInner);
    m_pInner = pAction;
    return true;
}

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_pInner); }

CCObject* CCActionEase::copyWithZone(CCZone* pZone)
{
    // This builds a plain CCActionEase unless the zone supplies an object, so a subclass needs its
    // own copyWithZone to keep its type and curve.
    return copyEase(this, pZone, m_pInner, [](CCActionEase* c, CCActionInterval* i) { c->initWithAction(i); });
}

void CCActionEase::startWithTarget(CCNode* pTarget)
{
    // The base call goes first because the next line reads m_pTarget.
    CCActionInterval::startWithTarget(pTarget);
    m_pInner->startWithTarget(m_pTarget);
}

void CCActionEase::stop()
{
    // The inner action is driven only through the ease, so its stop has to be passed on here.
    m_pInner->stop();
    CCActionInterval::stop();
}

// No curve at this level: time goes through unchanged, and subclasses override this to bend it.
void CCActionEase::update(float time) { m_pInner->update(time); }

CCActionInterval* CCActionEase::reverse()
{
    // An inner action that cannot be reversed returns null, and so does the ease; callers must
    // check.
    CCActionInterval* r = m_pInner->reverse();
    return r ? create(r) : NULL;
}

// CCEaseRateAction

CCEaseRateAction* CCEaseRateAction::create(CCActionInterval* pAction, float fRate)
{
    CCEaseRateAction* pRet = new CCEaseRateAction();
    return ccAutoreleasedAction(pRet, pRet->initWithAction(pAction, fRate));
}

bool CCEaseRateAction::initWithAction(CCActionInterval* pAction, float fRate)
{
    m_fRate = fRate;
    return CCActionEase::initWithAction(pAction);
}

CCObject* CCEaseRateAction::copyWithZone(CCZone* pZone)
{
    // A lambda cannot capture a member by name, so the rate goes through a local.
    float rate = m_fRate;
    return copyEase(this, pZone, m_pInner, [rate](CCEaseRateAction* c, CCActionInterval* i) { c->initWithAction(i, rate); });
}

CCActionInterval* CCEaseRateAction::reverse()
{
    CCActionInterval* r = m_pInner->reverse();
    // Rate 2 becomes 0.5, and reversing again restores 2. A zero rate has no usable reciprocal.
    return r ? create(r, 1 / m_fRate) : NULL;
}

// The rate eases: each names its curve, and the ease and rate that reverse it.
#define CC_RATE_EASE(Name, Curve, Reverse, ReverseRate)                                                         \
    Name* Name::create(CCActionInterval* pAction, float fRate)                                                  \
    {                                                                                                           \
        Name* pRet = new Name();                                                                                \
        return ccAutoreleasedAction(pRet, pRet->initWithAction(pAction, fRate));                                        \
    }                                                                                                           \
    CCObject* Name::copyWithZone(CCZone* pZone)                                                                 \
    {                                                                                                           \
        float rate = m_fRate;                                                                                   \
        return copyEase(this, pZone, m_pInner, [rate](Name* c, CCActionInterval* i) { c->initWithAction(i, rate); }); \
    }                                                                                                           \
    void Name::update(float time) { m_pInner->update(exactEnds(time, Curve(time, m_fRate))); }                  \
    CCActionInterval* Name::reverse()                                                                           \
    {                                                                                                           \
        CCActionInterval* r = m_pInner->reverse();                                                              \
        return r ? Reverse::create(r, ReverseRate) : NULL;                                                      \
    }

CC_RATE_EASE(CCEaseIn, easeIn, CCEaseIn, 1 / m_fRate)
CC_RATE_EASE(CCEaseOut, easeOut, CCEaseOut, 1 / m_fRate)
CC_RATE_EASE(CCEaseInOut, easeInOut, CCEaseInOut, m_fRate)

// The eases without a setting.
#define CC_PLAIN_EASE(Name, Curve, Reverse)                                                                     \
    Name* Name::create(CCActionInterval* pAction)                                                               \
    {                                                                                                           \
        Name* pRet = new Name();                                                                                \
        return ccAutoreleasedAction(pRet, pRet->initWithAction(pAction));                                               \
    }                                                                                                           \
    CCObject* Name::copyWithZone(CCZone* pZone)                                                                 \
    {                                                                                                           \
        return copyEase(this, pZone, m_pInner, [](Name* c, CCActionInterval* i) { c->initWithAction(i); });      \
    }                                                                                                           \
    void Name::update(float time) { m_pInner->update(exactEnds(time, Curve(time))); }                           \
    CCActionInterval* Name::reverse()                                                                           \
    {                                                                                                           \
        CCActionInterval* r = m_pInner->reverse();                                                              \
        return r ? Reverse::create(r) : NULL;                                                                   \
    }

CC_PLAIN_EASE(CCEaseExponentialIn, expoIn, CCEaseExponentialOut)
CC_PLAIN_EASE(CCEaseExponentialOut, expoOut, CCEaseExponentialIn)
CC_PLAIN_EASE(CCEaseExponentialInOut, expoInOut, CCEaseExponentialInOut)
CC_PLAIN_EASE(CCEaseSineIn, sineIn, CCEaseSineOut)
CC_PLAIN_EASE(CCEaseSineOut, sineOut, CCEaseSineIn)
CC_PLAIN_EASE(CCEaseSineInOut, sineInOut, CCEaseSineInOut)
CC_PLAIN_EASE(CCEaseBounceIn, bounceIn, CCEaseBounceOut)
CC_PLAIN_EASE(CCEaseBounceOut, bounceOut, CCEaseBounceIn)
CC_PLAIN_EASE(CCEaseBounceInOut, bounceInOut, CCEaseBounceInOut)
CC_PLAIN_EASE(CCEaseBackIn, backIn, CCEaseBackOut)
CC_PLAIN_EASE(CCEaseBackOut, backOut, CCEaseBackIn)
CC_PLAIN_EASE(CCEaseBackInOut, backInOut, CCEaseBackInOut)

// CCEaseElastic

CCEaseElastic* CCEaseElastic::create(CCActionInterval* pAction, float fPeriod)
{
    CCEaseElastic* pRet = new CCEaseElastic();
    return ccAutoreleasedAction(pRet, pRet->initWithAction(pAction, fPeriod));
}

bool CCEaseElastic::initWithAction(CCActionInterval* pAction, float fPeriod)
{
    // The period is a fraction of the whole duration, not seconds, because the curves work on time
    // from 0 to 1.
    m_fPeriod = fPeriod;
    return CCActionEase::initWithAction(pAction);
}

CCObject* CCEaseElastic::copyWithZone(CCZone* pZone)
{
    float period = m_fPeriod;
    return copyEase(this, pZone, m_pInner, [period](CCEaseElastic* c, CCActionInterval* i) { c->initWithAction(i, period); });
}

CCActionInterval* CCEaseElastic::reverse()
{
    // The general form does not say which curve to mirror, so it returns null even if the inner
    // action could be reversed.
    CCLog("CCEaseElastic::reverse: only its In, Out and InOut forms can be reversed");
    return NULL;
}

// Defines the methods of one elastic ease. The reverse keeps the period and changes only the
// curve.
#define CC_ELASTIC_EASE(Name, Curve, Reverse)                                                                   \
    Name* Name::create(CCActionInterval* pAction, float fPeriod)                                                \
    {                                                                                                           \
        Name* pRet = new Name();                                                                                \
        return ccAutoreleasedAction(pRet, pRet->initWithAction(pAction, fPeriod));                                      \
    }                                                                                                           \
    CCObject* Name::copyWithZone(CCZone* pZone)                                                                 \
    {                                                                                                           \
        float period = m_fPeriod;                                                                               \
        return copyEase(this, pZone, m_pInner, [period](Name* c, CCActionInterval* i) { c->initWithAction(i, period); }); \
    }                                                                                                           \
    void Name::update(float time) { m_pInner->update(exactEnds(time, Curve(time, m_fPeriod))); }                \
    CCActionInterval* Name::reverse()                                                                           \
    {                                                                                                           \
        CCActionInterval* r = m_pInner->reverse();                                                              \
        return r ? Reverse::create(r, m_fPeriod) : NULL;                                                        \
    }

// In and Out swap because elasticIn(t) equals 1 - elasticOut(1 - t) for the same period; InOut
// mirrors itself.
CC_ELASTIC_EASE(CCEaseElasticIn, elasticIn, CCEaseElasticOut)
CC_ELASTIC_EASE(CCEaseElasticOut, elasticOut, CCEaseElasticIn)
CC_ELASTIC_EASE(CCEaseElasticInOut, elasticInOut, CCEaseElasticInOut)

NS_CC_END
