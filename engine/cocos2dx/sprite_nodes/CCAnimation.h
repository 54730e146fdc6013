#ifndef __CC_ANIMATION_H__
#define __CC_ANIMATION_H__

#include "base/CCObject.h"
#include "base/CCGeometry.h"

NS_CC_BEGIN

class CCArray;
class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

// One frame of an animation: a sprite frame shown for delayUnits units of the animation's
// delay per unit.
class CCAnimationFrame : public CCObject
{
public:
    CCAnimationFrame();
    virtual ~CCAnimationFrame();
    virtual CCObject* copyWithZone(CCZone* pZone);

    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);

    CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
    void setSpriteFrame(CCSpriteFrame* frame);
    float getDelayUnits() { return m_fDelayUnits; }
    void setDelayUnits(float units) { m_fDelayUnits = units; }
    CCDictionary* getUserInfo() { return m_pUserInfo; }
    void setUserInfo(CCDictionary* info);

protected:
    CCSpriteFrame* m_pSpriteFrame;
    float m_fDelayUnits;
    CCDictionary* m_pUserInfo;
};

// A sequence of frames with a delay per unit; CCAnimate plays it on a sprite.
class CCAnimation : public CCObject
{
public:
    CCAnimation();
    ~CCAnimation();

    static CCAnimation* create();
    // An array of CCSpriteFrame, each one unit long.
    static CCAnimation* createWithSpriteFrames(CCArray* arrayOfSpriteFrameNames, float delay = 0.0f);
    // An array of CCAnimationFrame.
    static CCAnimation* create(CCArray* arrayOfAnimationFrameNames, float delayPerUnit, unsigned int loops);

    bool init();
    bool initWithSpriteFrames(CCArray* pFrames, float delay = 0.0f);
    bool initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops);
    virtual CCObject* copyWithZone(CCZone* pZone);

    void addSpriteFrame(CCSpriteFrame* pFrame);
    // Null-safe: a file that cannot be loaded adds nothing.
    void addSpriteFrameWithFileName(const char* pszFileName);
    void addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect);

    // Seconds of one loop.
    float getDuration();
    float getTotalDelayUnits() { return m_fTotalDelayUnits; }
    float getDelayPerUnit() { return m_fDelayPerUnit; }
    void setDelayPerUnit(float delay) { m_fDelayPerUnit = delay; }
    CCArray* getFrames() { return m_pFrames; }
    void setFrames(CCArray* frames);
    bool getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    unsigned int getLoops() { return m_uLoops; }
    void setLoops(unsigned int loops) { m_uLoops = loops; }

protected:
    float m_fTotalDelayUnits;
    float m_fDelayPerUnit;
    CCArray* m_pFrames;
    bool m_bRestoreOriginalFrame;
    unsigned int m_uLoops;
};

NS_CC_END

#endif
