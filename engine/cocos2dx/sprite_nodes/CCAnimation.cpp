/*
 * Holds an animation as an array of frames, each a sprite frame with a length in delay units, and
 * the seconds one unit lasts. The initialisers and addSpriteFrame keep the running total of units
 * in step with the array, and getDuration multiplies that total by the unit's length. An
 * initialiser has to run before frames are added, because the constructor leaves the array null.
 * Copies are deep, down to the sprite frames and user info.
 */
#include "sprite_nodes/CCAnimation.h"

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

CCAnimationFrame::CCAnimationFrame() : m_pSpriteFrame(NULL), m_fDelayUnits(0.0f), m_pUserInfo(NULL) {}

CCAnimationFrame::~CCAnimationFrame()
{
    CC_SAFE_RELEASE(m_pSpriteFrame);
    CC_SAFE_RELEASE(m_pUserInfo);
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo)
{
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* frame)
{
    // Retained before the old one is released, so setting the frame already held cannot destroy
    // it.
    CC_SAFE_RETAIN(frame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = frame;
}

void CCAnimationFrame::setUserInfo(CCDictionary* info)
{
    CC_SAFE_RETAIN(info);
    CC_SAFE_RELEASE(m_pUserInfo);
    m_pUserInfo = info;
}

// The copies made here arrive with a reference of their own; the new frame retains them too, so
// both are released once it has them.
CCObject* CCAnimationFrame::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    CCAnimationFrame* pCopy = new CCAnimationFrame();
    CCSpriteFrame* frame = m_pSpriteFrame ? (CCSpriteFrame*)m_pSpriteFrame->copy() : NULL;
    CCDictionary* info = m_pUserInfo ? (CCDictionary*)m_pUserInfo->copy() : NULL;
    pCopy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    CC_SAFE_RELEASE(frame);
    CC_SAFE_RELEASE(info);
    return pCopy;
}

CCAnimation::CCAnimation()
    : m_fTotalDelayUnits(0.0f), m_fDelayPerUnit(0.0f), m_pFrames(NULL), m_bRestoreOriginalFrame(false), m_uLoops(1)
{
}

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

CCAnimation* CCAnimation::create()
{
    CCAnimation* a = new CCAnimation();
    a->init();
    a->autorelease();
    return a;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delay)
{
    CCAnimation* a = new CCAnimation();
    a->initWithSpriteFrames(frames, delay);
    a->autorelease();
    return a;
}

// Despite the parameter's name, the array must hold CCAnimationFrame objects: the initialiser
// skips anything else, names included.
CCAnimation* CCAnimation::create(CCArray* arrayOfAnimationFrameNames, float delayPerUnit, unsigned int loops)
{
    CCAnimation* a = new CCAnimation();
    a->initWithAnimationFrames(arrayOfAnimationFrameNames, delayPerUnit, loops);
    a->autorelease();
    return a;
}

bool CCAnimation::init() { return initWithSpriteFrames(NULL, 0.0f); }

// Wraps each sprite frame in an animation frame one unit long, so the delay is the seconds per
// frame: 4 frames at 0.1 give 4 units and a duration of 0.4. A null array leaves the animation
// empty, which is how init() uses it.
bool CCAnimation::initWithSpriteFrames(CCArray* pFrames, float delay)
{
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    CCArray* frames = CCArray::create();
    setFrames(frames);
    m_fTotalDelayUnits = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(pFrames, obj)
    {
        CCSpriteFrame* frame = dynamic_cast<CCSpriteFrame*>(obj);
        if (!frame) continue;
        CCAnimationFrame* animFrame = new CCAnimationFrame();
        animFrame->initWithSpriteFrame(frame, 1, NULL);
        m_pFrames->addObject(animFrame);
        animFrame->release();
        m_fTotalDelayUnits++;
    }
    return true;
}

// Takes the frames as they are, shared with the caller, and sums their own units: lengths of 1, 2
// and 1 at 0.5 seconds a unit total 4 units, or 2 seconds for one pass. The loop count does not
// enter the duration.
bool CCAnimation::initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops)
{
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    setFrames(CCArray::create());
    m_fTotalDelayUnits = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(arrayOfAnimationFrames, obj)
    {
        CCAnimationFrame* frame = dynamic_cast<CCAnimationFrame*>(obj);
        if (!frame) continue;
        m_pFrames->addObject(frame);
        m_fTotalDelayUnits += frame->getDelayUnits();
    }
    return true;
}

// Swaps the array alone; the total of delay units is left as it was, so both initialisers recount
// it afterwards.
void CCAnimation::setFrames(CCArray* frames)
{
    CC_SAFE_RETAIN(frames);
    CC_SAFE_RELEASE(m_pFrames);
    m_pFrames = frames;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* pFrame)
{
    if (!pFrame) return;
    CCAnimationFrame* animFrame = new CCAnimationFrame();
    animFrame->initWithSpriteFrame(pFrame, 1.0f, NULL);
    m_pFrames->addObject(animFrame);
    animFrame->release();
    m_fTotalDelayUnits++;
}

void CCAnimation::addSpriteFrameWithFileName(const char* pszFileName)
{
    CCTexture2D* texture = pszFileName ? CCTextureCache::sharedTextureCache()->addImage(pszFileName) : NULL;
    if (!texture) return;
    // The frame covers the whole texture, from its origin to its content size.
    CCRect rect = CCRectZero;
    rect.size = texture->getContentSize();
    addSpriteFrame(CCSpriteFrame::createWithTexture(texture, rect));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect)
{
    addSpriteFrame(CCSpriteFrame::createWithTexture(pobTexture, rect));
}

float CCAnimation::getDuration() { return m_fTotalDelayUnits * m_fDelayPerUnit; }

CCObject* CCAnimation::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    CCAnimation* pCopy = new CCAnimation();
    CCArray* frames = CCArray::create();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_pFrames, obj)
    {
        CCObject* frame = obj->copy();
        frames->addObject(frame);
        frame->release();
    }
    // Recounts the total from the copied frames. The restore flag is not among its arguments and
    // is carried over separately.
    pCopy->initWithAnimationFrames(frames, m_fDelayPerUnit, m_uLoops);
    pCopy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return pCopy;
}

NS_CC_END
