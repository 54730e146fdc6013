/*
 * Hands a function to the scheduler inside a temporary object, which unschedules itself at its
 * first update and then runs the function.
 */
#include "UIWindow/UIDeferredCall.h"

#include "director/CCDirector.h"
#include "director/CCScheduler.h"

void CUIDeferredCall::runNextFrame(std::function<void()> fn)
{
    CUIDeferredCall* pCall = new CUIDeferredCall(std::move(fn));
    // Gives up the creation reference, so after this the scheduler's hold keeps the object alive.
    pCall->autorelease();
    cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(pCall, 0, false);
}

void CUIDeferredCall::update(float)
{
    // The function moves to a local because unscheduling can drop the last reference and delete
    // this object; no member may be used after that.
    std::function<void()> fn = std::move(m_fn);
    cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    if (fn) fn();
}
