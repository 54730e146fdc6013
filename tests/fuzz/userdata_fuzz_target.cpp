// libFuzzer target for the user-data reply's section reader: the first byte picks one of the 25
// sections, the rest is the reply's text; any text replaces the section's records or keeps them,
// and nothing reads outside the input.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "Network/NetLocalPool.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    cocos2d::CCConsoleCapture::setQuiet(true);
    fuzzreach::reached();
    const E_TypeOfUserData eType = static_cast<E_TypeOfUserData>(data[0] % 26);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        CNetLocalPool pool;
        KVJsonEngine* pEngine = KVJsonEngine::create(text.c_str());
        if (pEngine) {
            // A whole reply ("info" → "UserData" → sections) and a bare section array alike.
            const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info");
            const rapidjson::Value& userData = KVJsonEngine::getSubDictionary_json(info, "UserData");
            CUserData* pUserData = CUserData::shared();
            pUserData->parseJsonData_fromInterface(pEngine, pEngine->getRootJson(), eType);
            if (userData.IsObject()) {
                for (rapidjson::Value::ConstMemberIterator it = userData.MemberBegin(); it != userData.MemberEnd(); ++it)
                    pUserData->parseJsonData_fromInterface(pEngine, it->value, eType);
            }
        }
    }
    CUserData::purgeShared();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
