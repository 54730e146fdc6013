// libFuzzer target for the local data files (deflated, then enciphered under the key): any bytes
// as a file on disk read back as a zero-ended block or are refused, leaving the outputs alone.
// The first byte chooses between reading the bytes as a stored file and writing them as a
// text that must read back the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "local/KVFileAccess.h"

using KelvoDB::CKVFileAccess;

namespace {

std::string localFilePath()
{
    return "/tmp/tarnels_fuzz_localfile_" + std::to_string(getpid());
}

bool writeBytes(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = size == 0 || fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    fuzzreach::reached();
    const std::string path = localFilePath();
    const bool asStored = (data[0] & 1) == 0;
    ++data;
    --size;
    char* out = nullptr;
    long outSize = -1;
    if (asStored) {
        if (!writeBytes(path, data, size)) abort();
        if (CKVFileAccess::readData(path.c_str(), &out, &outSize)) {
            if (!out || outSize <= 0 || out[outSize] != 0) abort();
            delete[] out;
        } else if (out != nullptr || outSize != -1) {
            abort();
        }
    } else {
        std::string text(reinterpret_cast<const char*>(data), size);
        const bool written = CKVFileAccess::writeData(path.c_str(), &text[0], (long)text.size(), false);
        // Only an empty text or one led by a zero byte is refused.
        if (written != (!text.empty() && text[0] != 0)) abort();
        if (written) {
            if (!CKVFileAccess::readData(path.c_str(), &out, &outSize)) abort();
            if (outSize != (long)text.size() || memcmp(out, text.data(), text.size()) != 0) abort();
            delete[] out;
        }
    }
    unlink(path.c_str());
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
