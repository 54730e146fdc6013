#ifndef __TARNELS_PLATFORM_SDK_H__
#define __TARNELS_PLATFORM_SDK_H__

#include "BasePlatformSDK.h"
#include "DesktopChannelStore.h"

// The glue over the channel store's package: its delegate, and the one object that lives for the
// whole run (made on first use under a lock).
class PlatformSDK : public BasePlatformSDK, public IChannelStoreDelegate
{
public:
    static PlatformSDK* sharedInstance();
    // The channel's payment signing key, handed to its payment view.
    static void setChannelPayKey(const std::string& strKey);
    static const std::string& getChannelPayKey();

    void initSDK() override;
    void login() override;
    void logout() override;
    void exitSDK() override;
    void WillEnterForeground() override;
    bool supportUserCenter() override { return true; }
    void openUserCenter() override;
    void handleOpenURL(const std::string& strUrl) override;
    void _doPay() override;

    void loginCallBack(const char* szToken) override;
    void logOutCallBack() override;
    void walletResult(int nResult) override;
    void bankCardResult(int nResult) override;
    void paymentViewClosed() override;

    PlatformSDK() = default;
};

#endif
