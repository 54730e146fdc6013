/*
 * Carries one purchase from the store order to the diamonds shown in the game. requestBuyDiamond
 * hands over the order and returns; the store's answer comes back through PaymentCB, and code 0
 * starts a loop in which handle_requestDepositInfo sends or defers a request and
 * responseDepositInfo calls it again until the server answers code 1, the polls run out or a reply
 * cannot be used. A booked deposit is kept first, then shown, then confirmed to the server. The
 * steps share the state, the order id and the poll counters, which reset() clears. A deposit
 * announced by mail uses the same parser but none of this state.
 */
#include "Payment/PaymentMgr.h"

#include <climits>
#include <memory>
#include <rapidjson/document.h>

#include "Config/DeviceConfig.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "base/ccMacros.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "modules/device/KVDevice.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "sdk/GameSdk.h"
#include "sdk/SdkHelper.h"

using KelvoHelper::KVJsonEngine;

namespace ns_CPaymentMgr {
const char* const c_szDevicdType = "1";
const char* const c_szCoinType = "RMB";
const char* const c_szKeyword_PaymentFailed = "PaymentFailed";
const char* const c_szKeyword_PaymentSucceed_LoadFailed = "PaymentSucceed_LoadFailed";
const char* const c_szKeyword_PaymentSucceed_LoadSucceed = "PaymentSucceed_LoadSucceed";

// GameSdk::pay takes a plain function, so the store's answer enters here and finds the manager
// through shared(). A code of 0 means paid: the log line "success:0" is the good case, any other
// number a failure.
void PaymentCB(int nCode, const char* szOrderId)
{
    cocos2d::CCLog("PaymentCB success:%d, pszOrder:%s", nCode, szOrderId ? szOrderId : "");
    CPaymentMgr::shared()->responseBuyDiamond(nCode, szOrderId);
}
}  // namespace ns_CPaymentMgr

namespace {

const char* const c_szChannelNumber = "990268923";
const int c_nMaxPolls = 5;
// In seconds: compared with differences of the local time and passed to the scheduler as a delay.
const int c_nPollSpacing = 3;

CPaymentMgr* s_pPaymentMgr = nullptr;

// The hub's currency and VIP texts and the diamond window's list, after a deposit applied.
void postDepositRefresh()
{
    // Both callers come here only after parseAndUpdateDepositInfo returned true, so the windows
    // are told once the new values are kept.
    CUIWindowManager* pManager = CUIWindowManager::shared();
    pManager->postEvent(E_UIWND_MainScene_V2, 2);
    pManager->postEvent(E_UIWND_MainScene_V2, 3);
    pManager->postEvent(E_UIWND_MainScene_V2, 4);
    pManager->postEvent(E_UIWND_BuyDiamond, 1);
}

}  // namespace

CPaymentMgr* CPaymentMgr::shared()
{
    // purgeShared leaves the pointer null, so a later call makes a new manager and registers its
    // purge again. The pointer owns the one reference that new gives.
    if (!s_pPaymentMgr) {
        s_pPaymentMgr = new CPaymentMgr();
        ns_PurgeRegistry::registerPurge("CPaymentMgr", &CPaymentMgr::purgeShared);
    }
    return s_pPaymentMgr;
}

void CPaymentMgr::purgeShared()
{
    if (!s_pPaymentMgr) return;
    // A deferred poll or a reply arriving after the logout must find nobody.
    if (cocos2d::CCDirector::hasSharedDirector())
        cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(s_pPaymentMgr);
    // The release below drops only this file's reference. Should another holder keep the object
    // alive, the token already says that it takes no more replies.
    s_pPaymentMgr->m_liveToken.invalidate();
    CC_SAFE_RELEASE_NULL(s_pPaymentMgr);
}

CPaymentMgr::CPaymentMgr() : m_nState(eState_Idle), m_nPollCount(0), m_nLastPollTime(0)
{
    // Enrolled for exactly as long as the object exists; the destructor withdraws it.
    ns_Liveness::enrol(this, m_liveToken);
}

CPaymentMgr::~CPaymentMgr()
{
    ns_Liveness::withdraw(this);
}

void CPaymentMgr::reset()
{
    m_nState = eState_Idle;
    m_strOrderId.clear();
    m_nPollCount = 0;
    // Zero stands for "no poll yet": handle_requestDepositInfo then skips the spacing test and
    // sends at once.
    m_nLastPollTime = 0;
}

