/*
 * Holds the values of a part's key frames and computes the state between two of them. Lerp turns a
 * frame position into a fraction of the gap, copies an end point at or beyond either end, and
 * otherwise blends field by field. Image key frames are not blended; they own a reference to their
 * sprite frame.
 */
#include "modules/UISkeleton/KeyFrameData.h"

#include "base_inc/KVMethod.h"
#include "sprite_nodes/CCSpriteFrame.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// Equal ends return the value itself, free of rounding.
float lerpFloat(float from, float to, float d) { return from == to ? from : from + d * (to - from); }

// Bytes interpolate in floating point and truncate toward zero.
GLubyte lerpByte(GLubyte from, GLubyte to, float d)
{
    // The subtraction is done in floats so a falling value works: 255 to 0 at 0.5 gives 127.5,
    // stored as 127.
    return from == to ? from : (GLubyte)(int)((float)from + d * ((float)to - (float)from));
}

}  // namespace

CKeyFrameData::CKeyFrameData(unsigned int uFrame)
    : CKeyFrameBase(uFrame),
      m_pos(CCPointZero),
      m_fRotation(0),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_fSkewX(0),
      m_fSkewY(0),
      m_color(ccc3(255, 255, 255)),
      m_cOpacity(255),
      m_bVisible(true)
{
}

// The frame number is left out on purpose, as Lerp's target keeps its own.
void CKeyFrameData::assignValues(const CKeyFrameData& other)
{
    m_pos = other.m_pos;
    m_fRotation = other.m_fRotation;
    m_fScaleX = other.m_fScaleX;
    m_fScaleY = other.m_fScaleY;
    m_fSkewX = other.m_fSkewX;
    m_fSkewY = other.m_fSkewY;
    m_color = other.m_color;
    m_cOpacity = other.m_cOpacity;
    m_bVisible = other.m_bVisible;
}

void CKeyFrameData::Lerp(const CKeyFrameData& from, const CKeyFrameData& to, float fFrame)
{
    // Equal frame numbers would make the division below divide by zero.
    if (from.m_uFrame == to.m_uFrame) {
        assignValues(from);
        return;
    }
    // Converted before subtracting, since unsigned frame numbers would wrap below zero. Between
    // frames 10 and 20, position 12.5 gives 0.25.
    float d = (fFrame - (float)from.m_uFrame) / ((float)to.m_uFrame - (float)from.m_uFrame);
    if (d <= 0) {
        assignValues(from);
        return;
    }
    if (d >= 1) {
        assignValues(to);
        return;
    }
    m_pos.x = lerpFloat(from.m_pos.x, to.m_pos.x, d);
    m_pos.y = lerpFloat(from.m_pos.y, to.m_pos.y, d);
    m_fRotation = lerpFloat(from.m_fRotation, to.m_fRotation, d);
    m_fScaleX = lerpFloat(from.m_fScaleX, to.m_fScaleX, d);
    m_fScaleY = lerpFloat(from.m_fScaleY, to.m_fScaleY, d);
    m_fSkewX = lerpFloat(from.m_fSkewX, to.m_fSkewX, d);
    m_fSkewY = lerpFloat(from.m_fSkewY, to.m_fSkewY, d);
    m_color.r = lerpByte(from.m_color.r, to.m_color.r, d);
    m_color.g = lerpByte(from.m_color.g, to.m_color.g, d);
    m_color.b = lerpByte(from.m_color.b, to.m_color.b, d);
    m_cOpacity = lerpByte(from.m_cOpacity, to.m_cOpacity, d);
    // Visibility cannot be blended, so it holds from's value until d reaches 1.
    m_bVisible = from.m_bVisible;
}

CKeyFrameAnimation::CKeyFrameAnimation(unsigned int uFrame) : CKeyFrameBase(uFrame), m_pSpriteFrame(nullptr) {}

CKeyFrameAnimation::~CKeyFrameAnimation() { CC_SAFE_RELEASE(m_pSpriteFrame); }

void CKeyFrameAnimation::SetSpriteFrame(CCSpriteFrame* pFrame)
{
    // Retaining first keeps the frame alive when the same one is set again and this object holds
    // its last reference.
    CC_SAFE_RETAIN(pFrame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = pFrame;
}

void CKeyFrameAnimation::SetTextrueName(const char* szName)
{
    if (!szName) return;
    KelvoHelper::CKVMethod::utf8_to_mbcs(szName, m_strTextureName);
}

}  // namespace KelvoUI
