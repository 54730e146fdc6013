/*
 * Checks the envelope of a server reply and writes its "info" part to a local file. replyInfo
 * gives the parsers a reference into the engine's document instead of a copy, so the caller's pool
 * must outlive its use. Both writeInfoFile forms wrap the value under "info" again through
 * infoText, which lets a loader find it under the same key as in the reply.
 */
#include "DataPool/InstanceData/InstanceDataReply.h"

#include <string>
#include <rapidjson/document.h>

#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

// The member's value is written as it is, without copying it into a second document.
std::string infoText(const rapidjson::Value& info)
{
    // An empty text stands for every failure here, and both writers then return false without
    // touching the file.
    if (!info.IsObject()) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    const char* szValue = pEngine->getJsonNodeString(info);
    if (!szValue || !szValue[0]) return std::string();
    // The text is copied into the result before the local pool closes, so the result does not
    // depend on the engine.
    return std::string("{\"info\":") + szValue + "}";
}

}  // namespace

namespace ns_InstanceDataReply {

const rapidjson::Value* replyInfo(const char* szReply, const char* szMethod, const char* szRequest,
                                  KVJsonEngine** ppEngine)
{
    if (!szReply || !szReply[0]) return nullptr;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return nullptr;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    // GetInt may only be called on an integer value, so the type is checked first; errMsg is
    // checked in the same way before GetString.
    if (!code.IsInt()) return nullptr;
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        cocos2d::CCLog("CInstanceData::%s: Error response of %s interface!!! code=(%d), errMsg=(%s)", szMethod,
                       szRequest, code.GetInt(), errMsg.IsString() ? errMsg.GetString() : "");
        return nullptr;
    }
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return nullptr;
    // The engine is handed out only on success; on every null return the caller's pointer keeps
    // its earlier value.
    if (ppEngine) *ppEngine = pEngine;
    return &info;
}

bool writeInfoFile(const char* szName, const rapidjson::Value& info)
{
    std::string strText = infoText(info);
    if (strText.empty()) return false;
    return KelvoDB::CKVFileAccess::writeFile(KelvoDB::LDBT_InstanceData, szName, &strText[0], (long)strText.size());
}

bool writeInfoFile(int nTable, const rapidjson::Value& info)
{
    std::string strText = infoText(info);
    if (strText.empty()) return false;
    return KelvoDB::CKVFileAccess::writeFile(KelvoDB::LDBT_InstanceData, nTable, &strText[0], (long)strText.size());
}

}  // namespace ns_InstanceDataReply
