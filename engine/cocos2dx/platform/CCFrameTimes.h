#ifndef __CC_FRAME_TIMES_H__
#define __CC_FRAME_TIMES_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Where each frame of CCApplication::run() went, in wall seconds: logic (events, scheduler,
// entering scenes), drawing (the scene's visit and the buffer swap), and waiting for the next
// frame's start or, in a run without pacing, for background work (0 for the last frame). Kept apart from the director's and application's
// headers so that a profile hook does not rebuild everything that draws.
struct ccFrameTimes
{
    double logic, draw, wait;
};

// Called once per frame after its wait; the application's frame observer's own time is left out.
typedef void (*ccFrameTimesObserver)(unsigned int frame, const ccFrameTimes& times);
void ccSetFrameTimesObserver(ccFrameTimesObserver observer);
ccFrameTimesObserver ccGetFrameTimesObserver();

// Seconds the director's last drawScene() spent drawing.
double ccLastDrawSeconds();
void ccSetLastDrawSeconds(double seconds);

NS_CC_END

#endif
