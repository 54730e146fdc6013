#ifndef __KELVO_UI_KEY_FRAME_DATA_H__
#define __KELVO_UI_KEY_FRAME_DATA_H__

#include <string>
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"

namespace cocos2d {
class CCSpriteFrame;
}

namespace KelvoUI {

// One point of a part's time line, by frame number.
class CKeyFrameBase : public cocos2d::CCObject
{
public:
    explicit CKeyFrameBase(unsigned int uFrame) : m_uFrame(uFrame) {}

    unsigned int getFrame() const { return m_uFrame; }

protected:
    unsigned int m_uFrame;
};

// One transform key frame of a part. Positions are in the file's units.
class CKeyFrameData : public CKeyFrameBase
{
public:
    explicit CKeyFrameData(unsigned int uFrame);

    // This key frame becomes the time line's state at fFrame between from and to (in either
    // order of being equal); its own frame number stays.
    void Lerp(const CKeyFrameData& from, const CKeyFrameData& to, float fFrame);

    cocos2d::CCPoint m_pos;
    float m_fRotation;
    float m_fScaleX;
    float m_fScaleY;
    float m_fSkewX;
    float m_fSkewY;
    cocos2d::ccColor3B m_color;
    unsigned char m_cOpacity;
    bool m_bVisible;

private:
    // The values only: a CCObject's reference count must never be copied.
    void assignValues(const CKeyFrameData& other);
};

// One image change of a part: the image applies from its frame on.
class CKeyFrameAnimation : public CKeyFrameBase
{
public:
    explicit CKeyFrameAnimation(unsigned int uFrame);
    virtual ~CKeyFrameAnimation();

    void SetSpriteFrame(cocos2d::CCSpriteFrame* pFrame);
    cocos2d::CCSpriteFrame* GetSpriteFrame() const { return m_pSpriteFrame; }
    // The name as the file gives it, converted from UTF-8; null leaves it unchanged.
    void SetTextrueName(const char* szName);
    const std::string& GetTextureName() const { return m_strTextureName; }

private:
    cocos2d::CCSpriteFrame* m_pSpriteFrame;
    std::string m_strTextureName;
};

}  // namespace KelvoUI

#endif
