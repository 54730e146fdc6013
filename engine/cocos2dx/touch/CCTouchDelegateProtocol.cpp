#include "touch/CCTouchDelegateProtocol.h"

#include "touch/CCTouchDispatcher.h"

NS_CC_BEGIN

CCTouchDelegate::CCTouchDelegate()
    : m_nExclusiveLevel(0), m_penetrateRect(CCRectZero), m_bMoveInPenetrateRect(false), m_pRegisteredDispatcher(NULL)
{
}

CCTouchDelegate::~CCTouchDelegate()
{
    if (m_pRegisteredDispatcher) m_pRegisteredDispatcher->forgetDelegate(this);
}

bool CCTouchDelegate::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    return false;
}

void CCTouchDelegate::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CCTouchDelegate::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CCTouchDelegate::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CCTouchDelegate::ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

void CCTouchDelegate::ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

void CCTouchDelegate::ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

void CCTouchDelegate::ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

NS_CC_END
