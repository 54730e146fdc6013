// libFuzzer target for the tutorial battle's guide file (XML read with libxml2, recovering from
// errors): any bytes give the battle's lists or are refused keeping nothing.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"

namespace {

std::string s_guideFuzzFile;

void removeGuideFuzzFile() { std::remove(s_guideFuzzFile.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (s_guideFuzzFile.empty()) {
        s_guideFuzzFile = "/tmp/tarnels_fuzz_guide_" + std::to_string(getpid()) + ".xml";
        atexit(removeGuideFuzzFile);
    }
    {
        // The guide is read by file name, through the file utilities, as the battle reads it.
        std::ofstream out(s_guideFuzzFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
        if (!out) abort();
    }
    fuzzreach::reached();
    CGuideHelper* pGuide = CGuideHelper::shared();
    const int nRead = pGuide->parseGuideData_AttackZQ(s_guideFuzzFile.c_str());
    if (nRead != (pGuide->getGuideData_AttackZQ() != nullptr ? 1 : 0)) abort();
    CGuideHelper::purgeShared();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
