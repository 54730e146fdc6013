#ifndef __CC_ANIMATE_H__
#define __CC_ANIMATE_H__

#include <vector>
#include "actions/CCActionInterval.h"

NS_CC_BEGIN

class CCAnimation;
class CCSpriteFrame;

// Plays an animation on a sprite: each frame shows from its share of the loop's duration on;
// frames passed within one step are shown in turn, the last one stays. With the animation's
// restore flag the sprite gets its original frame back when the action stops.
class CCAnimate : public CCActionInterval
{
public:
    CCAnimate();
    ~CCAnimate();

    static CCAnimate* create(CCAnimation* pAnimation);
    bool initWithAnimation(CCAnimation* pAnimation);

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    virtual void update(float t);
    virtual CCActionInterval* reverse();

    CCAnimation* getAnimation() { return m_pAnimation; }
    void setAnimation(CCAnimation* animation);

protected:
    std::vector<float> m_splitTimes;
    int m_nNextFrame;
    CCSpriteFrame* m_pOrigFrame;
    unsigned int m_uExecutedLoops;
    CCAnimation* m_pAnimation;
};

NS_CC_END

#endif
