/*
 * Counts elapsed seconds on a scheduled tick and passes the remaining time to its owner as text
 * and number. Initialising or updating the target only sets the state; scheduleTarget must follow
 * to start the tick. Ordinary ticks report through the virtual doSomethingDetail, while the final
 * one calls notify directly.
 */
#include "UIWindow/Common/UINode_Count_Down.h"

#include <cstdio>
#include "base/CCString.h"

USING_NS_CC;

namespace ns_CUINode_Count_Down {
const char* const time_string_pattern = "%d%d:%d%d:%d%d";
const char* const time_string_zero = "00:00:00";
}  // namespace ns_CUINode_Count_Down

CUINode_Count_Down::CUINode_Count_Down()
    : m_nTargetSecond(0), m_nElapsedSecond(0), m_pfnCallback(nullptr), m_bFinished(true)
{
}

// The scheduler holds a scheduled node, so one being destroyed has no tick left to stop.
CUINode_Count_Down::~CUINode_Count_Down() {}

bool CUINode_Count_Down::initWithSecondCountAndCallFuncO(int nSeconds, CCObject* pOwner,
                                                         SEL_CountDownCallFunc pfnCallback)
{
    m_nTargetSecond = nSeconds;
    m_owner = CLiveTarget(pOwner);
    m_pfnCallback = pfnCallback;
    m_nElapsedSecond = 0;
    m_bFinished = false;
    return true;
}

void CUINode_Count_Down::scheduleTarget()
{
    if (m_nTargetSecond >= 1) {
        // The schedule stays paused until the node is running in a scene.
        schedule(schedule_selector(CUINode_Count_Down::tick), 1.0f);
    } else {
        scheduleOnce(schedule_selector(CUINode_Count_Down::tick), 1.0f);
    }
}

void CUINode_Count_Down::updateTargetSecond(int nSeconds)
{
    // The owner and callback are kept, so only the count restarts.
    unschedule(schedule_selector(CUINode_Count_Down::tick));
    m_nTargetSecond = nSeconds;
    m_nElapsedSecond = 0;
    m_bFinished = false;
}

void CUINode_Count_Down::tick(float dt)
{
    // The cast drops fractions: a late tick with dt 2.5 advances the count by 2, so some values
    // may go unreported.
    m_nElapsedSecond = (int)((float)m_nElapsedSecond + dt);
    if (m_nElapsedSecond > m_nTargetSecond) {
        m_bFinished = true;
        // Finished is set and the tick stopped before notify, so the owner sees the flag as true
        // and can restart the count from its callback without that being undone.
        unschedule(schedule_selector(CUINode_Count_Down::tick));
        notify(ns_CUINode_Count_Down::time_string_zero, 0);
        return;
    }
    doSomethingDetail(m_nElapsedSecond, m_nTargetSecond);
}

void CUINode_Count_Down::doSomethingDetail(int nElapsed, int nTarget) { changTimeToStringAndNotify(nTarget - nElapsed); }

void CUINode_Count_Down::changTimeToString(int nSeconds, std::string& strOut)
{
    strOut.clear();
    if (nSeconds < 0) return;
    int s = nSeconds;
    char szText[64];
    // Each digit is computed separately: 45296 gives 1, 2, 3, 4, 5, 6 and so "12:34:56". From 100
    // hours on, the first number has two digits.
    std::snprintf(szText, sizeof(szText), ns_CUINode_Count_Down::time_string_pattern, s / 36000,
                  s / 3600 - 10 * (s / 36000), (s % 3600) / 600, ((s % 3600) / 60) % 10, (s % 60) / 10, s % 10);
    strOut = szText;
}

void CUINode_Count_Down::changTimeToStringAndNotify(int nSecondsLeft)
{
    std::string strText;
    changTimeToString(nSecondsLeft, strText);
    notify(strText.c_str(), nSecondsLeft);
}

void CUINode_Count_Down::notify(const char* szText, int nSecondsLeft)
{
    CCObject* pOwner = m_owner.get();
    if (!pOwner || !m_pfnCallback) return;
    CCString* pText = CCString::create(szText);
    // The owner may drop this node from its callback.
    retain();
    (pOwner->*m_pfnCallback)(pText, nSecondsLeft, m_bFinished);
    release();
}
