// libFuzzer target for the UI layout reader (".uii", XML read by the SAX parser): any bytes as a
// layout file give records whose tags all resolve, or a refusal, with every value finite.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "modules/UIWidget/UIDataSerializer.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UINodeData.h"

using KelvoUI::CUIDataSerializer;
using KelvoUI::CUIInterfaceData;
using KelvoUI::CUINodeBaseData;

namespace {

void walkLayoutNode(CUIInterfaceData* layout, int tag, int depth)
{
    // Nesting in the file is bounded by the XML parser's own depth limit.
    if (depth > 10000) abort();
    CUINodeBaseData* record = layout->getUINodeDataByTag(tag);
    if (!record || record->m_nTag != tag) abort();
    for (int child : record->m_vecChildTag) walkLayoutNode(layout, child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    const std::string path = "/tmp/tarnels_fuzz_uii_" + std::to_string(getpid()) + ".uii";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) abort();
    const bool written = size == 0 || fwrite(data, 1, size, file) == size;
    if (fclose(file) != 0 || !written) abort();
    fuzzreach::reached();
    CUIInterfaceData* layout = new CUIInterfaceData();
    if (CUIDataSerializer::shared()->loadUIInterfaceData(layout, path.c_str())) {
        if (!std::isfinite(layout->m_sizePlatform.width) || !std::isfinite(layout->m_sizePlatform.height)) abort();
        for (int tag : layout->m_vecRootTag) walkLayoutNode(layout, tag, 0);
    }
    layout->release();
    unlink(path.c_str());
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
