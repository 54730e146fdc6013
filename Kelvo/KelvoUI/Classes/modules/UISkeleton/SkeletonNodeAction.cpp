/*
 * Advances one part's animation with the time passed by the action manager and poses the target
 * node. A step turns elapsed time into a frame number, wraps or clamps it at the end of the time
 * line, and applies image and transform when the frame has changed. The action manager asks isDone
 * after a step and calls stop once it answers true, so the end of a finish-clean action is spread
 * over two such queries. The part and the chosen image set are retained for the life of the
 * action.
 */
#include "modules/UISkeleton/SkeletonNodeAction.h"

#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "modules/UISkeleton/KeyFrameData.h"
#include "modules/UISkeleton/SpriteKeyFrameData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// A long stall must not spin: the wraps of one step are bounded.
const int kMaxWrapsPerStep = 100;

// One interpolation result shared by all actions, so a step allocates nothing.
CKeyFrameData& scratchKeyFrame()
{
    // Overwritten by the next action that interpolates, so a result has to be used up within the
    // same step.
    static CKeyFrameData* s_pScratch = new CKeyFrameData(0);
    return *s_pScratch;
}

// The whole frame number; frame counts near the top of the unsigned range saturate.
unsigned int wholeFrame(float fFrame)
{
    if (fFrame <= 0) return 0;
    // 4294967040 is the largest float below 2^32; the next one is 2^32 itself, whose conversion to
    // a 32-bit unsigned is undefined. Ordinary values are cut: 12.9 gives 12.
    return fFrame >= 4294967040.0f ? 0xffffffffu : (unsigned int)fFrame;
}

}  // namespace

CSkeletonNodeAction::CSkeletonNodeAction(CSpriteKeyFrameData* pPart, bool bLoop)
    : m_pPart(pPart),
      m_pFrameAnimations(nullptr),
      m_fCurFrame(0),
      m_fLastFrame(0),
      m_fTotalTime(0),
      m_nLoops(0),
      m_nMaxLoops(0),
      m_bLoop(bLoop),
      m_bFinishClean(false),
      m_bDone(false)
{
    CC_SAFE_RETAIN(m_pPart);
}

CSkeletonNodeAction::~CSkeletonNodeAction()
{
    CC_SAFE_RELEASE(m_pFrameAnimations);
    CC_SAFE_RELEASE(m_pPart);
}

CSkeletonNodeAction* CSkeletonNodeAction::create(float fDuration, CSpriteKeyFrameData* pPart, bool bLoop)
{
    CSkeletonNodeAction* pAction = new CSkeletonNodeAction(pPart, bLoop);
    // Also sets the first-tick flag that step relies on; cocos2d-x replaces a duration of 0 by a
    // tiny epsilon here, which the assignment below undoes.
    pAction->initWithDuration(fDuration);
    // The step never divides by the duration, so an empty time line keeps its true length 0.
    pAction->m_fDuration = fDuration;
    pAction->setTag(kSkeletonActionTag);
    pAction->autorelease();
    return pAction;
}

void CSkeletonNodeAction::SetPartName(const char* szName)
{
    CCArray* pSet = m_pPart ? m_pPart->GetKeyFrameAnimationArray(szName) : nullptr;
    // Retained before the old set is released, so choosing the same set again cannot free it.
    CC_SAFE_RETAIN(pSet);
    CC_SAFE_RELEASE(m_pFrameAnimations);
    m_pFrameAnimations = pSet;
    m_strPartName = szName ? szName : "";
}

CCObject* CSkeletonNodeAction::copyWithZone(CCZone*) { return nullptr; }

void CSkeletonNodeAction::step(float dt)
{
    if (!m_pPart) return;
    // The first tick shows frame 0 and leaves dt unused, so time starts to count with the second
    // step.
    bool bFirst = m_bFirstTick;
    if (bFirst) {
        m_bFirstTick = false;
        m_elapsed = 0;
        m_fCurFrame = 0;
        m_fLastFrame = 0;
        m_fTotalTime = 0;
    } else {
        m_elapsed += dt;
        m_fTotalTime += dt;
    }

    float fFrame = 0;
    if (m_fDuration > 0) {
        // Landing exactly on the end does not wrap, so the last frame can show. Past it, whole
        // lengths are taken off: with a duration of 2 s, an elapsed time of 5 s becomes 3, then 1,
        // and counts two loops.
        if (m_elapsed > m_fDuration && m_bLoop) {
            int nWraps = 0;
            do {
                m_elapsed -= m_fDuration;
                ++m_nLoops;
            } while (m_elapsed >= m_fDuration && ++nWraps < kMaxWrapsPerStep);
        }
        fFrame = m_elapsed / m_pPart->GetTicksPerFrame();
        // Holds the end of the time line. Pinning the elapsed time also drops what the bounded
        // wrapping left over, and lets the end test in isDone succeed for a part that does not
        // loop.
        if (fFrame > (float)m_pPart->m_uFrameCount) {
            fFrame = (float)m_pPart->m_uFrameCount;
            m_elapsed = m_fDuration;
        }
    }

    m_fCurFrame = fFrame;
    // The first tick needs its own test: the last frame was just set to 0, so frame 0 would look
    // unchanged and the opening pose would be missed.
    if (bFirst || fFrame != m_fLastFrame) {
        applyImage(fFrame);
        applyTransform(fFrame);
        m_fLastFrame = fFrame;
    }
}

