#ifndef __CC_CHILD_PROCESSES_H__
#define __CC_CHILD_PROCESSES_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// While one lives on the thread that forks, every child process forked by this process is killed
// as soon as that thread ends: SDL shows a message box from a child it forks (or a dialog program
// it starts), and one outliving a killed client would keep a box up with nobody behind it.
// Scopes nest; forks outside every scope are left alone.
class CCChildrenDieWithUs
{
public:
    CCChildrenDieWithUs();
    ~CCChildrenDieWithUs();
    CCChildrenDieWithUs(const CCChildrenDieWithUs&) = delete;
    CCChildrenDieWithUs& operator=(const CCChildrenDieWithUs&) = delete;
};

NS_CC_END

#endif
