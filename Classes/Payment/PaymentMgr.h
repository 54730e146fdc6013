#ifndef __PAYMENT_MGR_H__
#define __PAYMENT_MGR_H__

#include <string>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"

struct SC_DepositDefinition;

namespace ns_CPaymentMgr {
extern const char* const c_szDevicdType;                          // "1"
extern const char* const c_szCoinType;                            // "RMB"
extern const char* const c_szKeyword_PaymentFailed;               // "PaymentFailed"
extern const char* const c_szKeyword_PaymentSucceed_LoadFailed;   // "PaymentSucceed_LoadFailed"
extern const char* const c_szKeyword_PaymentSucceed_LoadSucceed;  // "PaymentSucceed_LoadSucceed"

// The payment callback handed to the store: logs and passes the result to the manager.
void PaymentCB(int nCode, const char* szOrderId);
}  // namespace ns_CPaymentMgr

// One top-up purchase at a time: hands the order to the channel store, then asks the game server
// whether the deposit was booked, at most five times and at least three seconds apart, applies
// the booked deposit to the player record and the user data, confirms the order and tells the
// player. The server alone decides what a payment is worth; the client adds nothing itself.
class CPaymentMgr : public cocos2d::CCObject
{
public:
    enum E_State
    {
        eState_Idle = -1,
        eState_Polling = 0,
    };

    static CPaymentMgr* shared();
    // Also stops a deferred poll; replies still on their way are not delivered.
    static void purgeShared();
    ~CPaymentMgr() override;

    // False, with the store untouched, for no product, no profile or a price beyond the order's
    // range; the manager is reset first either way unless the product is missing.
    bool requestBuyDiamond(const SC_DepositDefinition* pProduct);
    // The store's answer: 0 starts the polling under the waiting window; anything else shows
    // "PaymentFailed".
    void responseBuyDiamond(int nCode, const char* szOrderId);
    // The next deposit request, now or deferred on the scheduler; after five, gives up.
    void handle_requestDepositInfo();
    void requestDepositInfo();
    // The deposit request's callback.
    void responseDepositInfo(void* pReply);
    // Applies the month card, achievement and pickup-gift records and the profile of "info" as
    // one unit and fills the order id from it; false when the reply has no "info" object or the
    // unit was not kept (nothing of it kept, the device marked behind).
    bool parseAndUpdateDepositInfo(const char* szReply, std::string& strOrderId);
    void requestChangeOrderStatus(const std::string& strOrderId);
    void responseChangeOrderStatus(void* pReply);
    // A deposit announced by mail: refreshes the hub and the diamond window when it applies,
    // shows the common failure text when it does not; the purchase under way, if any, is left
    // alone.
    void responseForMailDepositNotice(const char* szReply);
    // Closes the waiting window and shows the keyword's text in the word tip (none for null/"").
    void showPaymentResult(const char* szKeyword);

    std::string getPName(int nMonthlyCardFlag, int nAmount);
    std::string getCp();
    std::string getIP();

    int getState() const { return m_nState; }
    const std::string& getOrderId() const { return m_strOrderId; }
    int getPollCount() const { return m_nPollCount; }
    int getLastPollTime() const { return m_nLastPollTime; }

private:
    CPaymentMgr();
    void reset();
    // The scheduler's deferred poll.
    void onDeferredPoll(float dt);
    // Where a reply cannot be used while a purchase is being polled, the player is told and the
    // waiting window goes, rather than waiting for ever.
    void giveUpPolling(const char* szWhy);

    int m_nState;
    std::string m_strOrderId;
    int m_nPollCount;
    int m_nLastPollTime;
    CLiveToken m_liveToken;
};

#endif
