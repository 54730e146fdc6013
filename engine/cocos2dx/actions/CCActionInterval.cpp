#include "actions/CCActionInterval.h"

#include <algorithm>

NS_CC_BEGIN

CCActionInterval* CCActionInterval::create(float d)
{
    CCActionInterval* pAction = new CCActionInterval();
    pAction->initWithDuration(d);
    pAction->autorelease();
    return pAction;
}

bool CCActionInterval::initWithDuration(float d)
{
    m_fDuration = d;
    // A zero duration would divide by zero; the smallest positive one stands in.
    if (m_fDuration == 0) m_fDuration = FLT_EPSILON;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = NULL;
    CCActionInterval* pCopy = NULL;
    if (pZone && pZone->m_pCopyObject) {
        pCopy = (CCActionInterval*)(pZone->m_pCopyObject);
    } else {
        pCopy = new CCActionInterval();
        pZone = pNewZone = new CCZone(pCopy);
    }
    CCFiniteTimeAction::copyWithZone(pZone);
    CC_SAFE_DELETE(pNewZone);
    pCopy->initWithDuration(m_fDuration);
    return pCopy;
}

bool CCActionInterval::isDone() { return m_elapsed >= m_fDuration; }

void CCActionInterval::step(float dt)
{
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    this->update(std::max(0.0f, std::min(1.0f, m_elapsed / std::max(m_fDuration, FLT_EPSILON))));
}

void CCActionInterval::setAmplitudeRate(float amp)
{
    CC_UNUSED_PARAM(amp);
    CCLog("CCActionInterval::setAmplitudeRate: subclass should implement this");
}

float CCActionInterval::getAmplitudeRate()
{
    CCLog("CCActionInterval::getAmplitudeRate: subclass should implement this");
    return 0;
}

void CCActionInterval::startWithTarget(CCNode* pTarget)
{
    CCFiniteTimeAction::startWithTarget(pTarget);
    m_elapsed = 0.0f;
    m_bFirstTick = true;
}

CCActionInterval* CCActionInterval::reverse()
{
    CCLog("CCActionInterval::reverse: this action cannot be reversed");
    return NULL;
}

NS_CC_END