bool CPaymentMgr::requestBuyDiamond(const SC_DepositDefinition* pProduct)
{
    if (!pProduct) return false;
    reset();
    const SC_UserInfo* pProfile = CUserInfo::shared()->m_pUserInfo.get();
    if (!pProfile) {
        cocos2d::CCLog("CPaymentMgr::requestBuyDiamond: no player profile");
        return false;
    }
    // The amount goes in hundredths; a price that cannot be said so is a damaged product.
    long long llAmount = (long long)pProduct->Price * 100;
    // Multiplied as long long, since an int product would overflow before it could be tested. A
    // price of 21474836 gives 2147483600 and passes; 21474837 gives 2147483700, above INT_MAX, and
    // is refused.
    if (llAmount < 0 || llAmount > INT_MAX) {
        cocos2d::CCLog("CPaymentMgr::requestBuyDiamond: price %d of %s out of range", pProduct->Price,
                       pProduct->DepositDefinitionID.c_str());
        return false;
    }
    std::string strName = getPName(pProduct->MonthlyCardFlag, pProduct->AntsCurrency);
    std::string strUserId = std::to_string(pProfile->m_nUserID);
    std::string strCp = getCp();
    SDK::GameSdk::pay(1, (int)llAmount, pProduct->DepositDefinitionID.c_str(), strName.c_str(), strUserId.c_str(),
                      pProfile->m_strUserName.c_str(), CTarnelsConfig::getCentralServerID(), strCp.c_str(),
                      ns_CPaymentMgr::PaymentCB);
    // True says only that the order went to the store. The state stays idle until
    // responseBuyDiamond receives code 0.
    return true;
}

void CPaymentMgr::responseBuyDiamond(int nCode, const char* szOrderId)
{
    if (nCode != 0) {
        cocos2d::CCLog("pay failed.");
        showPaymentResult(ns_CPaymentMgr::c_szKeyword_PaymentFailed);
        reset();
        return;
    }
    cocos2d::CCLog("pay success.");
    // Set before the first request, because giveUpPolling tells the player nothing unless the
    // state is polling.
    m_nState = eState_Polling;
    // A null id becomes an empty one, and the polls then send an empty OrderID.
    m_strOrderId = szOrderId ? szOrderId : "";
    m_nPollCount = 0;
    m_nLastPollTime = 0;
    handle_requestDepositInfo();
    // Stays until showPaymentResult closes it.
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_Networking);
}

void CPaymentMgr::handle_requestDepositInfo()
{
    // Tested before counting: five calls send or defer a request, and the sixth ends the purchase
    // with the "paid, not loaded yet" text.
    if (m_nPollCount >= c_nMaxPolls) {
        showPaymentResult(ns_CPaymentMgr::c_szKeyword_PaymentSucceed_LoadFailed);
        reset();
        return;
    }
    // Deferred polls are counted here too, when they are scheduled, so onDeferredPoll must not
    // count them again.
    ++m_nPollCount;
    long lNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&lNow);
    // The wait is whatever is left of the spacing. With the last poll at 100 and its reply handled
    // at 101, the delay is 3 - 1 = 2 seconds and the last poll time becomes 103, the moment the
    // deferred request is due. A reply handled at 110 would be 7 seconds past 103, so the next
    // request goes out directly and 110 is stored.
    if (m_nLastPollTime != 0 && lNow - m_nLastPollTime < c_nPollSpacing) {
        float fDelay = (float)(c_nPollSpacing - (lNow - m_nLastPollTime));
        // Stores the planned time, not the present one, so the next spacing is measured from when
        // the deferred request leaves.
        m_nLastPollTime += c_nPollSpacing;
        // A repeating timer that unschedules itself when it fires: a one-shot timer removes its
        // selector after the call, which would take away the next poll scheduled during it.
        cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(CPaymentMgr::onDeferredPoll), this, fDelay, kCCRepeatForever, 0.0f, false);
        return;
    }
    m_nLastPollTime = (int)lNow;
    requestDepositInfo();
}

// Goes straight to requestDepositInfo: the poll was counted and its time stored when it was
// scheduled, and a second pass through handle_requestDepositInfo would use up another of the five.
void CPaymentMgr::onDeferredPoll(float)
{
    cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(CPaymentMgr::onDeferredPoll), this);
    requestDepositInfo();
}

void CPaymentMgr::requestDepositInfo()
{
    cocos2d::CCLog("*^________^* requestDepositInfo pull counter : %d", m_nPollCount);
    std::string strBody;
    {
        // The body is declared outside this block so that the text outlives the pool and
        // everything made under it.
        CNetLocalPool pool;
        KVJsonEngine* pEngine = KVJsonEngine::create();
        if (pEngine) {
            std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
            pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
            pEngine->addMember("OrderID", m_strOrderId.c_str(), *param);
            pEngine->addMember("OS_Type", ns_CPaymentMgr::c_szDevicdType, *param);
            SC_HttpPostDataStructure data("checkUserDepositInfo", pEngine->getJsonNodeString(*param), "doService");
            strBody = CNetMethod::getHttpPostData(data);
        }
    }
    if (!CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CPaymentMgr::responseDepositInfo), this,
                                nullptr, false)) {
        showPaymentResult(ns_CPaymentMgr::c_szKeyword_PaymentSucceed_LoadFailed);
        reset();
    }
}

