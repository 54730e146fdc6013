/*
 * Calls per-frame updates and timed selectors, and keeps both lists usable while callbacks change
 * them. A target has at most one live update entry and one live timer entry, each found through a
 * map and each holding one reference to the target. While update() runs, m_bLocked makes removals
 * mark entries instead of freeing them, and purgeDeferred frees them once the pass is over. A
 * timer removed during its own callback gets an extra reference, which update() gives back when
 * the callback returns.
 */
#include "director/CCScheduler.h"

#include <algorithm>
#include "base/CCSet.h"

NS_CC_BEGIN

// CCTimer

CCTimer::CCTimer()
    : m_pTarget(NULL),
      m_fElapsed(-1),
      m_bRunForever(false),
      m_bUseDelay(false),
      m_uTimesExecuted(0),
      m_uRepeat(0),
      m_fDelay(0.0f),
      m_fInterval(0.0f),
      m_pfnSelector(NULL),
      m_pScheduler(NULL)
{
}

CCTimer* CCTimer::timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds)
{
    CCTimer* pTimer = new CCTimer();
    pTimer->initWithTarget(pTarget, pfnSelector, fSeconds, kCCRepeatForever, 0.0f);
    pTimer->autorelease();
    return pTimer;
}

// The target is not retained here; the scheduler's entry keeps it alive. An elapsed time of -1
// means counting has not started.
bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                             float fDelay)
{
    m_pTarget = pTarget;
    m_pfnSelector = pfnSelector;
    m_fElapsed = -1;
    m_fInterval = fSeconds;
    m_fDelay = fDelay;
    m_bUseDelay = fDelay > 0.0f;
    m_uRepeat = nRepeat;
    m_bRunForever = nRepeat == kCCRepeatForever;
    return true;
}

void CCTimer::update(float dt)
{
    if (m_fElapsed == -1) {
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }
    m_fElapsed += dt;
    if (m_bRunForever && !m_bUseDelay) {
        // Fires at most once per update, and the surplus is dropped. With an interval of 0.5 and
        // steps of 0.2, the selector gets about 0.6 on the third counted step and counting
        // restarts at 0. An interval of 0 fires on every counted step.
        if (m_fElapsed >= m_fInterval) {
            if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(m_fElapsed);
            // The selector may have unscheduled this timer. Writing here still works because the
            // scheduler holds an extra reference until update() returns.
            m_fElapsed = 0;
        }
        return;
    }
    // The first call comes when the delay is over, without waiting for an interval as well. The
    // surplus carries over: a delay of 1 reached at 1.25 leaves 0.25 towards the first interval.
    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(m_fElapsed);
            m_fElapsed = m_fElapsed - m_fDelay;
            m_uTimesExecuted += 1;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(m_fElapsed);
        m_fElapsed = 0;
        m_uTimesExecuted += 1;
    }
    // The first call is not counted as a repeat, so m_uRepeat 2 stops after three calls, when 3 >
    // 2. A timer that was not created by scheduleSelector has no scheduler and does not remove
    // itself.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat) {
        if (m_pScheduler) m_pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
    }
}

// CCScheduler

CCScheduler::CCScheduler() : m_fTimeScale(1.0f), m_bLocked(false) {}

CCScheduler::~CCScheduler()
{
    // Unlocked so that removals free entries at once. The final purge picks up entries that were
    // already marked, which unscheduleAll skips.
    m_bLocked = false;
    unscheduleAll();
    purgeDeferred();
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused)
{
    scheduleSelector(pfnSelector, pTarget, fInterval, kCCRepeatForever, 0.0f, bPaused);
}

