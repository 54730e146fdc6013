#ifndef __STAND_IN_WINDOWS_H__
#define __STAND_IN_WINDOWS_H__

#include <string>
#include <vector>
#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "UIWindow/StandIn/GuiStandIn.h"

// Stand-ins for the windows other issues build. Each is replaced by the window's own class:
// remove its line from StandInWindows.def (or its class below) and include the new header in
// UIWindowFactory.cpp.

#define UIWND_STANDIN(Id, Class)                                           \
    class Class : public CGuiStandIn                                       \
    {                                                                      \
    public:                                                                \
        Class() : CGuiStandIn(static_cast<E_UIWindowId>(Id)) {}            \
    };
#include "UIWindow/StandIn/StandInWindows.def"
#undef UIWND_STANDIN

#endif
