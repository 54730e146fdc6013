#ifndef __TARNELS_DESKTOP_CHANNEL_STORE_H__
#define __TARNELS_DESKTOP_CHANNEL_STORE_H__

#include <string>
#include <vector>

// What the channel store's package calls back on its delegate (the glue).
class IChannelStoreDelegate
{
public:
    virtual ~IChannelStoreDelegate() = default;
    // A login screen finished; szToken null or "" when it gave no token.
    virtual void loginCallBack(const char* szToken) = 0;
    virtual void logOutCallBack() = 0;
    // The wallet plug-in's result: 1 success, anything else failure.
    virtual void walletResult(int nResult) = 0;
    // The bank-card plug-in's result: 0 success, anything else failure.
    virtual void bankCardResult(int nResult) = 0;
    // The player closed the payment view.
    virtual void paymentViewClosed() = 0;
};

// STAND-IN: the channel store's package on the desktop. It has no screens: its login hands back
// at once what it was told to (a token, a failure or no token), its payment view ends as told
// (success, failure or closed) through the wallet plug-in, and it records every call.
class CDesktopChannelStore
{
public:
    enum E_LoginOutcome
    {
        eLogin_Token = 0,
        eLogin_Fail = 1,
        eLogin_NoToken = 2,
    };
    enum E_PayOutcome
    {
        ePay_Success = 0,
        ePay_Fail = 1,
        ePay_Closed = 2,
    };

    // What the glue asked the payment view to show.
    struct SC_PaymentRequest
    {
        std::string strOrderId;
        std::string strFee;
        std::string strGame;
        std::string strGameServer;
        std::string strSubject;
        std::string strSignKey;
        std::string strUserId;
        std::string strAppScheme;
    };

    static CDesktopChannelStore* shared();
    // Back to the defaults, every record emptied (tests).
    static void reset();

    // Run options: "token", "token:TEXT", "fail", "notoken" / "success", "fail", "closed".
    bool configureLogin(const std::string& strOption);
    bool configurePay(const std::string& strOption);
    void setLoginOutcome(E_LoginOutcome eOutcome, const std::string& strToken = "desktop-token");
    void setPayOutcome(E_PayOutcome eOutcome) { m_ePayOutcome = eOutcome; }
    void setChannelName(const std::string& strName) { m_strChannelName = strName; }
    const std::string& channelName() const { return m_strChannelName; }

    // The package's own operations.
    void setDelegate(IChannelStoreDelegate* pDelegate) { m_pDelegate = pDelegate; }
    IChannelStoreDelegate* getDelegate() const { return m_pDelegate; }
    void changeLoginOption(int nOption) { m_nLoginOption = nOption; }
    void showUserView();
    void logoutUser();
    void showUserSetView();
    void showPayment(const SC_PaymentRequest& request);
    void applicationWillEnterForeground();
    // The wallet plug-in's result host and its processing of a result URL ("...?result=N").
    static const char* const c_szWalletResultHost;
    void processWalletResultURL(const std::string& strUrl);

    // Records.
    int loginViews() const { return m_nLoginViews; }
    int maxLoginDepth() const { return m_nMaxDepth; }
    int loginOption() const { return m_nLoginOption; }
    int logouts() const { return m_nLogouts; }
    int userSetViews() const { return m_nUserSetViews; }
    int foregrounds() const { return m_nForegrounds; }
    const std::vector<SC_PaymentRequest>& payments() const { return m_vecPayments; }

private:
    CDesktopChannelStore() = default;

    IChannelStoreDelegate* m_pDelegate = nullptr;
    E_LoginOutcome m_eLoginOutcome = eLogin_Token;
    std::string m_strToken = "desktop-token";
    E_PayOutcome m_ePayOutcome = ePay_Success;
    std::string m_strChannelName = "desktop";
    int m_nLoginOption = 0;
    int m_nLoginViews = 0;
    int m_nDepth = 0;
    int m_nMaxDepth = 0;
    int m_nLogouts = 0;
    int m_nUserSetViews = 0;
    int m_nForegrounds = 0;
    std::vector<SC_PaymentRequest> m_vecPayments;
};

#endif
