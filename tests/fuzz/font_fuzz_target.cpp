// libFuzzer target for the font files read as text: the font-name mapping file and the bitmap
// font description (".fnt"). The first byte chooses which; any bytes are read line by line,
// bad lines skipped, and every name still means a font file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "label_nodes/CCFontRegistry.h"

using cocos2d::CCBMFontConfiguration;
using cocos2d::CCFontRegistry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    fuzzreach::reached();
    const bool asMapping = (data[0] & 1) == 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (asMapping) {
        const std::string path = "/tmp/tarnels_fuzz_font_" + std::to_string(getpid()) + ".map";
        FILE* file = fopen(path.c_str(), "wb");
        if (!file) abort();
        const bool written = text.empty() || fwrite(text.data(), 1, text.size(), file) == text.size();
        if (fclose(file) != 0 || !written) abort();
        CCFontRegistry* registry = CCFontRegistry::shared();
        if (!registry->loadMappingFile(path.c_str())) abort();
        for (const char* name : {"", "Arial", "Marker Felt", "fonts/a.ttf"}) {
            if (registry->faceForName(name).file.empty()) abort();
        }
        unlink(path.c_str());
    } else {
        CCBMFontConfiguration* config = new CCBMFontConfiguration();
        if (config->initWithData(text.data(), text.size(), "fonts/fuzz.fnt")) {
            // An accepted font has a line height, a page and glyphs to draw from it.
            if (config->getCommonHeight() <= 0 || config->getPageFiles().empty() || config->glyphCount() == 0) abort();
        }
        config->release();
    }
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
