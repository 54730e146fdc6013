#include "Network/HttpEngine.h"

#include <algorithm>
#include <memory>
#include <rapidjson/document.h>
#include "Config/TarnelsConfig.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "modules/gzip/KVGZip.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/network/KVNetwork.h"

using cocos2d::CCObject;
using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpRequest;
using cocos2d::extension::CCHttpResponse;
using KelvoHelper::KVJsonEngine;

const char* const CHttpEngine::c_szReplyNoNetwork = "{\"code\":901,\"info\":{},\"errMsg\":\"\"}";
const char* const CHttpEngine::c_szReplyTransferFailed = "{\"code\":902,\"info\":{},\"errMsg\":\"\"}";
const char* const CHttpEngine::c_szReplyNotJson = "{\"code\":903,\"info\":{},\"errMsg\":\"\"}";

namespace {
// The message box type that delivers the parked reply when the player confirms.
const int c_nParkedReplyBoxType = 3;
int s_nRequestsInFlight = 0;

std::shared_ptr<void> s_workerResult;
int s_nReplyHttpStatus = 0;

// What the worker made of a successful transfer: the inflated text, whether it parsed (and the
// parse's message when not), whether the session delegate has anything to take from it, and
// the request's own reading.
struct SC_WorkerReply
{
    std::string strText;
    bool bJson = false;
    // Refused for inflating past the limit: the main thread says so and never inflates it again.
    bool bTooLarge = false;
    const char* szParseMessage = nullptr;
    // The reply's "code": whether it is an integer, and whether it is 1; whether its "info" is an
    // object; whether the root is a batch's array.
    bool bHasCode = false;
    bool bCodeOne = false;
    bool bInfoObject = false;
    bool bBatch = false;
    bool bUserParts = false;
    std::shared_ptr<void> read;
    // The parse of strText, handed on to every parse of the text on the main thread (the
    // handler's and the session delegate's); null when a reader had the document.
    std::shared_ptr<const KVJsonEngine::ParsedText> parsed;
};

// The reply's status: an integer "code", and whether it is 1 (the server made the change); a
// batch's reply is an array of its methods' results, with no status of its own.
struct SC_ReplyStatus
{
    bool bHasCode = false;
    bool bCodeOne = false;
    bool bInfoObject = false;
    bool bBatch = false;
};

SC_ReplyStatus readStatus(const rapidjson::Value& reply)
{
    SC_ReplyStatus status;
    status.bBatch = reply.IsArray();
    const rapidjson::Value& code = KVJsonEngine::getSubDictionary_json(reply, "code");
    status.bHasCode = code.IsInt();
    status.bCodeOne = status.bHasCode && code.GetInt() == 1;
    status.bInfoObject = KVJsonEngine::getSubDictionary_json(reply, "info").IsObject();
    return status;
}

// The parts of a reply the session delegate reads.
bool hasUserParts(const rapidjson::Document& reply)
{
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(reply, "info");
    return KVJsonEngine::getSubDictionary_json(info, "UserInfo").IsObject() ||
           KVJsonEngine::getSubDictionary_json(info, "UserData").IsObject();
}

// The worker result the handlers see, for the length of one handler's run.
class CWorkerResultScope
{
public:
    explicit CWorkerResultScope(std::shared_ptr<void> result) : m_previous(std::move(s_workerResult))
    {
        s_workerResult = std::move(result);
    }
    ~CWorkerResultScope() { s_workerResult = std::move(m_previous); }

private:
    std::shared_ptr<void> m_previous;
};

// The HTTP status of the reply being handled, for the length of one handler's run.
class CHttpStatusScope
{
public:
    explicit CHttpStatusScope(int nStatus) : m_nPrevious(s_nReplyHttpStatus) { s_nReplyHttpStatus = nStatus; }
    ~CHttpStatusScope() { s_nReplyHttpStatus = m_nPrevious; }

private:
    int m_nPrevious;
};
}  // namespace

CHttpEngine::CHttpEngine()
{
    CCHttpClient* pClient = CCHttpClient::getInstance();
    pClient->setTimeoutForConnect(CTarnelsConfig::getHttpConnectTimeout());
    pClient->setTimeoutForRead(CTarnelsConfig::getHttpTimeout());
}

