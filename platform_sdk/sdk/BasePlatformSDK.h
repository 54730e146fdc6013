#ifndef __TARNELS_BASE_PLATFORM_SDK_H__
#define __TARNELS_BASE_PLATFORM_SDK_H__

#include <memory>
#include <string>
#include "IResultListener.h"

// The channel-store glue's base: the properties of the login and of the payment under way, the
// publisher's login-verify and pay queries, and the loading view shown while one runs.
// Kept in a shared_ptr: a query's answer reaches the glue only while it still exists.
class BasePlatformSDK : public std::enable_shared_from_this<BasePlatformSDK>
{
public:
    // Loading-view nodes on the running scene, above the windows.
    static const int kLoadingDimTag = 2002;
    static const int kLoadingLabelTag = 2000;
    static const int kLoadingSpinnerTag = 2001;
    static const int kLoadingViewZOrder = 100000;

    // The publisher's fixed values.
    static const char* const c_szAppId;   // "appid", and the game of the channel's payment
    static const char* const c_szGameId;  // "gameid"

    // The publisher's service: the two query URLs and the app key (never sent, only signed with).
    static void setPublisherService(const std::string& strLoginUrl, const std::string& strPayUrl,
                                    const std::string& strAppKey);
    static const std::string& getLoginUrl();
    static const std::string& getPayUrl();
    static const std::string& getAppKey();

    virtual ~BasePlatformSDK() = default;

    virtual void init();
    virtual void initSDK();
    // Tells the listener onExit, then drops it.
    virtual void exitSDK();
    virtual bool supportUserCenter() { return false; }
    virtual bool supportBBS() { return false; }
    virtual void login() {}
    virtual void logout() {}
    virtual void WillEnterForeground() {}
    virtual void openUserCenter() {}
    virtual void openBBS() {}
    virtual void createRole(const std::string&, const std::string&, const std::string&, const std::string&,
                            const std::string&)
    {
    }
    virtual void enterGame(const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&)
    {
    }
    virtual void onPause() {}
    virtual void onResume() {}
    virtual void handleOpenURL(const std::string&) {}
    virtual void openURL(const std::string&, const std::string&, const std::string&) {}

    // Asks the publisher for an order id, then opens the channel's payment (_doPay).
    virtual void pay(int nAmount, int nNumber, const std::string& strProductId, const std::string& strProductName,
                     const std::string& strCp, const std::string& strAppUserId, const std::string& strAppUserName,
                     const std::string& strAppServerId);
    // Checks the channel's token with the publisher; ends in onLoginSuccess or onLoginFail.
    virtual void _doLoginVerify(const std::string& strUserId, const std::string& strSessionToken);
    virtual void _doPay() {}

    void showLoadingView(const std::string& strText);
    void hideLoadingView();

    // The query URLs, built as the two calls send them.
    std::string loginVerifyUrl(const std::string& strUserId, const std::string& strSessionToken) const;
    std::string payUrl(const std::string& strProductId, int nNumber, int nAmount, const std::string& strCp) const;
    // The session text of a login answer: Base64 of the pretty-printed Data model.
    std::string sessionText(const std::string& strLoginTime, const std::string& strSign) const;

    std::string channelId;
    std::string platformId;
    std::string productId;
    std::string productName;
    std::string cp;
    std::string roleId;
    std::string roleName;
    std::string serverId;
    std::string order;
    std::shared_ptr<IResultListener> listener;
    int productAmount = 0;
    int productNumber = 0;

protected:
    void onLoginAnswer(bool bSuccess, const std::string& strData);
    void onPayAnswer(bool bSuccess, const std::string& strData);
    void clearProduct();
};

#endif
