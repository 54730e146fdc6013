#ifndef TARNELS_WINDOWKIT_CATCH_UP_H
#define TARNELS_WINDOWKIT_CATCH_UP_H

// The device behind the stand-in server, and the next login that catches it up: a test checks
// that what the server charged or paid once reaches the device once, and nothing more.

#include <string>
#include <utility>

#include "WindowDriver.h"

namespace windowkit {

// The server's purse of the kit's user, {diamonds, gold}, from its own profile ({-1, -1} when it
// does not answer one). The request leaves no catch-up mark.
std::pair<int, int> serverPurse(WindowDriver& d);
// The device's purse, {diamonds, gold} ({-1, -1} without a player record).
std::pair<int, int> devicePurse();

// A restart and the next login as the login loader runs it on a device marked behind: every
// window goes, the records and the player are read back from the store and the file, then the
// user data and the profile are read from the server through the client's own readers and the
// mark goes. Fails the test when the device was not marked.
void restartAndCatchUp(WindowDriver& d);

// The session's own catch-up, as the town runs it (game state 2): frames until the device is no
// longer behind the server, each waiting for the HTTP worker, at most nMaxFrames (a generous
// bound: a try that fails waits 2 s of game time before the next); false when it is still behind.
bool catchUpInSession(WindowDriver& d, int nMaxFrames = 1200);

}  // namespace windowkit

#endif
