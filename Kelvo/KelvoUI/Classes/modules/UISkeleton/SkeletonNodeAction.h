#ifndef __KELVO_UI_SKELETON_NODE_ACTION_H__
#define __KELVO_UI_SKELETON_NODE_ACTION_H__

#include <string>
#include "actions/CCActionInterval.h"

namespace cocos2d {
class CCArray;
}

namespace KelvoUI {

class CSpriteKeyFrameData;

// Plays one part's time lines on its sprite: the frame follows the time (wrapping while the
// loop flag is set), the transform key frames are interpolated and the image switches at the
// part's image changes. Every action of this kind carries the tag kSkeletonActionTag.
//
// Without finish-clean the action never ends by itself: a non-looping part holds its last pose.
// With finish-clean it ends on the step after its time line (or its maximum loops) ran out and
// blanks its sprite. It cannot be copied.
class CSkeletonNodeAction : public cocos2d::CCActionInterval
{
public:
    enum
    {
        kSkeletonActionTag = -101,
    };

    static CSkeletonNodeAction* create(float fDuration, CSpriteKeyFrameData* pPart, bool bLoop);
    virtual ~CSkeletonNodeAction();

    // Chooses the part's image-change set by name.
    void SetPartName(const char* szName);
    void SetFinishClean(bool bFinishClean) { m_bFinishClean = bFinishClean; }
    bool IsFinishClean() const { return m_bFinishClean; }
    void SetLoop(bool bLoop) { m_bLoop = bLoop; }
    bool IsLoop() const { return m_bLoop; }
    // Below 1: no limit.
    void SetMaxLoops(int nMaxLoops) { m_nMaxLoops = nMaxLoops; }
    int GetMaxLoops() const { return m_nMaxLoops; }
    int GetLoops() const { return m_nLoops; }
    float GetCurrentFrame() const { return m_fCurFrame; }
    float GetTotalTime() const { return m_fTotalTime; }
    const std::string& GetPartName() const { return m_strPartName; }

    void step(float dt) override;
    bool isDone() override;
    void stop() override;
    cocos2d::CCObject* copyWithZone(cocos2d::CCZone* pZone) override;

private:
    CSkeletonNodeAction(CSpriteKeyFrameData* pPart, bool bLoop);

    void applyImage(float fFrame);
    void applyTransform(float fFrame);

    CSpriteKeyFrameData* m_pPart;
    cocos2d::CCArray* m_pFrameAnimations;
    std::string m_strPartName;
    float m_fCurFrame;
    float m_fLastFrame;
    float m_fTotalTime;
    int m_nLoops;
    int m_nMaxLoops;
    bool m_bLoop;
    bool m_bFinishClean;
    bool m_bDone;
};

}  // namespace KelvoUI

#endif
