/*
 * Forwards two calls through function pointers held for the whole process; each call tests its
 * pointer first, and setting null pointers brings back the unset behaviour.
 */
#include "GameState/GameStateSeams.h"

namespace {
ns_GameStateSeams::PFN_UserId s_pfnLoginUserId = nullptr;
ns_GameStateSeams::PFN_Clear s_pfnLoginAccountClear = nullptr;
}  // namespace

namespace ns_GameStateSeams {

void setLoginDataHooks(PFN_UserId pfnUserId, PFN_Clear pfnClearAccount)
{
    s_pfnLoginUserId = pfnUserId;
    s_pfnLoginAccountClear = pfnClearAccount;
}

void clearLoginAccount()
{
    if (s_pfnLoginAccountClear) s_pfnLoginAccountClear();
}

std::string loginUserId()
{
    return s_pfnLoginUserId ? s_pfnLoginUserId() : std::string();
}

}  // namespace ns_GameStateSeams
