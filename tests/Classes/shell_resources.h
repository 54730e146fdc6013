#ifndef TARNELS_SHELL_RESOURCES_H
#define TARNELS_SHELL_RESOURCES_H

// The resources as the client starts on them, for the shell's tests.

#include <string>
#include "platform/CCApplication.h"

namespace shelltest {

// An application with nothing to launch, so the resource root can be set.
struct Shell : cocos2d::CCApplication
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The resource manager over a folder (absolute, ending with "/"): package mode reads
// <folder>/data.dat, file mode the loose tree listed by <folder>/ResPath.xml.
void useResources(Shell& app, const std::string& folder, bool package);

}  // namespace shelltest

#endif
