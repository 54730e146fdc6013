#ifndef __TARNELS_GAME_SDK_H__
#define __TARNELS_GAME_SDK_H__

// The game's only way to the channel store: static calls, results through plain callbacks
// (code 0 success, 1 failure). Callbacks run on the main thread.
namespace SDK {

typedef void (*PFN_InitCallback)(int nCode);
typedef void (*PFN_LoginCallback)(int nCode, const char* szUserId, const char* szPlatformId, const char* szSession);
typedef void (*PFN_VoidCallback)();
typedef void (*PFN_PayCallback)(int nCode, const char* szOrderId);

class GameSdk
{
public:
    static void setInitCallback(PFN_InitCallback cb) { s_initCallback = cb; }
    static void setLoginCallback(PFN_LoginCallback cb) { s_loginResultCallback = cb; }
    static void setLogoutCallback(PFN_VoidCallback cb) { s_logoutCallback = cb; }
    static void setCloseUserCenterCB(PFN_VoidCallback cb) { s_closeUserCenterCallback = cb; }

    // A new result listener for the glue, then its initialisation.
    static void init();
    static void login();
    static void logout();
    static void openUserCenter();
    // Keeps cb for the payment's one result (a later pay replaces it), then asks the glue.
    static void pay(int nNumber, int nAmount, const char* szProductId, const char* szProductName,
                    const char* szAppUserId, const char* szAppUserName, const char* szAppServerId, const char* szCp,
                    PFN_PayCallback cb);
    // Keeps cb (may be null) for the glue's one exit report, then shuts the glue down.
    static void exit(PFN_VoidCallback cb);

    // Empties every slot (tests).
    static void resetCallbacks();

    static PFN_InitCallback s_initCallback;
    static PFN_LoginCallback s_loginResultCallback;
    static PFN_VoidCallback s_logoutCallback;
    static PFN_VoidCallback s_closePageViewCallback;
    static PFN_PayCallback s_payCallback;
    static PFN_VoidCallback s_exitCallback;
    static PFN_VoidCallback s_closeUserCenterCallback;
};

}  // namespace SDK

#endif
