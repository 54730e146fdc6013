/*
 * Builds a tree of sprites from a cached skeleton record, one per part, and starts, pauses or
 * removes the actions that animate them. A build replaces the old parts, resolves the images and
 * resets the play and loop flags, so looping and playing have to be requested after it. The sprite
 * array runs parallel to the record's part list and is what playback, image lookup and drawing go
 * through. Drawing does not follow the node tree: the parts are drawn flat, in the order of that
 * array, with their matrices put together by hand.
 */
#include "modules/UISkeleton/SkeletonSprite.h"

#include "actions/CCActionManager.h"
#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "modules/UISkeleton/KeyFrameData.h"
#include "modules/UISkeleton/SkeletonDataCache.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "modules/UISkeleton/SkeletonNodeAction.h"
#include "modules/UISkeleton/SpriteKeyFrameData.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "render/CCMatrixStack.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// The action manager looks tags up as unsigned values, so -101 takes its wrapped form, 4294967195
// with 32 bits.
const unsigned int kActionTag = (unsigned int)CSkeletonNodeAction::kSkeletonActionTag;

CCSprite* partSpriteAt(CCArray* pSprites, unsigned int i) { return static_cast<CCSprite*>(pSprites->objectAtIndex(i)); }

}  // namespace

CSkeletonSprite::CSkeletonSprite() : m_bPlay(false), m_bLoop(false), m_pPartSprites(new CCArray()), m_pSkeleton(nullptr)
{
    init();
}

CSkeletonSprite::~CSkeletonSprite()
{
    CC_SAFE_RELEASE(m_pSkeleton);
    m_pPartSprites->release();
}

void CSkeletonSprite::InitWithSkeletonParts(const char* fileName, const char* framePrefix)
{
    // Null leaves the current skeleton in place, whereas an empty name goes on with no record and
    // so clears it.
    if (!fileName) return;
    // A cache key has no extension, so a name with one always rebuilds (cheaply, from the cache).
    if (m_pSkeleton && m_pSkeleton->GetName() == fileName) return;

    CSkeletonKeyFrameData* pSkeleton = nullptr;
    if (*fileName) {
        std::string strFullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
        std::string strKey;
        pSkeleton = CSkeletonDataCache::shared()->LoadSkeletonParts(strFullPath.c_str(), strKey);
    }
    // The cache may return the record already held, so it is retained before the old reference
    // goes.
    CC_SAFE_RETAIN(pSkeleton);
    CC_SAFE_RELEASE(m_pSkeleton);
    m_pSkeleton = pSkeleton;

    m_bPlay = false;
    m_bLoop = false;
    m_mapSetName.clear();
    m_pPartSprites->removeAllObjects();
    // Removes children that are not parts as well; the cleanup also stops the actions still
    // running on the old parts.
    removeAllChildrenWithCleanup(true);
    if (!m_pSkeleton) return;

    unsigned int uCount = m_pSkeleton->GetSpriteKeyFrameDataNum();
    // The sprites are all made before the first is attached, because a part may be listed ahead of
    // its parent and parentForPart searches this array.
    for (unsigned int i = 0; i < uCount; ++i) {
        CSpriteKeyFrameData* pPart = m_pSkeleton->GetSpriteKeyFrameDataByIndex(i);
        CCSprite* pSprite = new CCSprite();
        pSprite->init();
        pSprite->setTag(pPart->m_nTag);
        pSprite->setAnchorPoint(pPart->m_anchorPoint);
        m_pPartSprites->addObject(pSprite);
        pSprite->release();
    }
    for (unsigned int i = 0; i < uCount; ++i) {
        CSpriteKeyFrameData* pPart = m_pSkeleton->GetSpriteKeyFrameDataByIndex(i);
        CCSprite* pSprite = partSpriteAt(m_pPartSprites, i);
        parentForPart(pSprite, pPart)->addChild(pSprite, 0, pPart->m_nTag);
    }
    // The record's name is the cache key, the same name under which the serializer filed the image
    // changes, so the lookup by set name finds them.
    for (unsigned int i = 0; i < uCount; ++i) m_mapSetName[partSpriteAt(m_pPartSprites, i)->getTag()] = m_pSkeleton->GetName();

    UpdateSpriteFrame(framePrefix);
    // Makes up for the division in the actions: at a factor of 2, a key frame at 100 is set to 50
    // in the part and scaled back to 100 here.
    setScale(CCDirector::sharedDirector()->getContentScaleFactor());
}

