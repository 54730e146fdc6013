// libFuzzer target for the board AI's pattern file (XML read with libxml2, recovering from
// errors): any bytes give a file of entries or are refused keeping nothing, and every code read
// finds its options.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "modules/AIEngine/ComboModeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    // An exact copy, so a read past the end is seen by the address sanitizer.
    std::vector<char> bytes(data, data + size);
    fuzzreach::reached();
    KelvoAI::CComboModeFile file;
    const bool ok = file.parse(bytes.data(), bytes.size());
    const std::vector<std::string> codes = file.getCodes();
    if (!ok && !codes.empty()) abort();
    for (const std::string& code : codes) {
        if (!file.findOptions(code)) abort();
    }
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
