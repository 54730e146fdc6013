/*
 * Keeps one finger's start, previous and current points as the view reports them, and converts
 * them to GL points through the director on each request.
 */
#include "touch/CCTouch.h"

#include "director/CCDirector.h"

NS_CC_BEGIN

CCPoint CCTouch::getLocation() const { return CCDirector::sharedDirector()->convertToGL(m_point); }
CCPoint CCTouch::getPreviousLocation() const { return CCDirector::sharedDirector()->convertToGL(m_prevPoint); }
CCPoint CCTouch::getStartLocation() const { return CCDirector::sharedDirector()->convertToGL(m_startPoint); }
CCPoint CCTouch::getDelta() const { return getLocation() - getPreviousLocation(); }

void CCTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    // Saved before m_point is overwritten, or the delta would be zero.
    m_prevPoint = m_point;
    m_point.x = x;
    m_point.y = y;
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

NS_CC_END