// Finds the sprite carrying the part's parent tag. A part without one, such as a root with -1,
// goes directly under this node.
CCNode* CSkeletonSprite::parentForPart(CCSprite* pSprite, CSpriteKeyFrameData* pPart)
{
    CCNode* pParent = nullptr;
    unsigned int uCount = m_pPartSprites->count();
    for (unsigned int i = 0; i < uCount && !pParent; ++i) {
        CCSprite* pCandidate = partSpriteAt(m_pPartSprites, i);
        if (pCandidate->getTag() == pPart->m_nParentTag) pParent = pCandidate;
    }
    if (!pParent) return this;
    // Parents attached so far form a tree; attaching under our own descendant would close a loop.
    for (CCNode* pUp = pParent; pUp; pUp = pUp->getParent()) {
        // If part 1 names 2 as its parent and part 2 names 1, part 1 is attached under 2 first;
        // for part 2 the walk goes from 1 up to 2 itself, so 2 is hung at the top. A part naming
        // itself matches at once.
        if (pUp == pSprite) {
            CCLog("CSkeletonSprite::InitWithSkeletonParts: part %d of %s closes a loop of parents, hung at the top",
                  pPart->m_nTag, m_pSkeleton->GetName().c_str());
            return this;
        }
    }
    return pParent;
}

const char* CSkeletonSprite::setNameForTag(int nTag) const
{
    std::map<int, std::string>::const_iterator it = m_mapSetName.find(nTag);
    return it == m_mapSetName.end() ? "" : it->second.c_str();
}

// Looks up the image of each entry that has none yet. The entries belong to the cached record, so
// other sprites of the same skeleton share the result, and a later call with another prefix does
// not change images already found.
void CSkeletonSprite::UpdateSpriteFrame(const char* framePrefix)
{
    if (!m_pSkeleton) return;
    unsigned int uCount = m_pPartSprites->count();
    for (unsigned int i = 0; i < uCount; ++i) {
        int nTag = partSpriteAt(m_pPartSprites, i)->getTag();
        CSpriteKeyFrameData* pPart = m_pSkeleton->GetSpriteKeyFrameDataByTag(nTag);
        if (!pPart) continue;
        CCArray* pSet = pPart->CreateKeyFrameAnimationArray(setNameForTag(nTag));
        unsigned int uEntries = pSet->count();
        for (unsigned int j = 0; j < uEntries; ++j) {
            CKeyFrameAnimation* pEntry = static_cast<CKeyFrameAnimation*>(pSet->objectAtIndex(j));
            if (pEntry->GetSpriteFrame()) continue;
            std::string strName = framePrefix ? framePrefix + pEntry->GetTextureName() : pEntry->GetTextureName();
            // Not found: tried again at the next build.
            if (CCSpriteFrame* pFrame = CKVResManager::shared()->getSpriteFrameByFile(strName.c_str())) pEntry->SetSpriteFrame(pFrame);
        }
    }
}

CSkeletonNodeAction* CSkeletonSprite::CreateSkeletonAtion(CCSprite* sprite, CSpriteKeyFrameData* part)
{
    if (!sprite || !part || !m_pSkeleton) return nullptr;
    unsigned int uRate = m_pSkeleton->m_uFrameRate ? m_pSkeleton->m_uFrameRate : 1u;
    // 60 frames at a rate of 30 last 2 seconds.
    float fDuration = (float)m_pSkeleton->m_uFrameCount / (float)uRate;
    CSkeletonNodeAction* pAction = CSkeletonNodeAction::create(fDuration, part, m_bLoop);
    // The action is autoreleased, so the manager's reference is what keeps it. It is added paused
    // unless the play flag is set, which is why PlayAction stores the flag first.
    CCDirector::sharedDirector()->getActionManager()->addAction(pAction, sprite, !m_bPlay);
    return pAction;
}

