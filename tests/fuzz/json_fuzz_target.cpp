// libFuzzer target for the JSON reader every reply, record and data file goes through: any text
// parses or is refused with a message, nesting past the limit included, and what parses writes
// back as text that parses again.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzreach::reached();
    rapidjson::Document document;
    const char* message = nullptr;
    const bool ok = KVJsonEngine::parseInto(text.c_str(), document, &message);
    if (ok == (message != nullptr)) abort();
    if (ok && (document.IsObject() || document.IsArray())) {
        const std::string again = KVJsonEngine::compactText(document);
        // Not byte for byte: the default parse rounds a long decimal in its last digit.
        rapidjson::Document reread;
        if (!KVJsonEngine::parseInto(again.c_str(), reread, nullptr)) abort();
    }
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
