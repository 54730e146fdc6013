// libFuzzer target for the definitions download's reader, as the HTTP worker runs it: the reply's
// text parsed with the JSON reader's limits, then every table read into the download's own; the
// envelope's code and message come out exactly when they are an integer and a text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzreach::reached();
    rapidjson::Document reply;
    if (KVJsonEngine::parseInto(text.c_str(), reply, nullptr)) {
        // No store folder is set: the tables are read, no file is written.
        std::shared_ptr<CDefinitionData::CDownload> download = CDefinitionData::prepareDownload();
        CDefinitionData::readDownload(*download, reply);
        int nCode = 0;
        std::string strMessage;
        const bool bResult = CDefinitionData::getDownloadResult(*download, nCode, strMessage);
        const bool bEnvelope = reply.IsObject() && reply.HasMember("code") && reply["code"].IsInt() &&
                               reply.HasMember("errMsg") && reply["errMsg"].IsString();
        if (bResult != bEnvelope) abort();
    }
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
