#ifndef __KELVO_UI_SPRITE_KEY_FRAME_DATA_H__
#define __KELVO_UI_SPRITE_KEY_FRAME_DATA_H__

#include <string>
#include <vector>
#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace cocos2d {
class CCArray;
class CCDictionary;
}

namespace KelvoUI {

class CKeyFrameBase;
class CKeyFrameData;
class CKeyFrameAnimation;

// One part of a skeleton: its place in the parts' tree, its transform key frames and its sets
// of image changes by set name. Both kinds of time line are sorted by frame number with no two
// entries on one frame.
class CSpriteKeyFrameData : public cocos2d::CCObject
{
public:
    explicit CSpriteKeyFrameData(unsigned int uUnused = 0);
    virtual ~CSpriteKeyFrameData();

    // The key frame of the frame number, created in order when missing.
    CKeyFrameData* CreateKeyFrameData(unsigned int uFrame);
    // Ordered insertion into either kind of time line; false for null or a taken frame number.
    bool InsertKeyFrame(cocos2d::CCArray* pArray, CKeyFrameBase* pFrame);
    // The two key frames around fFrame (both the first before it, both the last after it);
    // false without key frames.
    bool GetKeyFrameData(float fFrame, CKeyFrameData** ppFrom, CKeyFrameData** ppTo);
    // The entry of the frame number in the named set, created in order when missing; null for
    // a null name or a set the part does not have.
    CKeyFrameAnimation* CreateKeyFrameAnimation(const char* szSetName, unsigned int uFrame);
    cocos2d::CCArray* GetKeyFrameAnimationArray(const char* szSetName);
    cocos2d::CCArray* CreateKeyFrameAnimationArray(const char* szSetName);
    // The entry in force at a frame: the last one at or before it, else the first.
    CKeyFrameAnimation* GetKeyFrameAnimation(cocos2d::CCArray* pSet, unsigned int uFrame);

    // 0 is stored as 1.
    void SetFrameRate(int nRate);
    // Seconds per frame.
    float GetTicksPerFrame() const;

    std::string m_strName;
    int m_nTag;
    int m_nParentTag;
    unsigned int m_uFrameCount;
    unsigned int m_uFrameRate;
    cocos2d::CCPoint m_anchorPoint;
    cocos2d::CCArray* m_pKeyFrames;
    cocos2d::CCDictionary* m_pFrameAnimations;
    std::vector<int> m_vecChildTag;
};

}  // namespace KelvoUI

#endif
