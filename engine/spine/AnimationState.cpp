/*
 * Plays animations on numbered tracks, each with a current entry, the previous one it fades from
 * and a queue of followers. update moves the times on and hands over to queued entries; apply then
 * poses the skeleton track by track in ascending order, so a higher track goes over the lower
 * ones. Both paths into a track, a direct call and the queue, end in start. Events are gathered in
 * m_events while tracks change and sent by flushEvents afterwards, so a listener never runs in the
 * middle of update's loop.
 */
#include "spine/AnimationState.h"

#include <algorithm>
#include <cmath>
#include "base/CCConsole.h"
#include "spine/Animation.h"

namespace spine {

namespace {
// Far below a frame: absorbs the rounding of summed frame steps so that a 1 s entry completes
// on frame 60, not 61.
const double kTimeEpsilon = 1e-5;
}

void spAnimationStateData::setMix(const spAnimation* from, const spAnimation* to, float duration)
{
    if (!from || !to) return;
    // A negative duration is stored as 0, which start takes as a hard cut even where defaultMix is
    // longer.
    m_mixes[std::make_pair(from, to)] = std::max(0.0f, duration);
}

float spAnimationStateData::getMix(const spAnimation* from, const spAnimation* to) const
{
    auto it = m_mixes.find(std::make_pair(from, to));
    return it == m_mixes.end() ? defaultMix : it->second;
}

spAnimationState::spAnimationState() {}
spAnimationState::~spAnimationState() {}

spAnimationState::Track* spAnimationState::track(int index, const char* caller)
{
    if (index < 0 || index >= kMaxTracks) {
        cocos2d::CCLog("spAnimationState::%s: track %d is outside 0..%d", caller, index, kMaxTracks - 1);
        return nullptr;
    }
    // Lower tracks come into being empty, so loops over m_tracks must expect a null current.
    // Growing may move the tracks, which makes Track pointers taken earlier invalid.
    if ((int)m_tracks.size() <= index) m_tracks.resize(index + 1);
    return &m_tracks[index];
}

// Makes entry the current one of an existing track and takes ownership. The old current moves to
// previous only if there is a mix and it had begun to play; otherwise it is destroyed when current
// is overwritten. A fade still running is dropped first, since a track holds a single previous
// entry. END of the old entry is queued before START of the new.
void spAnimationState::start(int index, std::unique_ptr<spTrackEntry> entry)
{
    Track& t = m_tracks[index];
    t.previous.reset();
    if (t.current) {
        m_events.push_back({index, SP_ANIMATION_END, t.current->loopCount});
        float mix = m_data.getMix(t.current->animation, entry->animation);
        if (mix > 0 && t.current->time >= 0) {
            entry->mixDuration = mix;
            entry->mixTime = 0;
            t.previous = std::move(t.current);
        }
    }
    // An entry waiting out a delay has a negative time; advance raises its START when it crosses
    // zero.
    if (entry->time >= 0) m_events.push_back({index, SP_ANIMATION_START, 0});
    t.current = std::move(entry);
}

spTrackEntry* spAnimationState::setAnimation(int index, const spAnimation* animation, bool loop)
{
    Track* t = animation ? track(index, "setAnimation") : nullptr;
    if (!t) return nullptr;
    t->queue.clear();
    std::unique_ptr<spTrackEntry> entry(new spTrackEntry());
    entry->animation = animation;
    entry->loop = loop;
    entry->endTime = animation->duration;
    spTrackEntry* result = entry.get();
    start(index, std::move(entry));
    flushEvents();
    return result;
}

spTrackEntry* spAnimationState::addAnimation(int index, const spAnimation* animation, bool loop, float delay)
{
    Track* t = animation ? track(index, "addAnimation") : nullptr;
    if (!t) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    std::unique_ptr<spTrackEntry> entry(new spTrackEntry());
    entry->animation = animation;
    entry->loop = loop;
    entry->endTime = animation->duration;
    spTrackEntry* result = entry.get();

    spTrackEntry* last = !t->queue.empty() ? t->queue.back().get() : t->current.get();
    if (!last) {
        // Nothing to follow: it waits out a positive delay, then plays.
        entry->time = entry->lastTime = -std::max(0.0f, delay);
        start(index, std::move(entry));
        flushEvents();
        return result;
    }
    // A delay of zero or less counts back from the point where the fade would end together with
    // the last entry: with endTime 2, mix 0.5 and delay -0.25 the new entry starts at 1.25 of that
    // entry's time.
    if (delay <= 0) delay = std::max(0.0f, last->endTime - m_data.getMix(last->animation, animation) + delay);
    entry->delay = delay;
    t->queue.push_back(std::move(entry));
    return result;
}

spTrackEntry* spAnimationState::getCurrent(int index) const
{
    if (index < 0 || index >= (int)m_tracks.size()) return nullptr;
    return m_tracks[index].current.get();
}

void spAnimationState::clearTrack(int index)
{
    if (index < 0 || index >= (int)m_tracks.size()) return;
    Track& t = m_tracks[index];
    // Queued before the reset, as the loop count is read from the entry.
    if (t.current) m_events.push_back({index, SP_ANIMATION_END, t.current->loopCount});
    t.current.reset();
    t.previous.reset();
    t.queue.clear();
    flushEvents();
}

void spAnimationState::clearTracks()
{
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        Track& t = m_tracks[i];
        if (t.current) m_events.push_back({(int)i, SP_ANIMATION_END, t.current->loopCount});
        t.current.reset();
        t.previous.reset();
        t.queue.clear();
    }
    flushEvents();
}

