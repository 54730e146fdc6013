/*
 * Parses a server reply once and answers questions about it, and picks the text a player reads
 * when a reply fails. The constructor settles the engine and the code, and the other methods just
 * read them, so a reply that could not be parsed behaves as one without code, message or info.
 */
#include "UIWindow/UIReply.h"

#include <string>

#include <rapidjson/document.h>

#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/PaidOutcome.h"
#include "UIWindow/UIWindow.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

CUIReply::CUIReply(const void* pData)
{
    const char* szText = static_cast<const char*>(pData);
    if (!szText || !*szText) return;
    m_pEngine = KVJsonEngine::create(szText);
    if (!m_pEngine) return;
    // Held until the destructor, because getErrMsg and getInfo hand out memory that belongs to the
    // parsed document.
    m_pEngine->retain();
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(m_pEngine);
    // Without an integer code m_nCode stays 0, so hasCode() is what tells a missing code from a
    // real 0.
    m_bHasCode = code.IsInt();
    if (m_bHasCode) m_nCode = code.GetInt();
}

CUIReply::~CUIReply()
{
    if (m_pEngine) m_pEngine->release();
}

bool CUIReply::check(const char* szInterface) const
{
    if (!m_bHasCode) return false;
    if (m_nCode == 1) return true;
    cocos2d::CCLog("Error response of %s interface!!! code=(%d), errMsg=(%s)", szInterface ? szInterface : "", m_nCode,
                   getErrMsg());
    return false;
}

const char* CUIReply::getErrMsg() const
{
    if (!m_pEngine) return "";
    const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(m_pEngine);
    return errMsg.IsString() ? errMsg.GetString() : "";
}

const rapidjson::Value& CUIReply::getInfo() const
{
    // The null value lets callers test the type of the result without first asking whether the
    // reply was parsed.
    if (!m_pEngine) return KVJsonEngine::getNullValue();
    return CNetMethod::getJsonValue_info(m_pEngine);
}

// The failure is reported before the text is chosen, so it counts whichever text is returned. The
// text for a paid request comes ahead of the server's own message.
std::string ns_ReplyFailure::text(const std::string& strMessage)
{
    // A failure shown for a reply the server answered with code 1: the device is behind it.
    CReplyCatchUp::failureShown();
    // A paid request the server may have made, or made: the player reads it is being checked.
    if (CPaidOutcome::takeFailureText()) return CUIWindow::paidHoldText();
    return strMessage.empty() ? CTablePool::shared()->getStrByKeyword("OperateFailed") : strMessage;
}

std::string ns_ReplyFailure::withoutInfo(const char* szWho)
{
    cocos2d::CCLog("%s: the accepted reply has no \"info\"; answered as a failure until the catch-up reads the server",
                   szWho && *szWho ? szWho : "ns_ReplyFailure::withoutInfo");
    // Called without a message, so the player reads the paid-request text or the common failure
    // text.
    return text();
}
