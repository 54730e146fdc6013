#ifndef __SPINE_SKELETON_ANIMATION_H__
#define __SPINE_SKELETON_ANIMATION_H__

#include <functional>
#include <memory>
#include <vector>
#include "render/CCRenderBackend.h"
#include "scene/CCNode.h"
#include "spine/TrackEntry.h"

namespace cocos2d {
class CCTexture2D;
}

namespace spine {

class spAnimationState;
class spAtlas;
class spSkeleton;
class spSkeletonData;

// A skeletal-animation node made from a skeleton file and an atlas (formats in FORMAT.md),
// driven by named animations on tracks. The skeleton's root sits at the node's position; the
// content size stays zero, so the anchor point moves nothing. The node's colour and opacity
// (and actions that change them) act on every slot. It draws its region attachments as
// textured triangles in draw order.
class SkeletonAnimation : public cocos2d::CCNodeRGBA
{
public:
    // Files are read through the file utilities. Null, with one log line, when either file is
    // missing or unreadable. A scale of 0 means 1 / the director's content scale factor.
    static SkeletonAnimation* createWithFile(const char* skeletonDataFile, const char* atlasFile, float scale = 0);
    virtual ~SkeletonAnimation();

    // Null, with a log line, for an unknown animation name or a bad track.
    spTrackEntry* setAnimation(int trackIndex, const char* name, bool loop);
    spTrackEntry* addAnimation(int trackIndex, const char* name, bool loop, float delay = 0);
    spTrackEntry* getCurrent(int trackIndex = 0);
    void setMix(const char* fromAnimation, const char* toAnimation, float duration);
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    // Start, end and completion of track entries, after the frame's update.
    void setAnimationListener(std::function<void(int trackIndex, spEventType type, int loopCount)> listener);

    spSkeleton* getSkeleton() { return m_skeleton.get(); }
    spAnimationState* getState() { return m_state.get(); }

    virtual void onEnter();
    virtual void onExit();
    virtual void update(float deltaTime);
    virtual void draw();

    // Multiplies the time of every track: 0 freezes the figure, 0.5 plays at half speed.
    float timeScale = 1.0f;

private:
    SkeletonAnimation();
    bool initWithFiles(const char* skeletonDataFile, const char* atlasFile, float scale);
    void pose();
    void flush(cocos2d::CCRenderHandle texture, const cocos2d::ccBlendFunc& blend);

    std::unique_ptr<spAtlas> m_atlas;
    std::shared_ptr<spSkeletonData> m_data;
    std::unique_ptr<spSkeleton> m_skeleton;
    std::unique_ptr<spAnimationState> m_state;
    std::vector<cocos2d::CCTexture2D*> m_textures;  // one retained texture per atlas page
    std::vector<cocos2d::CCRenderHandle> m_pageHandles;
    std::vector<cocos2d::CCRenderVertex> m_vertices;
    std::vector<unsigned short> m_indices;
};

}  // namespace spine

#endif
