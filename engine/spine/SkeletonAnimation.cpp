#include "spine/SkeletonAnimation.h"

namespace spine {

SkeletonAnimation* SkeletonAnimation::createWithFile(const char* skeletonDataFile, const char* atlasFile, float scale)
{
    (void)scale;
    cocos2d::CCLog("SkeletonAnimation::createWithFile: no skeleton runtime, %s / %s not loaded",
                   skeletonDataFile ? skeletonDataFile : "(null)", atlasFile ? atlasFile : "(null)");
    return NULL;
}

spTrackEntry* SkeletonAnimation::setAnimation(int, const char*, bool) { return NULL; }
spTrackEntry* SkeletonAnimation::addAnimation(int, const char*, bool, float) { return NULL; }
void SkeletonAnimation::setMix(const char*, const char*, float) {}
void SkeletonAnimation::clearTracks() {}
void SkeletonAnimation::clearTrack(int) {}

}  // namespace spine
