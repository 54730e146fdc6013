// libFuzzer target for the battle-record sync reply's reader (both families): any text is taken
// into the reply holders or refused, and nothing reads outside the input.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Network/NetLocalPool.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzreach::reached();
    {
        CNetLocalPool pool;
        KVJsonEngine* pEngine = KVJsonEngine::create(text.c_str());
        if (pEngine) {
            const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info");
            CInstanceSyncData* pSync = CInstanceSyncData::shared();
            pSync->parseJson_fromInterface_Instance(pEngine, info);
            pSync->parseJson_fromInterface_ActIns(pEngine, info);
        }
    }
    CInstanceSyncData::purgeShared();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
