/*
 * Implements the listener interface without any state of its own: the callbacks sit in static
 * slots, so replacing the object loses none of them.
 */
#ifndef __TARNELS_MY_RESULT_H__
#define __TARNELS_MY_RESULT_H__

#include "IResultListener.h"

// Turns the glue's results into the game's plain callbacks (SDK::GameSdk's slots).
class MyResult : public IResultListener
{
public:
    void onInitSuccess() override;
    void onInitFail() override;
    void onLoginSuccess(const std::string& userId, const std::string& platformId, const std::string& session,
                        const std::string& gameId, const std::string& gameKey) override;
    void onLoginFail() override;
    void onLogout() override;
    void onPaySuccess(const std::string& orderId) override;
    void onPayFail(const std::string& orderId) override;
    void onExit() override;
    // Not part of IResultListener, so a caller holding only the interface pointer cannot reach
    // this method or the next.
    void onClosePageView();
    void onCloseUserCenter();
};

#endif
