#ifndef __CC_BACKGROUND_WORK_H__
#define __CC_BACKGROUND_WORK_H__

#include <chrono>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Work done off the main thread whose result a later frame takes (a request on the HTTP
// worker and whatever it reads there). A run whose frames are not paced by the clock waits for
// it at the end of a frame, up to the frame's budget, so that its frames stand for at most a
// frame of real time each however long the work takes.
class ccBackgroundWork
{
public:
    // Holds nothing; start() gives a piece of work in flight until finish() or destruction.
    ccBackgroundWork() : m_bActive(false) {}
    static ccBackgroundWork start();
    ccBackgroundWork(ccBackgroundWork&& other) noexcept;
    ccBackgroundWork& operator=(ccBackgroundWork&& other) noexcept;
    ccBackgroundWork(const ccBackgroundWork&) = delete;
    ccBackgroundWork& operator=(const ccBackgroundWork&) = delete;
    ~ccBackgroundWork();
    // Its result is ready for the main thread; safe on any thread, once.
    void finish();

    // Pieces in flight now.
    static int inFlight();
    // Blocks until nothing is in flight or the deadline passes; true when nothing is in flight.
    static bool waitUntilIdle(std::chrono::steady_clock::time_point deadline);

private:
    bool m_bActive;
};

NS_CC_END

#endif
