#ifndef __TARNELS_ANALYTICS_H__
#define __TARNELS_ANALYTICS_H__

// The analytics facade: the only way game code reaches the analytics service. Every function
// refuses an absent text argument: it prints "ERROR!!! FILE:(%s) LINE:(%i) FUNC:(%s)" to the
// standard output and answers false without calling the service. An empty text is passed on.
// Otherwise it answers true once it called the service.
namespace Analytics {

namespace Attribution {
bool init(const char* appId, const char* channel);
bool onRegister(const char* accountId);
bool onLogin(const char* accountId);
}  // namespace Attribution

namespace Game {
bool onStart(const char* appId, const char* channel);
}  // namespace Game

namespace Account {
// True when the service handed back an account object for the id.
bool setAccountId(const char* accountId);
// Sets the level of the service's account object for that id; false when there is none.
bool setLevel(const char* accountId, int level);
}  // namespace Account

namespace Mission {
bool onBegin(const char* mission);
bool onCompleted(const char* mission);
bool onFailed(const char* mission, const char* cause);
}  // namespace Mission

}  // namespace Analytics

#endif
