#ifndef __CC_TOUCH_H__
#define __CC_TOUCH_H__

#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

// One finger. Locations "in view" are design points with y down, as the view reports them;
// the others are GL points (y up), as nodes use them.
class CCTouch : public CCObject
{
public:
    CCTouch() : m_nId(0), m_startPointCaptured(false) {}

    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    // getLocation() - getPreviousLocation().
    CCPoint getDelta() const;
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // The previous location becomes the old current one; the first call also sets the start.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

private:
    int m_nId;
    bool m_startPointCaptured;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

// The event that comes with a touch phase; it carries nothing of its own.
class CCEvent : public CCObject
{
};

NS_CC_END

#endif
