/*
 * Plays the channel store without any screen: a configured outcome is reported to one delegate,
 * and the calls are counted or kept for reading back. Login, logout and payment call the delegate
 * before they return, so the game may react and call in again while the first call is still
 * running. With no delegate set, the call is recorded and nothing is reported.
 */
#include "DesktopChannelStore.h"

#include <cstdlib>
#include <memory>
#include "cocos2d.h"

const char* const CDesktopChannelStore::c_szWalletResultHost = "walletpay";

namespace {
std::unique_ptr<CDesktopChannelStore>& instance()
{
    static std::unique_ptr<CDesktopChannelStore> s_pStore;
    return s_pStore;
}
}  // namespace

CDesktopChannelStore* CDesktopChannelStore::shared()
{
    if (!instance()) instance().reset(new CDesktopChannelStore());
    return instance().get();
}

void CDesktopChannelStore::reset()
{
    // Read before the replacement, which destroys the old store; null when none existed yet.
    // Pointers obtained earlier from shared() are dangling afterwards.
    IChannelStoreDelegate* pDelegate = instance() ? instance()->m_pDelegate : nullptr;
    instance().reset(new CDesktopChannelStore());
    // The glue made itself the delegate once for the run.
    instance()->m_pDelegate = pDelegate;
}

void CDesktopChannelStore::setLoginOutcome(E_LoginOutcome eOutcome, const std::string& strToken)
{
    m_eLoginOutcome = eOutcome;
    m_strToken = strToken;
}

bool CDesktopChannelStore::configureLogin(const std::string& strOption)
{
    if (strOption == "token") {
        // The default argument also puts back "desktop-token", replacing a text given earlier.
        setLoginOutcome(eLogin_Token);
    } else if (strOption.compare(0, 6, "token:") == 0 && strOption.size() > 6) {
        // With "token:abc" the six-character prefix is cut off and "abc" remains. A bare "token:"
        // fails the size test and ends in false with the settings untouched.
        setLoginOutcome(eLogin_Token, strOption.substr(6));
    } else if (strOption == "fail") {
        setLoginOutcome(eLogin_Fail);
    } else if (strOption == "notoken") {
        setLoginOutcome(eLogin_NoToken);
    } else {
        return false;
    }
    return true;
}

bool CDesktopChannelStore::configurePay(const std::string& strOption)
{
    if (strOption == "success") {
        m_ePayOutcome = ePay_Success;
    } else if (strOption == "fail") {
        m_ePayOutcome = ePay_Fail;
    } else if (strOption == "closed") {
        m_ePayOutcome = ePay_Closed;
    } else {
        return false;
    }
    return true;
}

void CDesktopChannelStore::showUserView()
{
    ++m_nLoginViews;
    // A delegate whose failure handling logs in again nests here: the second call raises the depth
    // to 2, which the maximum keeps after both have returned.
    ++m_nDepth;
    if (m_nDepth > m_nMaxDepth) m_nMaxDepth = m_nDepth;
    cocos2d::CCLog("CDesktopChannelStore::showUserView: login %d", m_nLoginViews);
    if (m_pDelegate) {
        switch (m_eLoginOutcome) {
        case eLogin_Token: m_pDelegate->loginCallBack(m_strToken.c_str()); break;
        case eLogin_NoToken: m_pDelegate->loginCallBack(""); break;
        default: m_pDelegate->loginCallBack(nullptr); break;
        }
    }
    --m_nDepth;
}

void CDesktopChannelStore::logoutUser()
{
    ++m_nLogouts;
    cocos2d::CCLog("CDesktopChannelStore::logoutUser");
    if (m_pDelegate) m_pDelegate->logOutCallBack();
}

void CDesktopChannelStore::showUserSetView()
{
    ++m_nUserSetViews;
    cocos2d::CCLog("CDesktopChannelStore::showUserSetView: the user centre has no screen on the desktop");
}

void CDesktopChannelStore::showPayment(const SC_PaymentRequest& request)
{
    m_vecPayments.push_back(request);
    cocos2d::CCLog("CDesktopChannelStore::showPayment: order %s, fee %s, subject %s", request.strOrderId.c_str(),
                   request.strFee.c_str(), request.strSubject.c_str());
    if (!m_pDelegate) return;
    switch (m_ePayOutcome) {
    case ePay_Success: m_pDelegate->walletResult(1); break;
    case ePay_Fail: m_pDelegate->walletResult(0); break;
    default: m_pDelegate->paymentViewClosed(); break;
    }
}

void CDesktopChannelStore::applicationWillEnterForeground()
{
    ++m_nForegrounds;
    cocos2d::CCLog("CDesktopChannelStore::applicationWillEnterForeground");
}

void CDesktopChannelStore::processWalletResultURL(const std::string& strUrl)
{
    // For "...?result=1&sign=x" atoi starts after the seven characters of "result=" and stops at
    // the "&", giving 1. A missing or non-numeric value gives 0, which the glue reports as a
    // failed payment.
    std::size_t at = strUrl.find("result=");
    int nResult = at == std::string::npos ? 0 : atoi(strUrl.c_str() + at + 7);
    // The address carries the order's sign: only the result is logged.
    cocos2d::CCLog("CDesktopChannelStore::processWalletResultURL: result %d", nResult);
    if (m_pDelegate) m_pDelegate->walletResult(nResult);
}
