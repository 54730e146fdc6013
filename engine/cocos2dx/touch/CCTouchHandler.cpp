/*
 * Builds the two kinds of handler and manages the reference each one holds on its delegate. Both
 * factories give back an autoreleased handler, or NULL for a null delegate, so a caller that keeps
 * one must retain it. Setting, replacing and dropping the delegate all go through setDelegate,
 * which keeps retains and releases balanced.
 */
#include "touch/CCTouchHandler.h"

#include "base/CCSet.h"
#include "touch/CCTouchDelegateProtocol.h"

NS_CC_BEGIN

CCTouchHandler::~CCTouchHandler() { setDelegate(NULL); }

void CCTouchHandler::setDelegate(CCTouchDelegate* pDelegate)
{
    if (pDelegate == m_pDelegate) return;
    // The new delegate is retained and stored before the old one is released, so code run by that
    // release already sees the new one. A delegate that is no CCObject fails the cast and is held
    // as a plain pointer.
    if (CCObject* pObject = dynamic_cast<CCObject*>(pDelegate)) pObject->retain();
    CCTouchDelegate* old = m_pDelegate;
    m_pDelegate = pDelegate;
    if (CCObject* pOld = dynamic_cast<CCObject*>(old)) pOld->release();
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    if (!pDelegate) return false;
    setDelegate(pDelegate);
    m_nPriority = nPriority;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    CCStandardTouchHandler* pHandler = new CCStandardTouchHandler();
    if (!pHandler->initWithDelegate(pDelegate, nPriority)) {
        pHandler->release();
        return NULL;
    }
    pHandler->autorelease();
    return pHandler;
}

CCTargetedTouchHandler::~CCTargetedTouchHandler() { CC_SAFE_RELEASE(m_pClaimedTouches); }

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow)
{
    if (!CCTouchHandler::initWithDelegate(pDelegate, nPriority)) return false;
    // A repeated init keeps the existing set and the claims in it.
    if (!m_pClaimedTouches) m_pClaimedTouches = new CCSet();
    m_bSwallowsTouches = bSwallow;
    return true;
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                                                    bool bSwallow)
{
    CCTargetedTouchHandler* pHandler = new CCTargetedTouchHandler();
    if (!pHandler->initWithDelegate(pDelegate, nPriority, bSwallow)) {
        pHandler->release();
        return NULL;
    }
    pHandler->autorelease();
    return pHandler;
}

NS_CC_END
