/*
 * Checks a pickup or stamina purchase reply before its callers store anything from it, and reads
 * single integers without damaging the field they are meant for. readEnvelope comes first and
 * hands out the engine and "info"; takeInt can then be used on an object found there.
 */
#include "UIWindow/BuyPower/PickupReply.h"

#include <climits>
#include <rapidjson/document.h>

#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace ns_PickupReply {

int readEnvelope(const char* szReply, KVJsonEngine*& pEngine, const rapidjson::Value*& pInfo, std::string& strErrorMsg)
{
    pEngine = nullptr;
    // Cleared first, so pInfo is non-null only after code 1. "info" itself may still be no object,
    // which the callers test.
    pInfo = nullptr;
    if (!szReply || !szReply[0]) return 0;
    pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return 0;
    // Code 0 leaves strErrorMsg untouched, even if the reply carries an "errMsg".
    if (code.GetInt() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        if (errMsg.IsString()) strErrorMsg = errMsg.GetString();
        cocos2d::CCLog("Error UIWindow!!!(%s)", strErrorMsg.c_str());
        return 0;
    }
    pInfo = &CNetMethod::getJsonValue_info(pEngine);
    return 1;
}

bool takeInt(const rapidjson::Value& object, const char* szName, int& nField)
{
    if (!object.IsObject() || !KVJsonEngine::checkObjectExist_json(object, szName)) return false;
    // A number or its decimal text; anything else is no count (reading it as one would zero the
    // field), nor is one an int cannot hold.
    long long llValue = 0;
    // Read as long long so the range can be tested before narrowing: 3000000000 is refused here
    // instead of turning into a different int. nField is written only after both tests pass.
    if (!KVJsonEngine::getWholeNumber(KVJsonEngine::getSubDictionary_json(object, szName), &llValue) ||
        llValue < INT_MIN || llValue > INT_MAX)
        return false;
    nField = static_cast<int>(llValue);
    return true;
}

}  // namespace ns_PickupReply