// The paused flag belongs to the target's entry, so bPaused counts only when this call creates
// that entry. Scheduling a selector again changes its interval alone; repeat, delay and elapsed
// time stay as they were.
void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                                   unsigned int repeat, float delay, bool bPaused)
{
    if (!pfnSelector || !pTarget) {
        CCLog("CCScheduler::scheduleSelector: null selector or target ignored");
        return;
    }
    TimerEntry* entry = NULL;
    auto it = m_timerIndex.find(pTarget);
    if (it == m_timerIndex.end()) {
        entry = new TimerEntry{pTarget, {}, 0, NULL, false, bPaused, false};
        pTarget->retain();
        m_timerTargets.push_back(entry);
        m_timerIndex[pTarget] = entry;
    } else {
        entry = it->second;
        if (entry->paused != bPaused) {
            CCLog("CCScheduler::scheduleSelector: target is %s, the new selector joins that state",
                  entry->paused ? "paused" : "running");
        }
    }
    for (CCTimer* timer : entry->timers) {
        if (timer->getSelector() == pfnSelector) {
            CCLog("CCScheduler#scheduleSelector. Selector already scheduled. Updating interval from: %.4f to %.4f",
                  timer->getInterval(), fInterval);
            timer->setInterval(fInterval);
            return;
        }
    }
    CCTimer* pTimer = new CCTimer();
    pTimer->initWithTarget(pTarget, pfnSelector, fInterval, repeat, delay);
    // Lets the timer unschedule itself after its last repeat.
    pTimer->m_pScheduler = this;
    entry->timers.push_back(pTimer);  // the entry keeps the creation reference
}

// A target that already has an entry keeps its old priority and paused flag.
void CCScheduler::scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused)
{
    if (!pTarget) return;
    auto it = m_updateIndex.find(pTarget);
    if (it != m_updateIndex.end()) {
        // Re-scheduled in the frame it was removed: it simply stays.
        it->second->markedForDeletion = false;
        return;
    }
    UpdateEntry* entry = new UpdateEntry{pTarget, nPriority, bPaused, false};
    pTarget->retain();
    // Finds the place after equal priorities, so these run in the order they were added: a new 0
    // in the list 0, 0, 5 goes in at index 2.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), nPriority,
                                [](int p, const UpdateEntry* e) { return p < e->priority; });
    m_updates.insert(pos, entry);
    m_updateIndex[pTarget] = entry;
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget)
{
    if (!pTarget || !pfnSelector) return;
    auto it = m_timerIndex.find(pTarget);
    if (it != m_timerIndex.end()) {
        TimerEntry* entry = it->second;
        for (size_t i = 0; i < entry->timers.size(); ++i) {
            CCTimer* timer = entry->timers[i];
            if (timer->getSelector() != pfnSelector) continue;
            if (timer == entry->currentTimer && !entry->currentTimerSalvaged) {
                // The timer is in the middle of its own update, and the release below could
                // destroy it. update() drops this extra reference, and the flag makes sure it is
                // taken only once.
                timer->retain();
                entry->currentTimerSalvaged = true;
            }
            entry->timers.erase(entry->timers.begin() + i);
            timer->release();
            // Erasing shifts later timers down, so the walk in update() steps back with them. With
            // a, b, c and b running at index 1, removing a or b sets the index to 0, and the
            // loop's increment then lands on c.
            if (entry->timerIndex >= (int)i) entry->timerIndex--;
            // Outside a frame this frees the entry at once, so it must not be used afterwards.
            if (entry->timers.empty()) removeTimerEntry(entry);
            return;
        }
    }
    CCLog("CCScheduler::unscheduleSelector: the selector was not scheduled for this target");
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* pTarget)
{
    if (!pTarget) return;
    auto it = m_updateIndex.find(pTarget);
    if (it == m_updateIndex.end()) return;
    // During a frame the snapshot in update() still points at this entry, so it may only be
    // marked.
    if (m_bLocked)
        it->second->markedForDeletion = true;
    else
        removeUpdateEntry(it->second);
}

void CCScheduler::unscheduleAllForTarget(CCObject* pTarget)
{
    if (!pTarget) return;
    // Keep the target alive until both of its entries are gone.
    pTarget->retain();
    unscheduleTimersForTarget(pTarget);
    unscheduleUpdateForTarget(pTarget);
    pTarget->release();
}

