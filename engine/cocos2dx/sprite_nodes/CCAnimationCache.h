#ifndef __CC_ANIMATION_CACHE_H__
#define __CC_ANIMATION_CACHE_H__

#include "base/CCObject.h"

NS_CC_BEGIN

class CCAnimation;
class CCDictionary;

// Animations by name. The cache holds one reference to each.
class CCAnimationCache : public CCObject
{
public:
    CCAnimationCache();
    ~CCAnimationCache();

    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    bool init();
    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    // Null when no animation has that name.
    CCAnimation* animationByName(const char* name);

private:
    CCDictionary* m_pAnimations;
};

NS_CC_END

#endif