// A request the client dropped unanswered (the client shut down with it queued or on its way
// back) releases its engine here: it is no longer in flight.
CHttpEngine::~CHttpEngine()
{
    leaveFlight();
    // Dropped unanswered (the client shut down): what the server did is not known.
    if (m_bOutstanding) CReplyCatchUp::requestSettled(false);
}

void CHttpEngine::leaveFlight()
{
    if (!m_bInFlight) return;
    m_bInFlight = false;
    if (s_nRequestsInFlight > 0) --s_nRequestsInFlight;
}

bool CHttpEngine::isReplyOutstandingMarked() { return CReplyCatchUp::isMarked(); }

void CHttpEngine::caughtUp() { CReplyCatchUp::caughtUp(); }

int CHttpEngine::getRequestsInFlight()
{
    return s_nRequestsInFlight;
}

std::string CHttpEngine::getUrl(E_Url eUrl)
{
    if (eUrl != E_Url_GameServer) return std::string();
    const char* szUrl = CTarnelsConfig::getCentralServerUrl();
    return szUrl ? szUrl : "";
}

bool CHttpEngine::onRequest(E_Url eUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                            CCObject* pTarget, const char* szWaitingText, bool bShowWaiting, bool bReplySaved)
{
    if (eUrl != E_Url_GameServer || strBody.empty()) return false;
    std::string strUrl = getUrl(eUrl);
    if (strUrl.empty()) return false;
    return onRequest(strUrl, strBody, pfnCallback, pTarget, szWaitingText, bShowWaiting, bReplySaved);
}

bool CHttpEngine::onRequest(E_Url eUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                            CCObject* pTarget, ReplyReader reader)
{
    if (eUrl != E_Url_GameServer || strBody.empty()) return false;
    std::string strUrl = getUrl(eUrl);
    if (strUrl.empty()) return false;
    return send(strUrl, strBody, pfnCallback, pTarget, nullptr, false, std::move(reader));
}

bool CHttpEngine::onBackgroundRequest(E_Url eUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                                      CCObject* pTarget, bool bReplySaved)
{
    if (eUrl != E_Url_GameServer || strBody.empty()) return false;
    return onBackgroundRequest(getUrl(eUrl), strBody, pfnCallback, pTarget, bReplySaved);
}

bool CHttpEngine::onBackgroundRequest(const std::string& strUrl, const std::string& strBody,
                                      SEL_HttpEngineCallback pfnCallback, CCObject* pTarget, bool bReplySaved)
{
    return send(strUrl, strBody, pfnCallback, pTarget, nullptr, false, nullptr, false, bReplySaved);
}

bool CHttpEngine::onRequest(const std::string& strUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                            CCObject* pTarget, const char* szWaitingText, bool bShowWaiting, bool bReplySaved)
{
    return send(strUrl, strBody, pfnCallback, pTarget, szWaitingText, bShowWaiting, nullptr, true, bReplySaved);
}

std::shared_ptr<void> CHttpEngine::workerResult()
{
    return s_workerResult;
}

int CHttpEngine::replyHttpStatus()
{
    return s_nReplyHttpStatus;
}

