/*
 * Passes the glue's results on to the static callback slots, logging first and doing nothing more
 * when a slot is empty. The pay and exit slots are emptied as they are used, while the others stay
 * filled for later results.
 */
#include "MyResult.h"

#include "GameSdk.h"
#include "cocos2d.h"

using SDK::GameSdk;

void MyResult::onInitSuccess()
{
    cocos2d::CCLog("MyResult onInitSuccess");
    if (GameSdk::s_initCallback) GameSdk::s_initCallback(0);
}

void MyResult::onInitFail()
{
    cocos2d::CCLog("MyResult onInitFail");
    if (GameSdk::s_initCallback) GameSdk::s_initCallback(1);
}

// The game id and key have no place in the callback and are dropped. The three pointers belong to
// the caller's strings, so a callback that needs them later must copy the text.
void MyResult::onLoginSuccess(const std::string& userId, const std::string& platformId, const std::string& session,
                              const std::string&, const std::string&)
{
    cocos2d::CCLog("MyResult onLoginSuccess");
    if (GameSdk::s_loginResultCallback)
        GameSdk::s_loginResultCallback(0, userId.c_str(), platformId.c_str(), session.c_str());
}

void MyResult::onLoginFail()
{
    cocos2d::CCLog("MyResult onLoginFail");
    // Empty strings rather than null, so the callback can read them on failure too.
    if (GameSdk::s_loginResultCallback) GameSdk::s_loginResultCallback(1, "", "", "");
}

void MyResult::onLogout()
{
    cocos2d::CCLog("MyResult onLogout");
    if (GameSdk::s_logoutCallback) GameSdk::s_logoutCallback();
}

void MyResult::onClosePageView()
{
    cocos2d::CCLog("MyResult onClosePageView");
    if (GameSdk::s_closePageViewCallback) GameSdk::s_closePageViewCallback();
}

void MyResult::onPaySuccess(const std::string& orderId)
{
    cocos2d::CCLog("MyResult onPaySuccess");
    // Emptied before the call, so that a callback paying again keeps its new slot.
    SDK::PFN_PayCallback cb = GameSdk::s_payCallback;
    GameSdk::s_payCallback = nullptr;
    if (cb) cb(0, orderId.c_str());
}

void MyResult::onPayFail(const std::string& orderId)
{
    cocos2d::CCLog("MyResult onPayFail");
    // Taking the callback out of its slot means that a second result, arriving before another pay,
    // is only logged.
    SDK::PFN_PayCallback cb = GameSdk::s_payCallback;
    GameSdk::s_payCallback = nullptr;
    if (cb) cb(1, orderId.c_str());
}

void MyResult::onExit()
{
    cocos2d::CCLog("MyResult onExit");
    SDK::PFN_VoidCallback cb = GameSdk::s_exitCallback;
    GameSdk::s_exitCallback = nullptr;
    if (cb) cb();
}

void MyResult::onCloseUserCenter()
{
    cocos2d::CCLog("MyResult onCloseUserCenter");
    if (GameSdk::s_closeUserCenterCallback) GameSdk::s_closeUserCenterCallback();
}