void CCScheduler::unscheduleTimersForTarget(CCObject* pTarget)
{
    auto it = m_timerIndex.find(pTarget);
    if (it != m_timerIndex.end()) {
        TimerEntry* entry = it->second;
        if (entry->currentTimer && !entry->currentTimerSalvaged &&
            std::find(entry->timers.begin(), entry->timers.end(), entry->currentTimer) != entry->timers.end()) {
            entry->currentTimer->retain();
            entry->currentTimerSalvaged = true;
        }
        std::vector<CCTimer*> timers;
        // The entry's list is emptied before any timer is released, so the walk in update() finds
        // nothing more to call.
        timers.swap(entry->timers);
        for (CCTimer* t : timers) t->release();
        removeTimerEntry(entry);
    }
}

// Covers system priority too, so an action manager scheduled at that level stops being updated.
void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

// The priority filters update targets only; timer entries have none and all of them go. With
// kCCPriorityNonSystemMin, update targets at system priority stay.
void CCScheduler::unscheduleAllWithMinPriority(int nMinPriority)
{
    // Collect targets first: removing an entry can release the last reference to its target.
    std::vector<CCObject*> timerTargets;
    for (TimerEntry* entry : m_timerTargets) {
        if (!entry->removed) timerTargets.push_back(entry->target);
    }
    std::vector<CCObject*> updateTargets;
    for (UpdateEntry* entry : m_updates) {
        if (entry->priority >= nMinPriority && !entry->markedForDeletion) updateTargets.push_back(entry->target);
    }
    for (CCObject* t : timerTargets) t->retain();
    for (CCObject* t : updateTargets) t->retain();
    for (CCObject* t : timerTargets) unscheduleTimersForTarget(t);
    for (CCObject* t : updateTargets) unscheduleUpdateForTarget(t);
    for (CCObject* t : timerTargets) t->release();
    for (CCObject* t : updateTargets) t->release();
}

// The entry must still be in m_updates. The target is released last because that may run its
// destructor, which can call back into the scheduler and must find the map and list already
// consistent.
void CCScheduler::removeUpdateEntry(UpdateEntry* entry)
{
    m_updateIndex.erase(entry->target);
    m_updates.erase(std::find(m_updates.begin(), m_updates.end(), entry));
    CCObject* target = entry->target;
    delete entry;
    target->release();
}

void CCScheduler::removeTimerEntry(TimerEntry* entry)
{
    if (entry->removed) return;
    entry->removed = true;
    // Leaves the map at once, so scheduling the same target again in this frame builds a new
    // entry. The old one keeps its slot in m_timerTargets until the purge, so the indexes used by
    // update() do not shift.
    m_timerIndex.erase(entry->target);
    if (!m_bLocked) purgeDeferred();
}

void CCScheduler::purgeDeferred()
{
    // The index moves on only past entries that stay, since an erase brings the next one into the
    // same slot.
    for (size_t i = 0; i < m_timerTargets.size();) {
        TimerEntry* entry = m_timerTargets[i];
        if (!entry->removed) {
            ++i;
            continue;
        }
        m_timerTargets.erase(m_timerTargets.begin() + i);
        for (CCTimer* t : entry->timers) t->release();
        CCObject* target = entry->target;
        delete entry;
        target->release();
    }
    for (size_t i = 0; i < m_updates.size();) {
        if (m_updates[i]->markedForDeletion)
            removeUpdateEntry(m_updates[i]);
        else
            ++i;
    }
}

// Sets the flag on whichever entries exist; an unknown target is ignored. Paused timers keep their
// elapsed time and go on from there after resumeTarget.
void CCScheduler::pauseTarget(CCObject* pTarget)
{
    auto t = m_timerIndex.find(pTarget);
    if (t != m_timerIndex.end()) t->second->paused = true;
    auto u = m_updateIndex.find(pTarget);
    if (u != m_updateIndex.end()) u->second->paused = true;
}

void CCScheduler::resumeTarget(CCObject* pTarget)
{
    auto t = m_timerIndex.find(pTarget);
    if (t != m_timerIndex.end()) t->second->paused = false;
    auto u = m_updateIndex.find(pTarget);
    if (u != m_updateIndex.end()) u->second->paused = false;
}

// The timer entry answers first, and the update entry is asked only when there is none. An unknown
// target counts as not paused.
bool CCScheduler::isTargetPaused(CCObject* pTarget)
{
    auto t = m_timerIndex.find(pTarget);
    if (t != m_timerIndex.end()) return t->second->paused;
    auto u = m_updateIndex.find(pTarget);
    if (u != m_updateIndex.end()) return u->second->paused;
    return false;
}

