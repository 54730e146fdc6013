#ifndef __GAME_STATE_SEAMS_H__
#define __GAME_STATE_SEAMS_H__

#include <string>

// STAND-IN: the log-out and the local-data resets reach the login window's data (its account
// record) and the server-list store through these hooks until those two exist; their issues
// set the hooks, or replace the calls with direct ones and remove this file. Unset, the login
// data holds no user id and the clears do nothing.
namespace ns_GameStateSeams {

typedef void (*PFN_Clear)();
typedef std::string (*PFN_UserId)();

void setServerListClear(PFN_Clear pfnClear);
void setLoginDataHooks(PFN_UserId pfnUserId, PFN_Clear pfnClearAccount);

void clearServerList();
void clearLoginAccount();
// The user id of the login data's account record; "" when there is none.
std::string loginUserId();

}  // namespace ns_GameStateSeams

#endif
