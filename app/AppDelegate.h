#ifndef __APP_DELEGATE_H__
#define __APP_DELEGATE_H__

#include "platform/CCApplication.h"

// The engine-side application object: configures the resources (as CTarnelsConfig holds them
// after the run options), the director and the one scene of the run.
class AppDelegate : public cocos2d::CCApplication
{
public:
    AppDelegate();
    virtual ~AppDelegate();

    virtual bool applicationDidFinishLaunching();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
};

#endif
