#ifndef TARNELS_BACKGROUND_WAIT_H
#define TARNELS_BACKGROUND_WAIT_H

// How a client test waits for background work (a reply of the stand-in server on the HTTP
// worker, the file writer's queue): frame by frame until what the work makes true holds, bounded
// by real time, never by a count of frames. The window, session, login and launch kits build
// their own stepUntil on this.

#include <functional>
#include <string>

#include "testkit/CCTestHarness.h"

namespace testwait {

// Ahead of a frame: the HTTP workers done with every request sent so far (for at most
// nMaxMilliseconds) and the file writer done with its queue, unless the test holds it, so that
// the frame takes in whatever has finished.
void awaitBackgroundWork(int nMaxMilliseconds = 15000);

// Every request the HTTP client was given has been answered and handed to its callback.
bool repliesDelivered();

// Frames of the harness, each after awaitBackgroundWork, until done() holds; after `seconds`
// of real time, a failure of the test naming `what` (what was awaited), and false.
bool stepUntil(cocos2d::testkit::Harness& harness, const std::function<bool()>& done, const std::string& what,
               double seconds = cocos2d::testkit::Harness::kWaitSeconds);

// Frames until every reply is delivered (and idle(), when given, holds) and stays so for
// nQuietFrames frames more, as a reply's handler may send the next request a frame later; a
// failure and false after Harness::kWaitSeconds.
bool settle(cocos2d::testkit::Harness& harness, const std::function<bool()>& idle = nullptr, int nQuietFrames = 2);

}  // namespace testwait

#endif