// Ends the purchase without using up the remaining polls. The reason goes to the log before the
// state is tested, so a late answer that cannot be used still leaves a trace there.
void CPaymentMgr::giveUpPolling(const char* szWhy)
{
    cocos2d::CCLog("CPaymentMgr::responseDepositInfo: %s", szWhy);
    // An answer to an earlier purchase's request has nobody waiting for it.
    if (m_nState != eState_Polling) return;
    showPaymentResult(ns_CPaymentMgr::c_szKeyword_PaymentSucceed_LoadFailed);
    reset();
}

void CPaymentMgr::responseDepositInfo(void* pReply)
{
    cocos2d::CCLog("*^________^* responseDepositInfo pull counter : %d", m_nPollCount);
    const char* szReply = static_cast<const char*>(pReply);
    SC_RetCodeAndErrMsg status;
    bool bStatus = false;
    {
        CNetLocalPool pool;
        // A null reply stops at the first operand and counts as a status that does not read.
        bStatus = szReply && CHttpEngine::getResponseResult(szReply, status);
    }
    if (!bStatus) {
        giveUpPolling("the answer's status does not read");
        return;
    }
    // Any readable code but 1 is taken as "not booked yet", an error code included, and leads to
    // the next poll. Only an unreadable status or a deposit that cannot be applied ends the
    // polling early.
    if (status.code != 1) {
        handle_requestDepositInfo();
        return;
    }
    std::string strOrderId;
    // False also covers a reply without an "info" object, where no write was even begun, so the
    // device is marked behind here for that case as well.
    if (!parseAndUpdateDepositInfo(szReply, strOrderId)) {
        // Booked but not kept: the order stays unconfirmed, the player reads that the diamonds
        // come later, and the next login reads the server again.
        CReplyCatchUp::replyNotKept("CPaymentMgr::responseDepositInfo");
        giveUpPolling("the booked deposit could not be applied");
        return;
    }
    postDepositRefresh();
    showPaymentResult(ns_CPaymentMgr::c_szKeyword_PaymentSucceed_LoadSucceed);
    // Confirmed last, when the deposit is already kept. The id comes from the reply, not from
    // m_strOrderId, so the server is told of the order it actually reported.
    requestChangeOrderStatus(strOrderId);
    reset();
}

bool CPaymentMgr::parseAndUpdateDepositInfo(const char* szReply, std::string& strOrderId)
{
    using namespace ns_RewardRecords;
    if (!szReply || !szReply[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return false;
    // Filled before anything is written, so the caller may hold an id even when the result is
    // false; only the return value says that the deposit was kept.
    strOrderId = KVJsonEngine::getStringValue_json(info, "OrderID", "");

    // The deposit's records and the player's values are kept together or not at all; an
    // element the store's reader refuses is passed over, as the booked deposit stands.
    CUserDataReplyWrite write({KelvoDB::TblUserData_Monthcard_log, KelvoDB::TblUserData_TNAchievementRec,
                               KelvoDB::TblUserData_UserPickupGiftRec},
                              "CPaymentMgr::parseAndUpdateDepositInfo");
    saveArray<SC_Monthcard_log>(write, info, "Monthcard_log", [pEngine](const rapidjson::Value& v, SC_Monthcard_log* p) {
        return readByStore(pEngine, v, p);
    });
    saveArray<SC_TNAchievementRec>(write, info, "TNAchievementRec",
                                   [pEngine](const rapidjson::Value& v, SC_TNAchievementRec* p) {
                                       return readByStore(pEngine, v, p);
                                   });
    // This reader refuses no element: a missing field takes its default, "" for texts and 0 for
    // numbers, and the record is saved all the same. The two readers above may turn an element
    // down.
    saveArray<SC_UserPickupGiftRec>(write, info, "UserPickupGiftRec", [](const rapidjson::Value& v, SC_UserPickupGiftRec* p) {
        p->UserPickupGiftRecID = KVJsonEngine::getStringValue_json(v, "UserPickupGiftRecID", "");
        p->GiftType = KVJsonEngine::getIntValue_json(v, "GiftType", 0);
        p->AwardStep = KVJsonEngine::getIntValue_json(v, "AwardStep", 0);
        p->Cumulate = KVJsonEngine::getIntValue_json(v, "Cumulate", 0);
        p->FinishFlag = KVJsonEngine::getIntValue_json(v, "FinishFlag", 0);
        p->FinishTime = KVJsonEngine::getStringValue_json(v, "FinishTime", "");
        p->PickupTime = KVJsonEngine::getStringValue_json(v, "PickupTime", "");
        return true;
    });
    // "info" is the player's profile too.
    write.playerProfile(pEngine, info);
    // The records and the profile above are only gathered into the unit; whether they were kept is
    // decided here, so nothing may be reported as applied before this returns true.
    return write.finish();
}

void CPaymentMgr::requestChangeOrderStatus(const std::string& strOrderId)
{
    std::string strBody;
    {
        CNetLocalPool pool;
        KVJsonEngine* pEngine = KVJsonEngine::create();
        if (pEngine) {
            std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
            pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
            pEngine->addMember("OrderID", strOrderId.c_str(), *param);
            SC_HttpPostDataStructure data("changeOrderStatus", pEngine->getJsonNodeString(*param), "doService");
            strBody = CNetMethod::getHttpPostData(data);
        }
    }
    if (!CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CPaymentMgr::responseChangeOrderStatus),
                                this, nullptr, false))
        cocos2d::CCLog("ERROR : failed request changeOrderStatus");
}

