#ifndef __CC_SCHEDULER_H__
#define __CC_SCHEDULER_H__

#include <unordered_map>
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

class CCSet;
class CCScheduler;

enum
{
    kCCPrioritySystem = INT_MIN,
    kCCPriorityNonSystemMin = kCCPrioritySystem + 1,
};

// One selector timer. The first update after scheduling only starts counting; from then on it
// fires when the accumulated time reaches the interval and passes the accumulated time.
class CCTimer : public CCObject
{
public:
    CCTimer();

    float getInterval() const { return m_fInterval; }
    void setInterval(float fInterval) { m_fInterval = fInterval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }

    bool initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                        float fDelay);
    void update(float dt);

    static CCTimer* timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds = 0);

protected:
    CCObject* m_pTarget;
    float m_fElapsed;
    bool m_bRunForever;
    bool m_bUseDelay;
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;  // 0 = once, 1 = twice...
    float m_fDelay;
    float m_fInterval;
    SEL_SCHEDULE m_pfnSelector;
    CCScheduler* m_pScheduler;  // the scheduler that owns this timer, for the last repeat

    friend class CCScheduler;
};

// Calls update targets by ascending priority, then selector timers, once per frame.
// Unscheduling inside a callback is safe: removals during a frame take effect after it.
class CCScheduler : public CCObject
{
public:
    CCScheduler();
    ~CCScheduler();

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float fTimeScale) { m_fTimeScale = fTimeScale; }

    void update(float dt);

    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, unsigned int repeat,
                          float delay, bool bPaused);
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused);
    void scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused);

    void unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget);
    void unscheduleUpdateForTarget(const CCObject* pTarget);
    void unscheduleAllForTarget(CCObject* pTarget);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int nMinPriority);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    bool isTargetPaused(CCObject* pTarget);
    CCSet* pauseAllTargets();
    CCSet* pauseAllTargetsWithMinPriority(int nMinPriority);
    void resumeTargets(CCSet* targetsToResume);

    bool isScheduled(SEL_SCHEDULE pfnSelector, CCObject* pTarget);
    bool isUpdateScheduled(CCObject* pTarget);
    // The target's update priority; false when it has no update scheduled.
    bool getUpdatePriority(const CCObject* pTarget, int* pPriority) const;

private:
    struct UpdateEntry
    {
        CCObject* target;
        int priority;
        bool paused;
        bool markedForDeletion;
    };
    struct TimerEntry
    {
        CCObject* target;
        std::vector<CCTimer*> timers;
        int timerIndex;
        CCTimer* currentTimer;
        bool currentTimerSalvaged;
        bool paused;
        bool removed;
    };

    void unscheduleTimersForTarget(CCObject* pTarget);
    void removeUpdateEntry(UpdateEntry* entry);
    void removeTimerEntry(TimerEntry* entry);
    void purgeDeferred();

    float m_fTimeScale;
    bool m_bLocked;
    std::vector<UpdateEntry*> m_updates;  // sorted by priority; equal priorities keep their order
    std::unordered_map<const CCObject*, UpdateEntry*> m_updateIndex;
    std::vector<TimerEntry*> m_timerTargets;  // in the order targets were first scheduled
    std::unordered_map<const CCObject*, TimerEntry*> m_timerIndex;
    std::vector<UpdateEntry*> m_updateSnapshot;
};

NS_CC_END

#endif
