#ifndef __GAME_STATE_SEAMS_H__
#define __GAME_STATE_SEAMS_H__

#include <string>

// The log-out and the local-data resets reach the login window's data (its account record)
// through these hooks, which the login data sets: the login window sits above the game states.
// Unset, the login data holds no user id and the clear does nothing.
namespace ns_GameStateSeams {

typedef void (*PFN_Clear)();
typedef std::string (*PFN_UserId)();

void setLoginDataHooks(PFN_UserId pfnUserId, PFN_Clear pfnClearAccount);

void clearLoginAccount();
// The user id of the login data's account record; "" when there is none.
std::string loginUserId();

}  // namespace ns_GameStateSeams

#endif
