#ifndef __UI_DEFERRED_CALL_H__
#define __UI_DEFERRED_CALL_H__

#include <functional>
#include "base/CCObject.h"

// Runs a function once, among the updaters of the next frame, from an object the
// scheduler holds. For actions that tear down the window whose button started them.
class CUIDeferredCall : public cocos2d::CCObject
{
public:
    static void runNextFrame(std::function<void()> fn);

private:
    explicit CUIDeferredCall(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void update(float dt) override;

    std::function<void()> m_fn;
};

#endif
