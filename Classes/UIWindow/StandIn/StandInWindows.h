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

// Stand-ins with the members other parts of the program call; each call is recorded.


class CGuiStageMopupResult : public CGuiStandIn
{
public:
    CGuiStageMopupResult() : CGuiStandIn(E_UIWND_StageMopupResult) {}
    // The drops are not read: their record type belongs to the instance data.
    void setParamNeeded_Instance(int nGold, int nExp, int nStars, int nInstanceType, int nStageKind, int nSceneId,
                                 int nInstanceNum, std::vector<SC_InstanceSync_AwardData>& vecDrops)
    {
        (void)vecDrops;
        recordCall("setParamNeeded_Instance(" + std::to_string(nGold) + ", " + std::to_string(nExp) + ", " +
                   std::to_string(nStars) + ", " + std::to_string(nInstanceType) + ", " + std::to_string(nStageKind) +
                   ", " + std::to_string(nSceneId) + ", " + std::to_string(nInstanceNum) + ")");
    }
};

#endif
