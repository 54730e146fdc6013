// libFuzzer target for the property-list reader: any bytes must give a result or a clean
// failure, and whatever is read must write back and read again to the same text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "base/CCDictionary.h"
#include "platform/CCDictMaker.h"
#include "platform/CCPlistWriter.h"

USING_NS_CC;

namespace {

void checkRewrite(CCObject* read, bool isDict)
{
    std::string first;
    if (!ccPlistWrite(read, first)) abort();  // everything read can be written
    CCDictMaker maker;
    CCObject* again = isDict ? (CCObject*)maker.dictionaryWithDataOfFile(first.data(), first.size())
                             : (CCObject*)maker.arrayWithDataOfFile(first.data(), first.size());
    if (!again) abort();
    std::string second;
    if (!ccPlistWrite(again, second) || second != first) abort();
    again->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCConsoleCapture::setQuiet(true);
    CCDictMaker maker;
    if (CCDictionary* dict = maker.dictionaryWithDataOfFile((const char*)data, size)) {
        checkRewrite(dict, true);
        dict->release();
    }
    if (CCArray* array = maker.arrayWithDataOfFile((const char*)data, size)) {
        checkRewrite(array, false);
        array->release();
    }
    CCConsoleCapture::clear();
    return 0;
}