bool CHttpEngine::send(const std::string& strUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                       CCObject* pTarget, const char* szWaitingText, bool bShowWaiting, ReplyReader reader,
                       bool bInOrder, bool bReplySaved)
{
    if (strUrl.empty() || strBody.empty()) return false;

    CHttpEngine* pEngine = new CHttpEngine();
    pEngine->autorelease();
    pEngine->m_target = CLiveTarget(pTarget);
    pEngine->m_pfnCallback = pfnCallback;
    pEngine->m_bShowWaiting = bShowWaiting;
    pEngine->m_strWaitingText = szWaitingText ? szWaitingText : "";

    if (KelvoHelper::CKVNetwork::getNetStatus() == KelvoHelper::CKVNetwork::kNetStatusNone) {
        if (pTarget && pfnCallback) {
            std::string strReply = c_szReplyNoNetwork;
            CWorkerResultScope scope(nullptr);
            // Sent from inside another reply's handler, this one still reached no server.
            CHttpStatusScope httpStatus(0);
            pTarget->retain();
            (pTarget->*pfnCallback)(&strReply[0]);
            pTarget->release();
        }
        return true;
    }

    CCHttpRequest* pRequest = new CCHttpRequest();
    pRequest->setRequestType(CCHttpRequest::kHttpPost);
    pRequest->setUrl(strUrl.c_str());
    pRequest->setRequestData(strBody.data(), (unsigned int)strBody.size());
    // The request retains the engine object until its response has been handled.
    pRequest->setResponseCallback(pEngine, httpresponse_selector(CHttpEngine::onResponse));
    pRequest->setInOrder(bInOrder);
    if (reader) {
        // A large reply on a slow line may take long, but not a server that sends nothing, or
        // next to nothing.
        pRequest->setTimeouts(ns_TarnelsConfig::c_nHttpTimeoutSeconds,
                              std::min(ns_TarnelsConfig::c_nHttpStallTimeoutSeconds, CTarnelsConfig::getHttpTimeout()),
                              ns_TarnelsConfig::c_nHttpStallFloorBytesPerSecond);
    }
    if (pTarget && pfnCallback) {
        // The inflating and the parse go to the worker: a large reply would otherwise be inflated
        // and parsed on the main thread, and one refused there would be inflated a second time.
        pRequest->setWorkerStep([reader](const std::vector<char>& body) -> std::shared_ptr<void> {
            std::shared_ptr<SC_WorkerReply> reply(new SC_WorkerReply());
            if (!body.empty() &&
                !KelvoHelper::CKVGZip::decompress((unsigned char*)body.data(), body.size(), reply->strText,
                                                  KelvoHelper::CKVGZip::kMaxInflatedBytes, &reply->bTooLarge)) {
                reply->strText.clear();
            }
            if (reply->strText.empty()) return reply;
            std::shared_ptr<KVJsonEngine::ParsedText> parsed =
                KVJsonEngine::ParsedText::parse(reply->strText.c_str(), &reply->szParseMessage);
            reply->bJson = parsed != nullptr;
            if (!reply->bJson) return reply;
            reply->bUserParts = hasUserParts(parsed->document());
            const SC_ReplyStatus status = readStatus(parsed->document());
            reply->bHasCode = status.bHasCode;
            reply->bCodeOne = status.bCodeOne;
            reply->bInfoObject = status.bInfoObject;
            reply->bBatch = status.bBatch;
            // A reader may take values out of the document, which then no longer is the text.
            if (reader) reply->read = reader(parsed->documentForModify());
            else reply->parsed = std::move(parsed);
            return reply;
        });
    }
    pEngine->m_eStake = CReplyCatchUp::stakeOf(strBody);
    if ((bShowWaiting || bReplySaved) && pEngine->m_eStake != CReplyCatchUp::eStake_Read &&
        strUrl == getUrl(E_Url_GameServer)) {
        // A player's action (a purchase, a draw) or a change the device keeps: the server must
        // see it once, and a reply lost leaves the outcome for the catch-up to read (a battle
        // sync's records wait for the next sync instead).
        pRequest->setFreshConnection(true);
        if (pEngine->m_eStake == CReplyCatchUp::eStake_Change) {
            pEngine->m_bOutstanding = true;
            CReplyCatchUp::requestSent();
        }
    }
    CCHttpClient::getInstance()->send(pRequest);
    pRequest->release();
    ++s_nRequestsInFlight;
    pEngine->m_bInFlight = true;

    if (bShowWaiting) {
        cc_params params;
        params.push_back(pEngine->m_strWaitingText);
        CUIWindowManager::shared()->pushUIWnd(E_UIWND_Networking, &params);
    }
    return true;
}

void CHttpEngine::onResponse(CCHttpClient*, CCHttpResponse* pResponse)
{
    leaveFlight();
    CTarnelsDelegate::shared()->setHttpResponseArrived(true);
    if (m_bShowWaiting) CUIWindowManager::shared()->popUIWnd(E_UIWND_Networking);

    CCObject* pTarget = m_target.get();
    bool bTakenIn = false;
    if (!pTarget || !m_pfnCallback) {
        if (m_target.isSet() && m_pfnCallback) CCLOG("CHttpEngine::onResponse: the reply's target is gone");
    } else {
        // A handler may close the window it belongs to; the target lives until the handler returns.
        pTarget->retain();
        bTakenIn = deliver(pResponse, pTarget);
        pTarget->release();
    }
    if (m_bOutstanding) {
        m_bOutstanding = false;
        CReplyCatchUp::requestSettled(bTakenIn);
    }
}

