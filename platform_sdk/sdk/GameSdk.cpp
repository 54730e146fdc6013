/*
 * Forwards the game's calls to the shared glue and keeps its callbacks in static slots, which the
 * listener installed by init() reads when results arrive. The init, login and logout callbacks
 * must be set before the matching call, because a result can arrive before that call returns.
 */
#include "GameSdk.h"

#include <memory>
#include "MyResult.h"
#include "PlatformSDK.h"

namespace SDK {

PFN_InitCallback GameSdk::s_initCallback = nullptr;
PFN_LoginCallback GameSdk::s_loginResultCallback = nullptr;
PFN_VoidCallback GameSdk::s_logoutCallback = nullptr;
PFN_VoidCallback GameSdk::s_closePageViewCallback = nullptr;
PFN_PayCallback GameSdk::s_payCallback = nullptr;
PFN_VoidCallback GameSdk::s_exitCallback = nullptr;
PFN_VoidCallback GameSdk::s_closeUserCenterCallback = nullptr;

namespace {
std::string text(const char* sz)
{
    // A std::string may not be built from null, so a missing argument becomes empty text.
    return sz ? std::string(sz) : std::string();
}
}  // namespace

void GameSdk::init()
{
    PlatformSDK* pGlue = PlatformSDK::sharedInstance();
    // Installed first: initSDK() reports success through this listener before it returns.
    pGlue->listener = std::make_shared<MyResult>();
    pGlue->initSDK();
}

void GameSdk::login()
{
    PlatformSDK::sharedInstance()->login();
}

void GameSdk::logout()
{
    PlatformSDK::sharedInstance()->logout();
}

void GameSdk::openUserCenter()
{
    PlatformSDK::sharedInstance()->openUserCenter();
}

void GameSdk::pay(int nNumber, int nAmount, const char* szProductId, const char* szProductName,
                  const char* szAppUserId, const char* szAppUserName, const char* szAppServerId, const char* szCp,
                  PFN_PayCallback cb)
{
    s_payCallback = cb;
    // The glue takes the amount before the number, the reverse of this method; both are ints, so
    // the compiler would not notice a swap.
    PlatformSDK::sharedInstance()->pay(nAmount, nNumber, text(szProductId), text(szProductName), text(szCp),
                                       text(szAppUserId), text(szAppUserName), text(szAppServerId));
}

void GameSdk::exit(PFN_VoidCallback cb)
{
    s_exitCallback = cb;
    PlatformSDK::sharedInstance()->exitSDK();
}

void GameSdk::resetCallbacks()
{
    s_initCallback = nullptr;
    s_loginResultCallback = nullptr;
    s_logoutCallback = nullptr;
    s_closePageViewCallback = nullptr;
    s_payCallback = nullptr;
    s_exitCallback = nullptr;
    s_closeUserCenterCallback = nullptr;
}

}  // namespace SDK
