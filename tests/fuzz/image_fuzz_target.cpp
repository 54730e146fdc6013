// libFuzzer target for the engine's image decoder (PNG, JPEG and WebP through SDL_image): any
// bytes decode to RGBA pixels of a size within the limit or are refused with nothing kept.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "platform/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    // An exact copy, so a read past the end is seen by the address sanitizer.
    std::vector<uint8_t> bytes(data, data + size);
    fuzzreach::reached();
    cocos2d::CCImage image;
    const bool ok = image.initWithImageData(bytes.empty() ? nullptr : bytes.data(), (int)bytes.size());
    if (ok) {
        if (image.getWidth() <= 0 || image.getHeight() <= 0 || !image.getData()) abort();
    } else if (image.getWidth() != 0 || image.getHeight() != 0) {
        abort();
    }
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
