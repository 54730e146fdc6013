#ifndef __SPINE_ANIMATION_STATE_H__
#define __SPINE_ANIMATION_STATE_H__

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "spine/TrackEntry.h"

namespace spine {

class spSkeleton;

// Cross-fade durations between pairs of animations.
class spAnimationStateData
{
public:
    float defaultMix = 0;
    void setMix(const spAnimation* from, const spAnimation* to, float duration);
    float getMix(const spAnimation* from, const spAnimation* to) const;

private:
    std::map<std::pair<const spAnimation*, const spAnimation*>, float> m_mixes;
};

// Plays animations on tracks and poses a skeleton with them (rules in FORMAT.md).
class spAnimationState
{
public:
    static const int kMaxTracks = 64;

    spAnimationState();
    ~spAnimationState();

    spAnimationStateData& data() { return m_data; }

    // Null for a null animation or a track outside 0..kMaxTracks-1.
    spTrackEntry* setAnimation(int track, const spAnimation* animation, bool loop);
    spTrackEntry* addAnimation(int track, const spAnimation* animation, bool loop, float delay);
    spTrackEntry* getCurrent(int track) const;
    void clearTrack(int track);
    void clearTracks();

    void update(float delta);
    void apply(spSkeleton& skeleton) const;

    float timeScale = 1;
    // Called after an update or a change, never in the middle of one.
    std::function<void(int track, spEventType type, int loopCount)> listener;

private:
    struct Track
    {
        std::unique_ptr<spTrackEntry> current;
        std::unique_ptr<spTrackEntry> previous;  // fading out under current
        std::deque<std::unique_ptr<spTrackEntry>> queue;
    };
    struct Event
    {
        int track;
        spEventType type;
        int loopCount;
    };

    Track* track(int index, const char* caller);
    void start(int index, std::unique_ptr<spTrackEntry> entry);
    void advance(int index, spTrackEntry& entry, double delta);
    void flushEvents();

    spAnimationStateData m_data;
    std::vector<Track> m_tracks;
    std::vector<Event> m_events;
    bool m_dispatching = false;
};

}  // namespace spine

#endif