bool CHttpEngine::deliver(CCHttpResponse* pResponse, CCObject* pTarget)
{
    // A status means the server was reached, whatever it answered.
    CHttpStatusScope httpStatus(pResponse ? std::max(0, pResponse->getResponseCode()) : 0);
    if (!pResponse || !pResponse->isSucceed()) {
        deliverMadeUpReply(c_szReplyTransferFailed, pTarget);
        return false;
    }
    std::string strText;
    bool bJson = false;
    SC_ReplyStatus status;
    SC_WorkerReply* pWorker = static_cast<SC_WorkerReply*>(pResponse->getWorkerResult().get());
    if (pWorker) {
        strText.swap(pWorker->strText);
        bJson = pWorker->bJson;
        status.bHasCode = pWorker->bHasCode;
        status.bCodeOne = pWorker->bCodeOne;
        status.bInfoObject = pWorker->bInfoObject;
        status.bBatch = pWorker->bBatch;
        if (pWorker->bTooLarge) {
            cocos2d::CCLog("CKVGZip::decompress: the data inflates past %zu bytes; refused",
                           KelvoHelper::CKVGZip::kMaxInflatedBytes);
        }
        if (!bJson && pWorker->szParseMessage) cocos2d::CCLog("GetParseError %s\n", pWorker->szParseMessage);
    } else {
        std::vector<char>* pData = pResponse->getResponseData();
        if (pData && !pData->empty() && !KelvoHelper::CKVGZip::decompress(pData, strText)) strText.clear();
        if (!strText.empty()) {
            // The check's document goes at once rather than with the frame's pool: a large reply
            // is parsed again by the callback and the delegate.
            CNetLocalPool pool;
            KVJsonEngine* pEngine = KVJsonEngine::create(strText.c_str());
            bJson = pEngine != nullptr;
            if (pEngine) status = readStatus(pEngine->getRootJson());
        }
    }
    if (!bJson) {
        cocos2d::CCLog("CHttpEngine::onResponse: the reply is empty, does not inflate or is not JSON");
        deliverMadeUpReply(c_szReplyNotJson, pTarget);
        return false;
    }
    // The text is the callback's to read only; the delegate gets its own copy.
    // A reply read on the worker is handed over only when the delegate has something in it.
    const bool bForDelegate = !pWorker || pWorker->bUserParts;
    std::string strForDelegate = bForDelegate ? strText : std::string();
    std::shared_ptr<const KVJsonEngine::ParsedText> parsed = pWorker ? pWorker->parsed : nullptr;
    // A failure the handler or the delegate shows for a reply of code 1, or a save of theirs that
    // fails, marks the device behind the server.
    CReplyCatchUp::CHandlerScope handling(status.bCodeOne, m_eStake);
    if (status.bCodeOne && !status.bInfoObject && m_eStake == CReplyCatchUp::eStake_Change) {
        // The server made the change and did not say what it is: the handler goes on as its
        // success without it, and the catch-up brings the server's figures.
        CReplyCatchUp::replyNotKept("CHttpEngine::onResponse: no \"info\" in the accepted reply");
    }
    bool bPushedTaken = false;
    {
        // The profile and records pushed in the reply join the handler's first unit: one reply,
        // kept together or not at all, with one failure shown.
        std::unique_ptr<CUserDataReplyWrite::CPushedParts> pPushed;
        if (bForDelegate) {
            pPushed.reset(new CUserDataReplyWrite::CPushedParts([&strForDelegate, &parsed](CUserDataReplyWrite& unit) {
                KVJsonEngine::SharedParseScope parseScope(&strForDelegate[0], parsed);
                CTarnelsDelegate::applyPushedParts(&strForDelegate[0], unit);
            }));
        }
        CWorkerResultScope scope(pWorker ? pWorker->read : nullptr);
        KVJsonEngine::SharedParseScope parseScope(&strText[0], parsed);
        (pTarget->*m_pfnCallback)(&strText[0]);
        bPushedTaken = pPushed && pPushed->isTaken();
    }
    // A handler without a unit of its own: the session keeps them in one of theirs.
    if (bForDelegate && !bPushedTaken) {
        KVJsonEngine::SharedParseScope parseScope(&strForDelegate[0], parsed);
        CTarnelsDelegate::shared()->parseJsonData_multiDevice(&strForDelegate[0]);
    }
    // Without a status nobody can tell what the server did; a batch's array answers for each of
    // its methods.
    if (status.bBatch) return true;
    if (!status.bHasCode) cocos2d::CCLog("CHttpEngine::onResponse: the reply carries no status code");
    return status.bHasCode;
}

