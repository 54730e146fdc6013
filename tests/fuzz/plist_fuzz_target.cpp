// libFuzzer target for the property-list reader: any bytes must give a result or a clean
// failure, and whatever is read must write back and read again to the same text. Whatever the
// plain-XML scanner reads, the full parser must read with the same events, and the keys the
// maker lists must be those of the dictionary it reads.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "base/CCDictionary.h"
#include "fuzz_reach.h"
#include "platform/CCDictMaker.h"
#include "platform/CCPlainXmlScanner.h"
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

// Events as text, adjacent text joined (the readers may cut text in other places).
class Trace : public CCSAXDelegator
{
public:
    void startElement(void*, const char* name, const char** atts) override
    {
        events += std::string("<") + name;
        for (const char** a = atts; a && *a; a += 2) events += std::string(" ") + a[0] + "=\"" + a[1] + "\"";
        events += ">";
        inText = false;
    }
    void endElement(void*, const char* name) override
    {
        events += std::string("</") + name + ">";
        inText = false;
    }
    void textHandler(void*, const char* s, int len) override
    {
        if (len == 0) return;
        if (inText) events.pop_back();
        events += (inText ? "" : "[") + std::string(s, (size_t)len) + "]";
        inText = true;
    }
    std::string events;
    bool inText = false;
};

void checkScannerAgainstParser(const uint8_t* data, size_t size)
{
    Trace fast;
    if (!ccScanPlainXml((const char*)data, size, &fast, NULL)) return;
    Trace full;
    CCSAXParser parser;
    parser.setDelegator(&full);
    if (!parser.parse((const char*)data, (unsigned int)size) || full.events != fast.events) abort();
}

void checkKeysAgainstDictionary(CCDictionary* dict, const uint8_t* data, size_t size)
{
    CCDictMaker maker;
    std::vector<std::string> keys;
    bool listed = maker.rootDictionaryKeysWithDataOfFile((const char*)data, size, "(fuzz)", "frames", keys);
    if (listed != (dict != NULL)) abort();
    CCDictionary* frames = dict ? dynamic_cast<CCDictionary*>(dict->objectForKey("frames")) : NULL;
    size_t i = 0;
    for (CCDictElement* e = frames ? frames->firstElement() : NULL; e; e = e->nextElement(), ++i) {
        if (i >= keys.size() || keys[i] != e->getStrKey()) abort();
    }
    if (i != keys.size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCConsoleCapture::setQuiet(true);
    fuzzreach::reached();
    checkScannerAgainstParser(data, size);
    CCDictMaker maker;
    CCDictionary* dict = maker.dictionaryWithDataOfFile((const char*)data, size);
    checkKeysAgainstDictionary(dict, data, size);
    if (dict) {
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
