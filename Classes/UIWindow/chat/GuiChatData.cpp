#include "UIWindow/chat/GuiChatData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <rapidjson/document.h>

#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"

using KelvoHelper::KVJsonEngine;

namespace {
const float c_fCoolDown = 15.0f;
CGuiChatData* s_pChatData = nullptr;

std::string text(const rapidjson::Value& object, const char* szName)
{
    if (!object.IsObject()) return std::string();
    auto it = object.FindMember(szName);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// A number or its decimal text; 0 for anything else, or one an int cannot hold.
int number(const rapidjson::Value& object, const char* szName)
{
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(szName);
    long long llValue = 0;
    if (it == object.MemberEnd() || !KVJsonEngine::getWholeNumber(it->value, &llValue) || llValue < INT_MIN ||
        llValue > INT_MAX)
        return 0;
    return static_cast<int>(llValue);
}
}  // namespace

CGuiChatData* CGuiChatData::shared()
{
    if (!s_pChatData) {
        s_pChatData = new CGuiChatData();
        ns_PurgeRegistry::registerPurge("CGuiChatData", &CGuiChatData::purgeShared);
    }
    return s_pChatData;
}

void CGuiChatData::purgeShared()
{
    if (!s_pChatData) return;
    s_pChatData->release();
    s_pChatData = nullptr;
}

CGuiChatData::~CGuiChatData() = default;

std::string CGuiChatData::getChatSendMsgPostData(const char* szSenderID, const char* szReceiverID,
                                                 const char* szMessage, const char* szReceiverName)
{
    return ns_UIRequest::getPostData("sendChatMessage", {{"SenderID", szSenderID},
                                                         {"ReceiverID", szReceiverID},
                                                         {"Message", szMessage},
                                                         {"ReceiverName", szReceiverName}});
}

std::string CGuiChatData::getChatMessagePostData(const char* szTNUserID)
{
    long nStart = 0;
    if (m_strEndTime.empty())
        KelvoHelper::CKVTime::getLocalTime(&nStart);
    else
        KelvoHelper::CKVTime::convertTime(m_strEndTime, &nStart);  // stays 0 for a text that does not scan
    return ns_UIRequest::getPostData("getChatMessage",
                                     {{"TNUserID", szTNUserID}, {"StartTimeStamp", static_cast<int>(nStart)}});
}

namespace {
// The common test of a chat reply: 1 for code 1 (the engine kept), 0 otherwise with the
// error text taken from a failed reply's errMsg.
int checkReply(void* pReply, KVJsonEngine*& pEngine, std::string& strErrorText)
{
    pEngine = nullptr;
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    pEngine = KVJsonEngine::create(szReply);
    if (!pEngine || !pEngine->getRootJson().IsObject()) return 0;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsNumber()) return 0;
    if (!code.IsInt() || code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        if (errMsg.IsString()) strErrorText = errMsg.GetString();
        cocos2d::CCLog("Error UIWindow!!!(%s)", strErrorText.c_str());
        return 0;
    }
    return 1;
}
}  // namespace

int CGuiChatData::parseChatSendMsg_ReturnData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    if (!checkReply(pReply, pEngine, m_strErrorText)) return 0;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return 1;
    const std::string strSendTime = text(info, "SendTime");
    m_strSendTimeOfDay = strSendTime.size() > 11 ? strSendTime.substr(11, 18) : std::string();
    return 1;
}

int CGuiChatData::parseChatMessage_ReturnData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    if (!checkReply(pReply, pEngine, m_strErrorText)) return 0;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return 1;
    m_strEndTime = text(info, "EndTime");
    const struct
    {
        const char* szSection;
        E_ChatSource eSource;
    } sections[] = {{"WorldChatMessage", E_ChatSource_World},
                    {"GuildChatMessage", E_ChatSource_Guild},
                    {"UserChatMessage", E_ChatSource_User}};
    for (const auto& section : sections) {
        auto it = info.FindMember(section.szSection);
        if (it == info.MemberEnd() || !it->value.IsArray()) continue;
        for (const rapidjson::Value& message : it->value.GetArray()) {
            if (!message.IsObject()) continue;
            parseChatMessageByCategory(pEngine, message, section.eSource);
            m_bNewMsg = true;
            ++m_nNewMsgCount;
        }
    }
    return 1;
}

int CGuiChatData::parseChatMessageByCategory(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& message,
                                             E_ChatSource eSource)
{
    CC_UNUSED_PARAM(pEngine);
    SC_ChatMsg msg;
    msg.ReceiverID = text(message, "ReceiverID");
    msg.ReceiverName = text(message, "ReceiverName");
    msg.UnionName = text(message, "UnionName");
    msg.SenderID = text(message, "SenderID");
    msg.SenderName = text(message, "SenderName");
    msg.SenderLevel = number(message, "SenderLevel");
    msg.SenderUserID = text(message, "SenderUserID");
    msg.SenderPhoto = text(message, "SenderPhoto");
    msg.SendTime = text(message, "SendTime");
    msg.Message = text(message, "Message");
    msg.Source = eSource;
    // No sliding window: past the limit the store starts again.
    if (static_cast<int>(m_vecChatMsg.size()) > m_nStoreLimit) m_vecChatMsg.clear();
    m_vecChatMsg.push_back(msg);
    return 1;
}

bool CGuiChatData::sortCompare(const SC_ChatMsg& a, const SC_ChatMsg& b)
{
    // Byte order over the shorter length, the longer text first when one starts the other.
    return a.SendTime > b.SendTime;
}

void CGuiChatData::sortVectorBySendTime()
{
    std::stable_sort(m_vecChatMsg.begin(), m_vecChatMsg.end(), &CGuiChatData::sortCompare);
}

void CGuiChatData::pushBack(const SC_ChatMsg& msg)
{
    m_vecChatMsg.push_back(msg);
}

void CGuiChatData::updateChat(float dt)
{
    if (!m_bCoolDown) return;
    m_fAccumulateTime += dt;
    if (m_fAccumulateTime >= c_fCoolDown) {
        m_fAccumulateTime = 0.0f;
        m_bCoolDown = false;
    }
}

int CGuiChatData::get_Accumulate_Time() const
{
    return static_cast<int>(std::ceil(c_fCoolDown - m_fAccumulateTime));
}
