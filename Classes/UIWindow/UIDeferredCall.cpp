#include "UIWindow/UIDeferredCall.h"

#include "director/CCDirector.h"
#include "director/CCScheduler.h"

void CUIDeferredCall::runNextFrame(std::function<void()> fn)
{
    CUIDeferredCall* pCall = new CUIDeferredCall(std::move(fn));
    pCall->autorelease();
    cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CUIDeferredCall::fire), pCall, 0, 0, 0, false);
}

void CUIDeferredCall::fire(float)
{
    std::function<void()> fn = std::move(m_fn);
    cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(CUIDeferredCall::fire),
                                                                            this);
    if (fn) fn();
}
