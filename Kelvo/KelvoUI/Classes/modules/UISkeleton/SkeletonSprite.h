#ifndef __KELVO_UI_SKELETON_SPRITE_H__
#define __KELVO_UI_SKELETON_SPRITE_H__

#include <map>
#include <string>
#include "scene/CCNode.h"

namespace cocos2d {
class CCArray;
class CCSprite;
}

namespace KelvoUI {

class CSkeletonKeyFrameData;
class CSkeletonNodeAction;
class CSpriteKeyFrameData;

// Shows a skeleton record: one engine sprite per part, arranged in the parts' parent tree so
// transforms compose, but drawn flat in part order (later parts over earlier ones, whatever
// their depth or z-order; only a part's own visibility counts). Made with new and owned by
// whoever made it (the skeleton widget).
class CSkeletonSprite : public cocos2d::CCNode
{
public:
    CSkeletonSprite();
    virtual ~CSkeletonSprite();

    // Loads the file through the skeleton cache and rebuilds the part sprites; does nothing for
    // null or for the cache key of the skeleton already shown. framePrefix goes in front of
    // every image name when images are looked up.
    void InitWithSkeletonParts(const char* fileName, const char* framePrefix);
    // Finds the images of all image changes that have none yet.
    void UpdateSpriteFrame(const char* framePrefix);
    // Makes one part's action and runs it on the sprite (paused while the play flag is off).
    CSkeletonNodeAction* CreateSkeletonAtion(cocos2d::CCSprite* sprite, CSpriteKeyFrameData* part);
    // Starts or resumes (play), pauses (not play), or removes (not play, finishClean) the part
    // actions. Off the running scene only the play flag is recorded.
    void PlayAction(bool play, bool finishClean, int maxLoops);
    void SetActionLoop(bool loop);

    bool IsPlay() const { return m_bPlay; }
    bool IsLoop() const { return m_bLoop; }
    CSkeletonKeyFrameData* GetSkeleton() const { return m_pSkeleton; }
    // The part sprites, in part order.
    cocos2d::CCArray* GetPartSprites() const { return m_pPartSprites; }

    void update(float dt) override;
    void visit() override;

private:
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // The part's parent sprite, or this sprite for a root, an unknown parent or a parent that
    // would close a loop of parts.
    cocos2d::CCNode* parentForPart(cocos2d::CCSprite* pSprite, CSpriteKeyFrameData* pPart);
    const char* setNameForTag(int nTag) const;

    bool m_bPlay;
    bool m_bLoop;
    cocos2d::CCArray* m_pPartSprites;
    CSkeletonKeyFrameData* m_pSkeleton;
    std::map<int, std::string> m_mapSetName;
};

}  // namespace KelvoUI

#endif
