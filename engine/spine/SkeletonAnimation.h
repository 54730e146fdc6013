#ifndef __SPINE_SKELETON_ANIMATION_H__
#define __SPINE_SKELETON_ANIMATION_H__

#include "scene/CCNode.h"

namespace spine {

struct spTrackEntry
{
    float endTime;
};

// A skeletal-animation node made from a skeleton file and an atlas. Until the runtime lands,
// createWithFile answers null and callers carry on without the animation.
class SkeletonAnimation : public cocos2d::CCNodeRGBA
{
public:
    static SkeletonAnimation* createWithFile(const char* skeletonDataFile, const char* atlasFile, float scale = 0);

    spTrackEntry* setAnimation(int trackIndex, const char* name, bool loop);
    spTrackEntry* addAnimation(int trackIndex, const char* name, bool loop, float delay = 0);
    void setMix(const char* fromAnimation, const char* toAnimation, float duration);
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    float timeScale = 1.0f;
};

}  // namespace spine

#endif
