#ifndef __TARNELS_HTTP_ENGINE_H__
#define __TARNELS_HTTP_ENGINE_H__

#include <functional>
#include <memory>
#include <string>
#include <rapidjson/fwd.h>
#include "Liveness/Liveness.h"
#include "Network/ReplyCatchUp.h"
#include "base/CCObject.h"

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

struct SC_RetCodeAndErrMsg;

// The endpoints the program posts to.
enum E_Url
{
    E_Url_GameServer = 0,
};

// A reply handler: a member of the target, called with the reply's NUL-terminated JSON text,
// valid only during the call.
typedef void (cocos2d::CCObject::*SEL_HttpEngineCallback)(void*);
#define httpengine_selector(_SELECTOR) (SEL_HttpEngineCallback)(&_SELECTOR)

// One request to the game server: posts a signed body and hands the inflated JSON reply to a
// member of the object that asked, on the main thread, at most once, keeping it alive for the
// handler's run. When the network or the
// transfer fails it makes up a reply in the same envelope (codes 901, 902, 903). Good replies
// also go to the session delegate, which refreshes the player record and the user data.
class CHttpEngine : public cocos2d::CCObject
{
public:
    // True when the request was sent or a 901 reply was delivered; false when nothing happened
    // (empty body, unknown endpoint, no URL), with no callback and no window. bReplySaved: a
    // request sent without the waiting window whose reply the device keeps still leaves the
    // outstanding-reply mark, as a player's request does.
    static bool onRequest(E_Url eUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                          cocos2d::CCObject* pTarget, const char* szWaitingText, bool bShowWaiting,
                          bool bReplySaved = false);
    static bool onRequest(const std::string& strUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                          cocos2d::CCObject* pTarget, const char* szWaitingText, bool bShowWaiting,
                          bool bReplySaved = false);
    // For requests whose order the server does not rely on (the session's polls and reports):
    // without a waiting window, sent beside the others, so one that hangs holds up none of them.
    // bReplySaved: the server changes the player's state and the reply is kept on the device, so
    // the request leaves the outstanding-reply mark as a player's request does.
    static bool onBackgroundRequest(E_Url eUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                                    cocos2d::CCObject* pTarget, bool bReplySaved = false);
    static bool onBackgroundRequest(const std::string& strUrl, const std::string& strBody,
                                    SEL_HttpEngineCallback pfnCallback, cocos2d::CCObject* pTarget,
                                    bool bReplySaved = false);
    // A reply's reading done on the HTTP worker thread, on the parsed reply of a successful
    // transfer (it may take values out of it). It must touch nothing shared and log nothing.
    typedef std::function<std::shared_ptr<void>(rapidjson::Document& reply)> ReplyReader;
    // As above, without a waiting window, for a large reply: its transfer may take the long
    // bound while bytes keep coming. The reader's result is workerResult() while the handler runs
    // on the reply's text.
    static bool onRequest(E_Url eUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                          cocos2d::CCObject* pTarget, ReplyReader reader);
    // While a handler runs: what its request's reader made of the reply; null for a reply the
    // engine made up, a request without a reader, and outside handlers.
    static std::shared_ptr<void> workerResult();
    // While a handler runs: the HTTP status the server answered its request with, whatever the
    // reply (a made-up 902 for a status 500, a 903 for an unreadable body of status 200); 0 when
    // no answer came back (no network, no connection, a timeout, a connection closed without a
    // status), for a failure delivered later from the network message, and outside handlers.
    static int replyHttpStatus();
    // The endpoint's URL; empty for an unknown one.
    static std::string getUrl(E_Url eUrl);
    // Requests posted whose response has not been handled yet (tests pump frames until 0); a
    // request the HTTP client drops unanswered at its shutdown stops counting then.
    static int getRequestsInFlight();
    // A player's request (one with the waiting window, or a background one whose reply is saved)
    // leaves a mark in the user's folder until its reply has been taken in; a run that ends first
    // (killed), a reply lost, one without a status code, or one its handler refused or could not
    // save leaves the mark for the next start, which reads the profile and the user data again
    // (CReplyCatchUp). A mark found at start stays until caughtUp().
    static bool isReplyOutstandingMarked();
    // The profile and the user data were read again: the mark goes once nothing is outstanding.
    static void caughtUp();

    // The HTTP client's response callback.
    void onResponse(cocos2d::extension::CCHttpClient* pClient, cocos2d::extension::CCHttpResponse* pResponse);

    // True when the reply parses, "code" is an integer and "errMsg" a text; the status is then
    // filled, otherwise left as it was.
    static bool getResponseResult(const char* szReply, SC_RetCodeAndErrMsg& stResult);

    // The client-made replies.
    static const char* const c_szReplyNoNetwork;       // 901
    static const char* const c_szReplyTransferFailed;  // 902
    static const char* const c_szReplyNotJson;         // 903

    ~CHttpEngine() override;

private:
    CHttpEngine();
    static bool send(const std::string& strUrl, const std::string& strBody, SEL_HttpEngineCallback pfnCallback,
                     cocos2d::CCObject* pTarget, const char* szWaitingText, bool bShowWaiting, ReplyReader reader,
                     bool bInOrder = true, bool bReplySaved = false);
    // True when the reply itself reached the handler (not a made-up failure) and carried a status
    // code; a handler that refuses it or fails to save it marks the device behind by itself.
    bool deliver(cocos2d::extension::CCHttpResponse* pResponse, cocos2d::CCObject* pTarget);
    void deliverMadeUpReply(const char* szReply, cocos2d::CCObject* pTarget);
    // Stops counting this request as in flight; once only.
    void leaveFlight();

    // Held weakly when the target enrols a liveness token (windows, data pools): a target gone
    // before its reply counts as no target.
    CLiveTarget m_target;
    SEL_HttpEngineCallback m_pfnCallback = nullptr;
    bool m_bShowWaiting = false;
    std::string m_strWaitingText;
    bool m_bInFlight = false;
    // This request counts as a player's request with its reply outstanding.
    bool m_bOutstanding = false;
    // What the server may change for it.
    CReplyCatchUp::E_Stake m_eStake = CReplyCatchUp::eStake_Change;
};

// Tears down every per-feature data singleton at logout and at shutdown, in a fixed order,
// through the purge registry; singletons never created are skipped.
class CHttpInterfaceManager
{
public:
    static void purgeShared();

    // The teardown list, by class name.
    static const char* const* teardownNames(size_t* pCount);

    ~CHttpInterfaceManager();

private:
    CHttpInterfaceManager() = default;
};

#endif
