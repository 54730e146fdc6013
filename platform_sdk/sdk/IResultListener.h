#ifndef __TARNELS_IRESULT_LISTENER_H__
#define __TARNELS_IRESULT_LISTENER_H__

#include <string>

// Where the channel-store glue sends its results; every operation does nothing by default.
class IResultListener
{
public:
    virtual ~IResultListener() = default;
    virtual void onInitSuccess() {}
    virtual void onInitFail() {}
    virtual void onLoginSuccess(const std::string& /*userId*/, const std::string& /*platformId*/,
                                const std::string& /*session*/, const std::string& /*gameId*/,
                                const std::string& /*gameKey*/)
    {
    }
    virtual void onLoginFail() {}
    virtual void onLogout() {}
    virtual void onPaySuccess(const std::string& /*orderId*/) {}
    virtual void onPayFail(const std::string& /*orderId*/) {}
    virtual void onExit() {}
};

#endif
