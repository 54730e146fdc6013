#include "actions/CCActionInstant.h"

NS_CC_BEGIN

CCObject* CCActionInstant::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = NULL;
    CCActionInstant* pRet = NULL;
    if (pZone && pZone->m_pCopyObject) {
        pRet = (CCActionInstant*)(pZone->m_pCopyObject);
    } else {
        pRet = new CCActionInstant();
        pZone = pNewZone = new CCZone(pRet);
    }
    CCFiniteTimeAction::copyWithZone(pZone);
    CC_SAFE_DELETE(pNewZone);
    return pRet;
}

bool CCActionInstant::isDone() { return true; }

void CCActionInstant::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    update(1);
}

void CCActionInstant::update(float time) { CC_UNUSED_PARAM(time); }

CCFiniteTimeAction* CCActionInstant::reverse() { return (CCFiniteTimeAction*)(copy()->autorelease()); }

NS_CC_END
