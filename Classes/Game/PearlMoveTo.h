#ifndef __PEARL_MOVE_TO_H__
#define __PEARL_MOVE_TO_H__

#include "actions/CCActionInterval.h"

// Moves a node in a straight line to 15 points past its end point by 0.8 of the duration, then
// settles back onto the end point. A move whose start is its end keeps the node on the end.
class CCPearlMoveTo : public cocos2d::CCActionInterval
{
public:
    static CCPearlMoveTo* create(float duration, const cocos2d::CCPoint& endPoint);

    bool initWithDuration(float duration, const cocos2d::CCPoint& endPoint);
    virtual cocos2d::CCObject* copyWithZone(cocos2d::CCZone* pZone);
    virtual void startWithTarget(cocos2d::CCNode* pTarget);
    virtual void update(float t);

    const cocos2d::CCPoint& getEndPoint() const { return m_endPoint; }

    static const float kOvershoot;
    static const float kTurnTime;

protected:
    cocos2d::CCPoint m_endPoint;
    cocos2d::CCPoint m_startPoint;
    cocos2d::CCPoint m_delta;
};

#endif
