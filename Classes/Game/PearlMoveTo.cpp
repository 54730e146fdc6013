/*
 * Moves a node in a straight line a little past its end point and then back onto it. The end point
 * is fixed at creation, but the start and the distance are read when the action starts, and update
 * turns progress into a position from them.
 */
#include "Game/PearlMoveTo.h"

#include <cmath>
#include "scene/CCNode.h"

USING_NS_CC;

const float CCPearlMoveTo::kOvershoot = 15.0f;
const float CCPearlMoveTo::kTurnTime = 0.8f;

CCPearlMoveTo* CCPearlMoveTo::create(float duration, const CCPoint& endPoint)
{
    CCPearlMoveTo* pRet = new CCPearlMoveTo();
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(duration, endPoint));
}

bool CCPearlMoveTo::initWithDuration(float duration, const CCPoint& endPoint)
{
    CCActionInterval::initWithDuration(duration);
    m_endPoint = endPoint;
    return true;
}

CCObject* CCPearlMoveTo::copyWithZone(CCZone* pZone)
{
    CCPearlMoveTo* pCopy = ccCopyActionInto<CCPearlMoveTo, CCActionInterval>(this, pZone);
    pCopy->initWithDuration(m_fDuration, m_endPoint);
    return pCopy;
}

void CCPearlMoveTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    m_startPoint = pTarget->getPosition();
    m_delta = m_endPoint - m_startPoint;
}

void CCPearlMoveTo::update(float t)
{
    if (!m_pTarget) return;
    float fLength = std::sqrt(m_delta.x * m_delta.x + m_delta.y * m_delta.y);
    if (fLength <= 0.0f) {
        // No direction to overshoot along.
        m_pTarget->setPosition(m_endPoint);
        return;
    }
    // The direction scaled to a length of 15: a move of (30, 40) has length 50 and overshoots by
    // (9, 12).
    CCPoint overshoot = m_delta * (kOvershoot / fLength);
    CCPoint pos;
    if (t < kTurnTime) {
        pos = m_startPoint + (m_delta + overshoot) * (t / kTurnTime);
    } else if (t >= 1.0f) {
        // Lands exactly on the end point, free of rounding.
        pos = m_endPoint;
    } else {
        // The overshoot shrinks evenly: at t = 0.9 half of it is left.
        pos = m_startPoint + m_delta + overshoot * (1.0f - (t - kTurnTime) / (1.0f - kTurnTime));
    }
    m_pTarget->setPosition(pos);
}
