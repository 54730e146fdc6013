// libFuzzer target for the battle-record reader (both families): a record file as the writable
// folder holds it after a crash, a full disk or another hand, is read into its record or refused.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzreach::reached();
    {
        CInstanceSyncData* pSync = CInstanceSyncData::shared();
        SC_InstanceSync_FightRecord instance;
        pSync->parseJson_fromJsonFile_Instance(text.c_str(), instance);
        SC_ActInsSync_FightRecord activity;
        pSync->parseJson_fromJsonFile_ActIns(text.c_str(), activity);
    }
    CInstanceSyncData::purgeShared();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
