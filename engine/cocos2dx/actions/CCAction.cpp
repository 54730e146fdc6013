/*
 * Gives actions their default behaviour: a plain action counts as done at once, and its step and
 * update only log, leaving the work to subclasses.
 */
#include "actions/CCAction.h"

NS_CC_BEGIN

CCAction::CCAction() : m_pOriginalTarget(NULL), m_pTarget(NULL), m_nTag(kCCActionTagInvalid) {}
CCAction::~CCAction() {}

CCAction* CCAction::create()
{
    CCAction* pRet = new CCAction();
    pRet->autorelease();
    return pRet;
}

CCObject* CCAction::copyWithZone(CCZone* pZone)
{
    CCAction* pRet = NULL;
    if (pZone && pZone->m_pCopyObject) {
        // A copying subclass passes its own new object in the zone; only the tag is carried over,
        // not the targets.
        pRet = (CCAction*)pZone->m_pCopyObject;
    } else {
        pRet = new CCAction();
    }
    pRet->m_nTag = m_nTag;
    return pRet;
}

bool CCAction::isDone() { return true; }

void CCAction::startWithTarget(CCNode* aTarget)
{
    m_pOriginalTarget = m_pTarget = aTarget;
}

// The original target stays set, so it can still be read afterwards.
void CCAction::stop() { m_pTarget = NULL; }

void CCAction::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    CCLog("[Action step]. override me");
}

void CCAction::update(float time)
{
    CC_UNUSED_PARAM(time);
    CCLog("[Action update]. override me");
}

CCFiniteTimeAction* CCFiniteTimeAction::reverse()
{
    CCLog("CCFiniteTimeAction::reverse: this action cannot be reversed");
    return NULL;
}

NS_CC_END
