// libFuzzer target for the reply inflater: any bytes as a reply body (zlib, gzip or neither).
// What inflates stays within the limit; a body past it is refused and says so, never both.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "modules/gzip/KVGZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    // An exact copy, so a read past the end is seen by the address sanitizer.
    std::vector<unsigned char> body(data, data + size);
    // A small limit, so a bomb is refused within the fuzzer's time.
    const size_t kLimit = 1u << 20;
    std::string out;
    bool tooLarge = false;
    fuzzreach::reached();
    const bool ok = KelvoHelper::CKVGZip::decompress(body.data(), (unsigned long)body.size(), out, kLimit, &tooLarge);
    if (ok && (tooLarge || out.size() > kLimit)) abort();
    if (!ok && !out.empty()) abort();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
