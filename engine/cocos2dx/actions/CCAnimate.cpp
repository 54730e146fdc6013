/*
 * Turns the progress value of an interval action into sprite frames. initWithAnimation() converts
 * the frames' delay units into start times within one loop and sets the duration to cover all
 * loops; update() then moves m_nNextFrame forward through those times and rewinds it when a new
 * loop begins. startWithTarget() resets that state and saves the frame to restore, which stop()
 * puts back. A target that is not a CCSprite is accepted, but no frames are set on it.
 */
#include "actions/CCAnimate.h"

#include <cmath>
#include "base/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_BEGIN

CCAnimate::CCAnimate() : m_nNextFrame(0), m_pOrigFrame(NULL), m_uExecutedLoops(0), m_pAnimation(NULL) {}

CCAnimate::~CCAnimate()
{
    CC_SAFE_RELEASE(m_pAnimation);
    CC_SAFE_RELEASE(m_pOrigFrame);
}

CCAnimate* CCAnimate::create(CCAnimation* pAnimation)
{
    CCAnimate* a = new CCAnimate();
    if (!a->initWithAnimation(pAnimation)) {
        delete a;
        return NULL;
    }
    a->autorelease();
    return a;
}

bool CCAnimate::initWithAnimation(CCAnimation* pAnimation)
{
    if (!pAnimation) {
        CCLog("CCAnimate::initWithAnimation: the animation is null");
        return false;
    }
    float singleDuration = pAnimation->getDuration();
    if (!initWithDuration(singleDuration * pAnimation->getLoops())) return false;
    m_nNextFrame = 0;
    setAnimation(pAnimation);
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    m_uExecutedLoops = 0;

    // Each frame's start as a fraction of one loop.
    m_splitTimes.clear();
    float units = pAnimation->getTotalDelayUnits();
    float accumUnits = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(pAnimation->getFrames(), obj)
    {
        CCAnimationFrame* frame = (CCAnimationFrame*)obj;
        // Delay units 1, 1 and 2 give the starts 0, 0.25 and 0.5. With no units in total the
        // starts are all 0, and the first update runs through to the last frame.
        m_splitTimes.push_back(units > 0 ? accumUnits / units : 0.0f);
        accumUnits += frame->getDelayUnits();
    }
    return true;
}

// Retaining first keeps the object alive when the same animation is set again. The duration and
// split times are not recalculated here; initWithAnimation() does that.
void CCAnimate::setAnimation(CCAnimation* animation)
{
    CC_SAFE_RETAIN(animation);
    CC_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = animation;
}

CCObject* CCAnimate::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = NULL;
    CCAnimate* pCopy = NULL;
    if (pZone && pZone->m_pCopyObject) {
        pCopy = (CCAnimate*)pZone->m_pCopyObject;
    } else {
        pCopy = new CCAnimate();
        pZone = pNewZone = new CCZone(pCopy);
    }
    CCActionInterval::copyWithZone(pZone);
    CCAnimation* animation = (CCAnimation*)m_pAnimation->copy();
    pCopy->initWithAnimation(animation);
    // copy() handed over a reference and initWithAnimation() took its own, so this one is given
    // back.
    animation->release();
    CC_SAFE_DELETE(pNewZone);
    return pCopy;
}

void CCAnimate::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    CCSprite* sprite = dynamic_cast<CCSprite*>(pTarget);
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    if (sprite && m_pAnimation->getRestoreOriginalFrame()) {
        m_pOrigFrame = sprite->displayFrame();
        m_pOrigFrame->retain();
    }
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop()
{
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    // Must come before the base class's stop(), which clears m_pTarget.
    if (sprite && m_pOrigFrame && m_pAnimation->getRestoreOriginalFrame()) sprite->setDisplayFrame(m_pOrigFrame);
    CCActionInterval::stop();
}

void CCAnimate::update(float t)
{
    // At exactly 1 the wrap is skipped: with two loops it would turn 2 into 0 and rewind to the
    // first frame, while an unwrapped 1 passes the remaining starts and ends on the last frame.
    // Earlier, 0.6 becomes 1.2, which is 0.2 into the second loop.
    if (t < 1.0f) {
        t *= m_pAnimation->getLoops();
        unsigned int loopNumber = (unsigned int)t;
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            m_uExecutedLoops++;
        }
        t = fmodf(t, 1.0f);
    }
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!sprite) return;
    CCArray* frames = m_pAnimation->getFrames();
    int numberOfFrames = (int)frames->count();
    for (int i = m_nNextFrame; i < numberOfFrames && i < (int)m_splitTimes.size(); i++) {
        if (m_splitTimes[i] > t) break;
        CCAnimationFrame* frame = (CCAnimationFrame*)frames->objectAtIndex(i);
        sprite->setDisplayFrame(frame->getSpriteFrame());
        m_nNextFrame = i + 1;
    }
}

CCActionInterval* CCAnimate::reverse()
{
    CCArray* oldFrames = m_pAnimation->getFrames();
    CCArray* newFrames = CCArray::createWithCapacity(oldFrames->count());
    CCObject* obj = NULL;
    CCARRAY_FOREACH_REVERSE(oldFrames, obj)
    {
        // Copied so that the two animations do not share frame objects; newFrames retains the
        // copy, hence the release below.
        CCObject* copy = obj->copy();
        newFrames->addObject(copy);
        copy->release();
    }
    CCAnimation* newAnim =
        CCAnimation::create(newFrames, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    newAnim->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return create(newAnim);
}

NS_CC_END