void CHttpEngine::deliverMadeUpReply(const char* szReply, CCObject* pTarget)
{
    if (m_bShowWaiting) {
        CTarnelsDelegate::shared()->setHttpEngineData(pTarget, m_pfnCallback, szReply);
        // The message box has one window: while it shows another question the reply would be
        // parked with no box to settle it, and its owner would wait for good.
        if (CGuiDialogConfirm::isOtherBoxShown()) {
            cocos2d::CCLog("CHttpEngine::deliverMadeUpReply: another message box is open, the failed reply is closed");
            CGuiDialogConfirm::closeParkedReply();
            return;
        }
        cc_params params;
        params.push_back(c_nParkedReplyBoxType);
        params.push_back(CTablePool::shared()->getStrByKeyword("PlayWithoutNetwork"));
        CUIWindowManager::shared()->pushUIWnd(E_UIWND_DialogConfirm, &params);
        return;
    }
    std::string strReply = szReply;
    CWorkerResultScope scope(nullptr);
    (pTarget->*m_pfnCallback)(&strReply[0]);
}

bool CHttpEngine::getResponseResult(const char* szReply, SC_RetCodeAndErrMsg& stResult)
{
    if (!szReply || !*szReply) return false;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
    if (!code.IsInt() || !errMsg.IsString()) return false;
    stResult.code = code.GetInt();
    stResult.errMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
    return true;
}

namespace {
// The order of the teardown. LotteryCahedateAcess is purged twice, as the feature modules expect.
const char* const c_arrTeardownNames[] = {
    "CDefinitionData",          "CUserData",
    "CUserInfo",                "CInstanceData",
    "CMailData",                "CServersData",
    "CShopData",                "CInstanceSyncData",
    "CGuiLoginData",            "CGUIHeroUpgradeData",
    "CGUIFriendData",           "CGUILotteryModel",
    "CGUILotteryManager",       "CGuiLotteryEntryData",
    "LotteryCahedateAcess",     "CGUIActivityRewardData",
    "CGUIRegisterData",         "ReliefTroop_FriendHeroData",
    "ReliefTroop_FriendTroopData", "CGUIMailData",
    "CGUIStoreData",            "CGuiPlayerAllData",
    "CGuiAchievementData",      "CGuiBuyDiamondData",
    "CGuiBuyGoldData",          "CGUIBuyPowerData",
    "CGuiHeroResolveData",      "CGuiHeroSkillReplaceData",
    "CGuiTeamEquipmentData",    "CGUIInstanceRewardData",
    "CGUIInsReliefRefreshData", "CGuideHelper",
    "LotteryCahedateAcess",     "CGuiChatData",
    "CGUIServerOpenGiftData",   "CGuiFavoriteActivityData",
    "CGuiHeroTeamModel",        "CGuiTeamModel",
    "CGuiTeamComboModel",       "CGuiStorageData",
    "ReliefTroop_HeroData",
};
static_assert(sizeof(c_arrTeardownNames) / sizeof(c_arrTeardownNames[0]) == 41, "41 purges in the teardown");
CHttpInterfaceManager* s_pInterfaceManager = nullptr;
}  // namespace

const char* const* CHttpInterfaceManager::teardownNames(size_t* pCount)
{
    if (pCount) *pCount = sizeof(c_arrTeardownNames) / sizeof(c_arrTeardownNames[0]);
    return c_arrTeardownNames;
}

void CHttpInterfaceManager::purgeShared()
{
    if (!s_pInterfaceManager) s_pInterfaceManager = new CHttpInterfaceManager();
    CHttpInterfaceManager* pManager = s_pInterfaceManager;
    s_pInterfaceManager = nullptr;
    delete pManager;
}

CHttpInterfaceManager::~CHttpInterfaceManager()
{
    size_t nCount = 0;
    const char* const* pNames = teardownNames(&nCount);
    ns_PurgeRegistry::runTeardown(pNames, nCount);
}
