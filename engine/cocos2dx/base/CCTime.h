#ifndef __CC_TIME_H__
#define __CC_TIME_H__

#include <cstdint>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

struct cc_timeval
{
    long tv_sec;   // seconds
    int tv_usec;   // microseconds
};

// The one clock of the program. Everything that asks for "now" (the director's frame time, the
// program's time texts) reads it here, so tests can run on a virtual clock that moves only when
// they say so.
class CCTime
{
public:
    static int gettimeofdayCocos2d(struct cc_timeval* tp, void* tzp);
    // Milliseconds from start to end.
    static double timersubCocos2d(struct cc_timeval* start, struct cc_timeval* end);

    // Seconds since the epoch as a double, read from the same clock.
    static double now();

    // A hook replaces the system clock; null restores it.
    typedef void (*ClockHook)(struct cc_timeval* tp);
    static void setClockHook(ClockHook hook);

    // The built-in virtual clock: once enabled, time stands still until advanced.
    static void useVirtualClock(int64_t startSeconds);
    static void advanceVirtualClock(double seconds);
    static void setVirtualClock(int64_t seconds, int microseconds);
    static bool isVirtualClock();
    static void useSystemClock();
};

NS_CC_END

#endif