void CSkeletonSprite::PlayAction(bool play, bool finishClean, int maxLoops)
{
    m_bPlay = play;
    // Outside a running scene the call just stores the flag and touches no action.
    if (!isRunning()) return;
    CCActionManager* pManager = CCDirector::sharedDirector()->getActionManager();
    unsigned int uCount = m_pPartSprites->count();
    for (unsigned int i = 0; i < uCount; ++i) {
        CCSprite* pSprite = partSpriteAt(m_pPartSprites, i);
        CSkeletonNodeAction* pAction = static_cast<CSkeletonNodeAction*>(pManager->getActionByTag(kActionTag, pSprite));
        if (pAction && play) {
            // Continues from where the action was paused. Its loop count goes on as well, so the
            // new limit is measured against loops already played, and the finish-clean setting
            // from its creation stays.
            pManager->resumeTarget(pSprite);
            pAction->SetMaxLoops(maxLoops);
        } else if (pAction) {
            // Removing makes the next play create a new action from frame 0; pausing keeps the
            // position. Pausing and resuming act on the sprite's other actions too.
            if (finishClean)
                pManager->removeAction(pAction);
            else
                pManager->pauseTarget(pSprite);
        } else if (play) {
            CSpriteKeyFrameData* pPart = m_pSkeleton ? m_pSkeleton->GetSpriteKeyFrameDataByTag(pSprite->getTag()) : nullptr;
            if (!pPart) continue;
            pAction = CreateSkeletonAtion(pSprite, pPart);
            // Has to be set before the first step, since an action without an image set moves its
            // sprite but does not change its image.
            pAction->SetPartName(setNameForTag(pSprite->getTag()));
            pAction->SetFinishClean(finishClean);
            pAction->SetMaxLoops(maxLoops);
        }
    }
}

void CSkeletonSprite::SetActionLoop(bool loop)
{
    // Kept for actions created later; the loop below passes it on to existing ones. One that loses
    // the flag plays to the end of its time line and holds there.
    m_bLoop = loop;
    CCActionManager* pManager = CCDirector::sharedDirector()->getActionManager();
    unsigned int uCount = m_pPartSprites->count();
    for (unsigned int i = 0; i < uCount; ++i) {
        CCAction* pAction = pManager->getActionByTag(kActionTag, partSpriteAt(m_pPartSprites, i));
        if (pAction) static_cast<CSkeletonNodeAction*>(pAction)->SetLoop(loop);
    }
}

// Nothing to do per frame here: time reaches the parts through their actions.
void CSkeletonSprite::update(float) {}

// Replaces the usual walk over children, so a child that is not a part is not drawn. A part is
// skipped for its own visibility alone; hiding a parent part does not hide the parts below it.
void CSkeletonSprite::visit()
{
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    draw();
    unsigned int uCount = m_pPartSprites->count();
    for (unsigned int i = 0; i < uCount; ++i) {
        CCSprite* pSprite = partSpriteAt(m_pPartSprites, i);
        if (!pSprite->isVisible()) continue;
        // The part's place relative to this sprite; the build keeps the parts a tree under it.
        CCAffineTransform t = pSprite->nodeToParentTransform();
        // Goes from the part upwards, so its own transform applies first and the outermost
        // parent's last. It stops before this node, whose transform is already on the matrix
        // stack.
        for (CCNode* pUp = pSprite->getParent(); pUp && pUp != this; pUp = pUp->getParent())
            t = CCAffineTransformConcat(t, pUp->nodeToParentTransform());
        kmMat4 m;
        CGAffineToGL(&t, m.mat);
        // Pushed for each part, so one part's matrix does not carry over to the next.
        kmGLPushMatrix();
        kmGLMultMatrix(&m);
        pSprite->draw();
        kmGLPopMatrix();
    }
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

}  // namespace KelvoUI
