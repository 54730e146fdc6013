/*
 * Connects the game's requests to the channel store and turns the store's callbacks into listener
 * results. initSDK() has to run first, since it makes this object the store's delegate; without a
 * delegate a login or payment gets no answer. A login token goes on to the publisher's check
 * before success is reported, whereas a login without one fails at once. A payment opens with the
 * order and product already held in the object, and its result is reported with the order held at
 * that moment.
 */
#include "PlatformSDK.h"

#include <memory>
#include <mutex>
#include "SDKUtils.h"
#include "cocos2d.h"

USING_NS_CC;

namespace {
std::string& channelPayKey()
{
    static std::string s_strKey;
    return s_strKey;
}

// The URL's host: between "://" and the next "/", "?" or "#".
std::string hostOf(const std::string& strUrl)
{
    std::size_t start = strUrl.find("://");
    if (start == std::string::npos) return std::string();
    start += 3;
    std::size_t end = strUrl.find_first_of("/?#", start);
    return strUrl.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

PlatformSDK* PlatformSDK::sharedInstance()
{
    // The lock covers creation only, not later use of the object. A shared_ptr owns it because
    // shared_from_this() in the base needs an object owned that way.
    static std::mutex s_mutex;
    static std::shared_ptr<PlatformSDK> s_pInstance;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_pInstance) s_pInstance = std::make_shared<PlatformSDK>();
    return s_pInstance.get();
}

void PlatformSDK::setChannelPayKey(const std::string& strKey)
{
    channelPayKey() = strKey;
}

const std::string& PlatformSDK::getChannelPayKey()
{
    return channelPayKey();
}

void PlatformSDK::initSDK()
{
    BasePlatformSDK::initSDK();
    CDesktopChannelStore* pStore = CDesktopChannelStore::shared();
    channelId = pStore->channelName();
    // Set before success is reported, so that a login started from the init callback already gets
    // its answer.
    pStore->setDelegate(this);
    // The local copy keeps the listener alive if its callback replaces or drops the member, for
    // example by calling exit.
    std::shared_ptr<IResultListener> pListener = listener;
    if (pListener) pListener->onInitSuccess();
}

void PlatformSDK::login()
{
    CDesktopChannelStore* pStore = CDesktopChannelStore::shared();
    pStore->changeLoginOption(1);
    pStore->showUserView();
}

void PlatformSDK::logout()
{
    CDesktopChannelStore::shared()->logoutUser();
}

void PlatformSDK::exitSDK()
{
    BasePlatformSDK::exitSDK();
}

void PlatformSDK::WillEnterForeground()
{
    CDesktopChannelStore::shared()->applicationWillEnterForeground();
}

void PlatformSDK::openUserCenter()
{
    CDesktopChannelStore::shared()->showUserSetView();
}

void PlatformSDK::handleOpenURL(const std::string& strUrl)
{
    if (hostOf(strUrl) == CDesktopChannelStore::c_szWalletResultHost) {
        CDesktopChannelStore::shared()->processWalletResultURL(strUrl);
    }
}

void PlatformSDK::_doPay()
{
    CDesktopChannelStore::SC_PaymentRequest request;
    request.strOrderId = order;
    // Integer division makes the fee a whole number: 600 becomes "6".
    request.strFee = std::to_string(productAmount / 100);
    request.strGame = c_szAppId;
    request.strGameServer = "";
    request.strSubject = productName;
    request.strSignKey = getChannelPayKey();
    request.strUserId = roleId;
    request.strAppScheme = SDKUtils::getBundleId();
    CDesktopChannelStore::shared()->showPayment(request);
}

void PlatformSDK::loginCallBack(const char* szToken)
{
    if (szToken && *szToken) {
        CCLog("loginCallBack: the store handed over a token");
        // The store hands over no user id with the token, so the check gets an empty one.
        _doLoginVerify("", szToken);
        return;
    }
    CCLog("loginCallBack, login fail");
    std::shared_ptr<IResultListener> pListener = listener;
    if (pListener) pListener->onLoginFail();
}

void PlatformSDK::logOutCallBack()
{
    CCLog("logOutCallBack, logout");
    std::shared_ptr<IResultListener> pListener = listener;
    if (pListener) pListener->onLogout();
}

void PlatformSDK::walletResult(int nResult)
{
    CCLog("PlatformSDK::walletResult %d, order %s", nResult, order.c_str());
    std::shared_ptr<IResultListener> pListener = listener;
    if (!pListener) return;
    if (nResult == 1) {
        pListener->onPaySuccess(order);
    } else {
        pListener->onPayFail(order);
    }
}

void PlatformSDK::bankCardResult(int nResult)
{
    CCLog("PlatformSDK::bankCardResult %d, order %s", nResult, order.c_str());
    std::shared_ptr<IResultListener> pListener = listener;
    if (!pListener) return;
    // The opposite coding to walletResult(): 0 is success here and failure there.
    if (nResult == 0) {
        pListener->onPaySuccess(order);
    } else {
        pListener->onPayFail(order);
    }
}

void PlatformSDK::paymentViewClosed()
{
    // Reported as paid: the game server alone decides whether money arrived, and the purchase
    // flow asks it.
    CCLog("PlatformSDK::paymentViewClosed: order %s counted as paid", order.c_str());
    std::shared_ptr<IResultListener> pListener = listener;
    if (pListener) pListener->onPaySuccess(order);
}
