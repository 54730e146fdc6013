#ifndef __APP_DELEGATE_H__
#define __APP_DELEGATE_H__

#include <string>
#include "platform/CCApplication.h"

// The engine-side application object: configures the resources, the director and the one
// scene of the run.
class AppDelegate : public cocos2d::CCApplication
{
public:
    AppDelegate();
    virtual ~AppDelegate();

    // Chosen at start, before run(): package or file mode over the resource folder (an
    // absolute path ending with "/"), which also becomes the application's resource root.
    void setResources(bool bPackageMode, const std::string& strResourceDir);

    virtual bool applicationDidFinishLaunching();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

private:
    bool m_bPackageMode;
    std::string m_strResourceDir;
};

#endif
