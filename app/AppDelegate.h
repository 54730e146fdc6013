#ifndef __APP_DELEGATE_H__
#define __APP_DELEGATE_H__

#include "platform/CCApplication.h"

namespace cocos2d {
class CCObject;
}

// The engine-side application: configures the director, makes the one scene of the run with the
// window manager's root layer, enters the logo state and registers the three per-frame updaters.
// Its destruction tears the shell's singletons down in their order.
class AppDelegate : public cocos2d::CCApplication
{
public:
    AppDelegate();
    virtual ~AppDelegate();

    virtual bool applicationDidFinishLaunching();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

    // The application's teardown list, by class name.
    static const char* const* teardownNames(unsigned int* pCount);

#ifdef TARNELS_TEST_HOOKS
    // The updaters' priority counter lives for the process; each launch in a test starts it again.
    static void resetUpdaterPriorityForTest();
#endif

private:
    // Registers a per-frame updater with the next priority, counting up from -1024.
    static void scheduleUpdateForTarget(cocos2d::CCObject* pTarget);
};

#endif