void CSkeletonNodeAction::applyImage(float fFrame)
{
    if (!m_pPart || !m_pTarget || !m_pFrameAnimations) return;
    CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!pSprite) return;
    CKeyFrameAnimation* pEntry = m_pPart->GetKeyFrameAnimation(m_pFrameAnimations, wholeFrame(fFrame));
    CCSpriteFrame* pFrame = pEntry ? pEntry->GetSpriteFrame() : nullptr;
    // Without a resolved image the sprite keeps the one it shows.
    if (pFrame && !pSprite->isFrameDisplayed(pFrame)) pSprite->setDisplayFrame(pFrame);
}

void CSkeletonNodeAction::applyTransform(float fFrame)
{
    if (!m_pPart || !m_pTarget) return;
    CKeyFrameData* pFrom = nullptr;
    CKeyFrameData* pTo = nullptr;
    if (!m_pPart->GetKeyFrameData(fFrame, &pFrom, &pTo)) return;
    CKeyFrameData& k = scratchKeyFrame();
    k.Lerp(*pFrom, *pTo, fFrame);
    // Key frame positions are divided by the content scale: at a factor of 2, a stored 100 is set
    // as 50.
    float fScale = CCDirector::sharedDirector()->getContentScaleFactor();
    float x = k.m_pos.x / fScale;
    float y = k.m_pos.y / fScale;

    CCNode* pNode = m_pTarget;
    // The cocos2d setters mark the node's transform as dirty even for an equal value, so comparing
    // first saves rebuilding the matrix of a part at rest.
    if (pNode->getScaleX() != k.m_fScaleX) pNode->setScaleX(k.m_fScaleX);
    if (pNode->getScaleY() != k.m_fScaleY) pNode->setScaleY(k.m_fScaleY);
    if (pNode->getPositionX() != x) pNode->setPositionX(x);
    if (pNode->getPositionY() != y) pNode->setPositionY(y);
    if (pNode->getSkewX() != k.m_fSkewX) pNode->setSkewX(k.m_fSkewX);
    if (pNode->getSkewY() != k.m_fSkewY) pNode->setSkewY(k.m_fSkewY);
    if (pNode->getRotation() != k.m_fRotation) pNode->setRotation(k.m_fRotation);
    if (pNode->isVisible() != k.m_bVisible) pNode->setVisible(k.m_bVisible);
    if (CCRGBAProtocol* pRGBA = dynamic_cast<CCRGBAProtocol*>(pNode)) {
        const ccColor3B& color = pRGBA->getColor();
        if (color.r != k.m_color.r || color.g != k.m_color.g || color.b != k.m_color.b) pRGBA->setColor(k.m_color);
        if (pRGBA->getOpacity() != k.m_cOpacity) pRGBA->setOpacity(k.m_cOpacity);
    }
}

bool CSkeletonNodeAction::isDone()
{
    if (!m_pPart || m_bDone) return true;
    // Without finish-clean the loop limit has no effect either, since it is tested further down.
    if (!m_bFinishClean) return false;
    // Marked now, reported on the next step, so the last pose shows for one frame.
    if (m_fDuration <= 0 || (m_elapsed >= m_fDuration && !m_bLoop) || (m_nMaxLoops >= 1 && m_nLoops >= m_nMaxLoops))
        m_bDone = true;
    return false;
}

void CSkeletonNodeAction::stop()
{
    // Blanks the sprite when the action ran out by itself; stopped earlier, the sprite keeps its
    // last image.
    if (m_bDone) {
        CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget);
        if (pSprite && pSprite->getTexture()) {
            pSprite->setTexture(nullptr);
            pSprite->setTextureRect(CCRectZero, false, CCSizeZero);
        }
    }
    // Goes last because the base class clears the target used above.
    CCActionInterval::stop();
}

}  // namespace KelvoUI
