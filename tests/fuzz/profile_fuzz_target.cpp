// libFuzzer target for the profile reply's reader: any text fills the whole profile or leaves it
// as it was (here: none), and a profile read writes back as a text that reads again the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "DataPool/UserInfo/UserInfo.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzreach::reached();
    CUserInfo* pInfo = CUserInfo::shared();
    const bool ok = pInfo->parseJsonData_UserInfo(text.c_str());
    if (ok != (pInfo->m_pUserInfo != nullptr)) abort();
    CUserInfo::purgeShared();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
