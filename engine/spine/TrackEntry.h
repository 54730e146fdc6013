#ifndef __SPINE_TRACK_ENTRY_H__
#define __SPINE_TRACK_ENTRY_H__

namespace spine {

class spAnimation;

enum spEventType
{
    SP_ANIMATION_START,
    SP_ANIMATION_END,       // replaced, cleared, or followed by the next queued entry
    SP_ANIMATION_COMPLETE,  // reached its duration (every pass, when looping)
};

// One animation playing or queued on a track. Owned by the state: a pointer stays valid until
// the entry ends (replaced, cleared or followed by the next one).
struct spTrackEntry
{
    const spAnimation* animation = nullptr;
    bool loop = false;
    float delay = 0;     // when queued: start time within the entry before it
    double time = 0;     // seconds into this entry, its own time scale applied; negative while waiting
    double lastTime = 0;
    float endTime = 0;   // the animation's duration
    float timeScale = 1;
    float mixTime = 0;
    float mixDuration = 0;
    int loopCount = 0;   // completions so far
};

}  // namespace spine

#endif
