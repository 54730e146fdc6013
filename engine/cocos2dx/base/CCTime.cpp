/*
 * Supplies the time from either the system clock or an installed hook. All readings pass through
 * gettimeofdayCocos2d, which now() also uses. The virtual clock is one such hook, reading a
 * nanosecond counter that moves only through the functions below.
 */
#include "base/CCTime.h"

#include <sys/time.h>
#include <cmath>

NS_CC_BEGIN

namespace {
CCTime::ClockHook s_hook = nullptr;
bool s_virtual = false;
int64_t s_virtualNanos = 0;

void virtualClockHook(struct cc_timeval* tp)
{
    // With 1500000000 nanoseconds this gives 1 second and 500000 microseconds.
    tp->tv_sec = (long)(s_virtualNanos / 1000000000LL);
    tp->tv_usec = (int)((s_virtualNanos % 1000000000LL) / 1000);
}
}

int CCTime::gettimeofdayCocos2d(struct cc_timeval* tp, void* tzp)
{
    (void)tzp;
    if (!tp) return -1;
    if (s_hook) {
        s_hook(tp);
        return 0;
    }
    struct timeval tv;
    gettimeofday(&tv, NULL);
    tp->tv_sec = tv.tv_sec;
    tp->tv_usec = (int)tv.tv_usec;
    return 0;
}

double CCTime::timersubCocos2d(struct cc_timeval* start, struct cc_timeval* end)
{
    if (!start || !end) return 0;
    // From 1 s 900000 us to 2 s 100000 us gives 2100 - 1900 = 200. A null argument gives 0.
    return ((end->tv_sec * 1000.0 + end->tv_usec / 1000.0) - (start->tv_sec * 1000.0 + start->tv_usec / 1000.0));
}

double CCTime::now()
{
    cc_timeval tv;
    gettimeofdayCocos2d(&tv, NULL);
    return tv.tv_sec + tv.tv_usec / 1000000.0;
}

void CCTime::setClockHook(ClockHook hook)
{
    s_hook = hook;
    // True only for the built-in hook; a custom hook reports false.
    s_virtual = (hook == virtualClockHook);
}

void CCTime::useVirtualClock(int64_t startSeconds)
{
    // The counter is set before the hook goes in, so the first reading already shows the start
    // time.
    s_virtualNanos = startSeconds * 1000000000LL;
    setClockHook(virtualClockHook);
}

void CCTime::advanceVirtualClock(double seconds)
{
    // Rounds to the nearest nanosecond: 1/60 s adds 16666667. A negative value moves the clock
    // back.
    s_virtualNanos += (int64_t)llround(seconds * 1e9);
}

void CCTime::setVirtualClock(int64_t seconds, int microseconds)
{
    s_virtualNanos = seconds * 1000000000LL + (int64_t)microseconds * 1000;
}

bool CCTime::isVirtualClock() { return s_virtual; }

void CCTime::useSystemClock() { setClockHook(nullptr); }

NS_CC_END