CCSet* CCScheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(kCCPrioritySystem); }

// The minimum applies to update targets only; timer targets are paused whatever it is. The set
// also holds targets that were paused before the call, and it is autoreleased, so a caller that
// needs it in a later frame must retain it.
CCSet* CCScheduler::pauseAllTargetsWithMinPriority(int nMinPriority)
{
    CCSet* idsWithSelectors = new CCSet();
    idsWithSelectors->autorelease();
    for (TimerEntry* entry : m_timerTargets) {
        if (entry->removed) continue;
        entry->paused = true;
        idsWithSelectors->addObject(entry->target);
    }
    for (UpdateEntry* entry : m_updates) {
        if (entry->priority >= nMinPriority && !entry->markedForDeletion) {
            entry->paused = true;
            idsWithSelectors->addObject(entry->target);
        }
    }
    return idsWithSelectors;
}

void CCScheduler::resumeTargets(CCSet* pTargetsToResume)
{
    if (!pTargetsToResume) return;
    for (CCSetIterator it = pTargetsToResume->begin(); it != pTargetsToResume->end(); ++it) resumeTarget(*it);
}

bool CCScheduler::isScheduled(SEL_SCHEDULE pfnSelector, CCObject* pTarget)
{
    auto it = m_timerIndex.find(pTarget);
    // Removed timer entries have already left the map, so no flag needs checking here.
    if (it == m_timerIndex.end()) return false;
    for (CCTimer* timer : it->second->timers) {
        if (timer->getSelector() == pfnSelector) return true;
    }
    return false;
}

bool CCScheduler::getUpdatePriority(const CCObject* pTarget, int* pPriority) const
{
    auto it = m_updateIndex.find(pTarget);
    // Unlike timer entries, a marked update entry stays in the map until the purge, so the mark
    // has to be tested.
    if (it == m_updateIndex.end() || it->second->markedForDeletion) return false;
    if (pPriority) *pPriority = it->second->priority;
    return true;
}

bool CCScheduler::isUpdateScheduled(CCObject* pTarget)
{
    auto it = m_updateIndex.find(pTarget);
    return it != m_updateIndex.end() && !it->second->markedForDeletion;
}

void CCScheduler::update(float dt)
{
    m_bLocked = true;
    // Scales the step for update targets and timers alike: a scale of 0.5 turns 0.1 s into 0.05 s,
    // and 0 freezes them while the calls go on.
    if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;

    // Update targets, by priority. Targets added during this pass start next frame.
    m_updateSnapshot = m_updates;
    for (UpdateEntry* entry : m_updateSnapshot) {
        // The flags are read from the live entry, so a target paused or unscheduled by an earlier
        // one in this pass is skipped. The pointers stay valid because the lock defers deletion.
        if (!entry->paused && !entry->markedForDeletion) entry->target->update(dt);
    }

    // Selector timers. Targets added during this pass are visited too (their first call only
    // starts counting).
    for (size_t i = 0; i < m_timerTargets.size(); ++i) {
        TimerEntry* entry = m_timerTargets[i];
        // Paused is tested once per target, so a callback that pauses its own target does not stop
        // that target's remaining timers in this pass.
        if (entry->removed || entry->paused) continue;
        // The index lives in the entry so that unscheduleSelector can correct it when a callback
        // removes timers.
        for (entry->timerIndex = 0; entry->timerIndex < (int)entry->timers.size(); ++entry->timerIndex) {
            entry->currentTimer = entry->timers[entry->timerIndex];
            entry->currentTimerSalvaged = false;
            entry->currentTimer->update(dt);
            // Gives back the reference taken when the timer was unscheduled during its own call;
            // this may destroy it.
            if (entry->currentTimerSalvaged) entry->currentTimer->release();
            entry->currentTimer = NULL;
            if (entry->removed) break;
        }
    }

    // Unlocked before the purge, so that removals set off by targets being destroyed there are
    // carried out directly.
    m_bLocked = false;
    purgeDeferred();
}

NS_CC_END