void spAnimationState::advance(int index, spTrackEntry& e, double delta)
{
    e.lastTime = e.time;
    e.time += delta * e.timeScale;
    if (e.lastTime < 0 && e.time >= 0) m_events.push_back({index, SP_ANIMATION_START, 0});
    if (e.time < 0) return;
    double from = std::max(0.0, e.lastTime);
    if (e.endTime <= 0) {
        // An empty animation completes once, as it starts.
        if (e.loopCount == 0 && !e.loop) m_events.push_back({index, SP_ANIMATION_COMPLETE, ++e.loopCount});
        return;
    }
    if (!e.loop) {
        // loopCount also serves as the mark that COMPLETE has gone out, so an entry that doesn't
        // loop sends it once.
        if (e.loopCount == 0 && e.time + kTimeEpsilon >= e.endTime)
            m_events.push_back({index, SP_ANIMATION_COMPLETE, ++e.loopCount});
        return;
    }
    // Passes are counted as a difference of floors, so a long step loses none: with endTime 1,
    // going from 0.9 to 3.1 adds 3 to loopCount but raises a single event. Both floors use the
    // same epsilon, or a pass counted slightly early would count again in the next step.
    long passes = (long)std::floor((e.time + kTimeEpsilon) / e.endTime);
    long before = e.lastTime < 0 ? 0 : (long)std::floor((from + kTimeEpsilon) / e.endTime);
    if (passes > before) {
        e.loopCount += (int)(passes - before);
        m_events.push_back({index, SP_ANIMATION_COMPLETE, e.loopCount});
    }
}

void spAnimationState::update(float delta)
{
    if (!std::isfinite(delta) || delta <= 0) return;
    double d = (double)delta * timeScale;
    if (d <= 0) return;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        Track& t = m_tracks[i];
        if (!t.current) continue;
        spTrackEntry* cur = t.current.get();
        advance((int)i, *cur, d);
        if (t.previous) {
            // Moved on directly instead of through advance, so an entry that is fading out raises
            // no more events. The mix time ignores the entries' own timeScale.
            t.previous->time += d * t.previous->timeScale;
            cur->mixTime += (float)d;
            if (cur->mixTime >= cur->mixDuration) t.previous.reset();
        }
        // Each queued entry is taken at most once, so this ends even for empty animations.
        while (!t.queue.empty() && cur->time + kTimeEpsilon >= t.queue.front()->delay) {
            // What is left of the step goes to the next entry. The division turns entry time back
            // into the state's time: 0.25 too far at timeScale 2 is 0.125, which advance then
            // scales by the new entry's rate.
            double overshoot = std::max(0.0, cur->time - t.queue.front()->delay);
            if (cur->timeScale > 0) overshoot /= cur->timeScale;
            std::unique_ptr<spTrackEntry> next = std::move(t.queue.front());
            t.queue.pop_front();
            start((int)i, std::move(next));
            cur = t.current.get();
            advance((int)i, *cur, overshoot);
        }
    }
    flushEvents();
}

void spAnimationState::apply(spSkeleton& skeleton) const
{
    for (const Track& t : m_tracks) {
        const spTrackEntry* cur = t.current.get();
        if (!cur || cur->time < 0) continue;
        float alpha = 1;
        if (t.previous && cur->mixDuration > 0) {
            // The previous pose goes on in full and the current one is mixed over it: 0.05 into a
            // mix of 0.2 gives alpha 0.25.
            t.previous->animation->apply(skeleton, t.previous->time, t.previous->loop, 1);
            alpha = std::min(1.0f, cur->mixTime / cur->mixDuration);
        }
        cur->animation->apply(skeleton, cur->time, cur->loop, alpha);
    }
}

void spAnimationState::flushEvents()
{
    // A listener may set or add animations; their own events join the list and go out in turn.
    if (m_dispatching) return;
    m_dispatching = true;
    // The size is read afresh each time round, which is how events added by a listener get their
    // turn.
    for (size_t i = 0; i < m_events.size(); ++i) {
        // A copy, because a listener that adds events can make the vector reallocate.
        Event e = m_events[i];
        if (listener) listener(e.track, e.type, e.loopCount);
    }
    m_events.clear();
    m_dispatching = false;
}

}  // namespace spine
