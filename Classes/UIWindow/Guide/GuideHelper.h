#ifndef __GUIDE_HELPER_H__
#define __GUIDE_HELPER_H__

#include <set>
#include <utility>
#include <vector>

// Stand-in for the tutorial guide controller until the guide's own issue replaces it: no guide
// ever triggers by itself. Tests arm a trigger to make one run; every call is recorded.
class CGuideHelper
{
public:
    static CGuideHelper* shared();
    static void purgeShared();

    // Prepares the controller for the signed-in player.
    void onInit();
    // 1 when a guide for the trigger is ready to enter: only a trigger a test armed.
    int tryTriggerGuide(int nKind, int nValue);
    // Opens the guide overlay and sets the running flag.
    void enterGuide();
    // Closes the overlay, clears the flag and drops the guide's main controller.
    void exitGuide();
    bool isGuideRunning() const { return m_bGuideRunning; }

    // Test controls and records.
    void armTrigger(int nKind, int nValue) { m_setArmed.insert({nKind, nValue}); }
    const std::vector<std::pair<int, int>>& getTriggerCalls() const { return m_vecTriggerCalls; }
    int getInitCount() const { return m_nInitCount; }

private:
    CGuideHelper() = default;

    bool m_bGuideRunning = false;
    int m_nInitCount = 0;
    std::set<std::pair<int, int>> m_setArmed;
    std::vector<std::pair<int, int>> m_vecTriggerCalls;
};

// Stand-in for the guide's main controller: only its life cycle.
class CGuiGuideMain
{
public:
    static CGuiGuideMain* shared();
    static void purgeShared();
    static bool exists();

private:
    CGuiGuideMain() = default;
};

#endif