// Only logs. The deposit is already on the device and the player has been told, so a refused
// confirmation changes nothing here and is not sent again.
void CPaymentMgr::responseChangeOrderStatus(void* pReply)
{
    SC_RetCodeAndErrMsg status;
    CNetLocalPool pool;
    if (pReply && CHttpEngine::getResponseResult(static_cast<const char*>(pReply), status))
        cocos2d::CCLog("responseChangeOrderStatus : code = %d, errmsg = %s", status.code, status.errMsg.c_str());
}

void CPaymentMgr::responseForMailDepositNotice(const char* szReply)
{
    SC_RetCodeAndErrMsg status;
    {
        CNetLocalPool pool;
        // Leaves silently: without code 1 no booked deposit was reported, so there is nothing to
        // mark as missed.
        if (!szReply || !CHttpEngine::getResponseResult(szReply, status) || status.code != 1) return;
    }
    std::string strOrderId;
    // The order id goes no further: this path sends no changeOrderStatus and touches neither the
    // state nor the poll counters, so a purchase being polled goes on undisturbed.
    if (parseAndUpdateDepositInfo(szReply, strOrderId)) {
        postDepositRefresh();
        return;
    }
    CReplyCatchUp::replyNotKept("CPaymentMgr::responseForMailDepositNotice");
    const cocos2d::CCSize size = CDeviceConfig::getUISize();
    CGuiAction::showPrompt(ns_ReplyFailure::text().c_str(), size.width / 2, size.height / 2, 24, 2);
}

void CPaymentMgr::showPaymentResult(const char* szKeyword)
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // Closed before the keyword is looked at, so an empty keyword still removes the waiting
    // window, and before the tip is pushed.
    pManager->popUIWnd(E_UIWND_Networking);
    if (!szKeyword || !szKeyword[0]) return;
    cc_params params;
    // The tip gets the address of this local list, so it has to take the text during the push.
    params.push_back(CTablePool::shared()->getStrByKeyword(szKeyword));
    pManager->pushUIWnd(E_UIWND_CommonWordTip, &params);
}

std::string CPaymentMgr::getPName(int nMonthlyCardFlag, int nAmount)
{
    CTablePool* pTable = CTablePool::shared();
    // For example, flag 0 with 60 gives the "DiamondGet" text filled with 60. The number is the
    // product's currency amount, not its price; a flag other than 0, 1 or 2 gives a plain name
    // without a number.
    if (nMonthlyCardFlag == 1 || nMonthlyCardFlag == 2) return pTable->formatStrByKeyword("MonthCard", {nAmount});
    if (nMonthlyCardFlag == 0) return pTable->formatStrByKeyword("DiamondGet", {nAmount});
    return pTable->getStrByKeyword("diamond");
}

std::string CPaymentMgr::getCp()
{
    const SC_UserInfo* pProfile = CUserInfo::shared()->m_pUserInfo.get();
    std::string strCp;
    // Each field is followed by a bar, the last one too, so the text has seven bars and ends with
    // "1|RMB|". Without a profile the user id is empty but keeps its bar, and the later fields
    // stay in their places. The order of the list is the format.
    for (const std::string& field :
         {std::string(CTarnelsConfig::getCentralServerID()), std::string(c_szChannelNumber),
          pProfile ? std::to_string(pProfile->m_nUserID) : std::string(), getIP(),
          KelvoHelper::CKVDevice::getDeviceID(), std::string(ns_CPaymentMgr::c_szDevicdType),
          std::string(ns_CPaymentMgr::c_szCoinType)})
        strCp += field + "|";
    return strCp;
}

std::string CPaymentMgr::getIP()
{
    return SDK::Helper::getIP();
}
