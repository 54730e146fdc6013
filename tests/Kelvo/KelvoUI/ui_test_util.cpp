/*
 * Test fixtures that stand between the code under test and the toolkit's own classes, and build
 * the small inputs the tests feed it. File reads and widget hooks are counted first and then
 * passed on to the real implementation, so behaviour stays that of the base classes except for
 * isRespond(). The counts and the responding kinds live in state shared by the whole process, and
 * nothing here clears the counts, so a test either compares before and after or empties
 * hookCounts() itself. The remaining helpers write layout XML as text, read a record back as text,
 * and put in-memory images and frames into the shared caches.
 */
#include "ui_test_util.h"

#include <algorithm>

#include "modules/UIWidget/UINodeData.h"
#include "modules/string/CCMultiStringParser.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_Custom.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_FloatPad.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_SliderBar.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/CCFileUtilsLinux.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;
using namespace KelvoUI;

namespace uitest {

namespace {

// Keyed by the name exactly as the caller passed it, so two spellings of one path count apart.
// Installing again keeps the old counts.
std::map<std::string, int> s_reads;

class CountingFileUtils : public CCFileUtilsLinux
{
public:
    static void install()
    {
        // The previous shared instance has to go before the pointer is overwritten, or nothing
        // would be left to free it by.
        purgeFileUtils();
        s_sharedFileUtils = new CountingFileUtils();
        s_sharedFileUtils->init();
    }
    unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) override
    {
        // A null name is counted under the empty string, since std::string cannot be built from
        // null; the base still gets the original pointer.
        ++s_reads[pszFileName ? pszFileName : ""];
        return CCFileUtilsLinux::getFileData(pszFileName, pszMode, pSize);
    }
};

bool s_respond[E_UINodeType_Count] = {};

// Deriving from the kind's own class lets each hook run its real code after the count.
template <class Kind>
class Counting : public Kind
{
public:
    static CUINode* make() { return new Counting<Kind>(); }

    void initNode() override
    {
        // The tag is read at the moment of the call, so widgets with the same tag add to one
        // entry, and a hook that runs before the tag is assigned counts under the earlier tag.
        ++hookCounts()[this->getTag()].initNode;
        Kind::initNode();
    }
    void freeRes() override
    {
        ++hookCounts()[this->getTag()].freeRes;
        Kind::freeRes();
    }
    void recreateRes() override
    {
        ++hookCounts()[this->getTag()].recreateRes;
        Kind::recreateRes();
    }
    void updateUIExclusiveLevel() override
    {
        ++hookCounts()[this->getTag()].updateUIExclusiveLevel;
        Kind::updateUIExclusiveLevel();
    }
    bool registerTouch() override
    {
        ++hookCounts()[this->getTag()].registerTouch;
        return Kind::registerTouch();
    }
    bool unregisterTouch() override
    {
        ++hookCounts()[this->getTag()].unregisterTouch;
        return Kind::unregisterTouch();
    }
    // Replaces the kind's own answer instead of forwarding. The table is read on each call, so a
    // later useCountingWidgets() also changes widgets that already exist.
    bool isRespond() override { return s_respond[this->getUINodeType()] && this->isEnable(); }
};

}  // namespace

void installCountingFileUtils() { CountingFileUtils::install(); }

int fileReads(const std::string& name)
{
    // Uses find so that asking about an unread name adds no entry.
    auto it = s_reads.find(name);
    return it == s_reads.end() ? 0 : it->second;
}

std::map<int, HookCounts>& hookCounts()
{
    static std::map<int, HookCounts> counts;
    return counts;
}

void useCountingWidgets(const std::vector<E_UINodeType>& respondingKinds)
{
    // Rewrites the whole table, so kinds listed in an earlier call do not linger.
    for (int i = 0; i < E_UINodeType_Count; ++i)
        s_respond[i] = std::find(respondingKinds.begin(), respondingKinds.end(), (E_UINodeType)i) !=
                       respondingKinds.end();
    CUINode::setCreatorForTest(E_UINodeType_Texture, Counting<CUINode_Texture>::make);
    CUINode::setCreatorForTest(E_UINodeType_SpriteButton, Counting<CUINode_SpriteButton>::make);
    CUINode::setCreatorForTest(E_UINodeType_Text, Counting<CUINode_Text>::make);
    CUINode::setCreatorForTest(E_UINodeType_List, Counting<CUINode_List>::make);
    CUINode::setCreatorForTest(E_UINodeType_Skeleton, Counting<CUINode_Skeleton>::make);
    CUINode::setCreatorForTest(E_UINodeType_Effect, Counting<CUINode_Effect>::make);
    CUINode::setCreatorForTest(E_UINodeType_Custom, Counting<CUINode_Custom>::make);
    CUINode::setCreatorForTest(E_UINodeType_ActionBtn, Counting<CUINode_ActionBtn>::make);
    CUINode::setCreatorForTest(E_UINodeType_NotePad, Counting<CUINode_NotePad>::make);
    CUINode::setCreatorForTest(E_UINodeType_FloatPad, Counting<CUINode_FloatPad>::make);
    CUINode::setCreatorForTest(E_UINodeType_SliderBar, Counting<CUINode_SliderBar>::make);
}

void useOwnWidgets()
{
    // Clears the creators only; the responding kinds and the hook counts stay as they were.
    for (int i = 0; i < E_UINodeType_Count; ++i) CUINode::setCreatorForTest((E_UINodeType)i, nullptr);
}

std::vector<std::string> at(float x, float y, float w, float h, std::vector<std::string> more)
{
    // std::to_string writes six decimals: x 10 and y 20 become "AbsolutePos=x:10.000000
    // y:20.000000".
    more.push_back("AbsolutePos=x:" + std::to_string(x) + " y:" + std::to_string(y));
    more.push_back("AbsoluteSize=w:" + std::to_string(w) + " h:" + std::to_string(h));
    return more;
}

bool glyphSize(const char* font, float size, float& width, float& lineHeight)
{
    KelvoHelper::CCMultiStringParser* parser = KelvoHelper::CCMultiStringParser::sharedParser();
    parser->parseString("A", font, size, 1024, false);
    // On this early return width and lineHeight keep the caller's values; past it they are written
    // even when the result is false.
    if (!parser->cutMultiString()) return false;
    width = (float)parser->m_uLineDataWidth;
    lineHeight = (float)parser->m_uLineHeight;
    return width > 0 && lineHeight > 0;
}

std::string layout(const std::string& body, const std::string& platformSize)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UIWindow PlatformSize=\"" + platformSize + "\">\n" + body +
           "</UIWindow>\n";
}

std::string node(const std::string& type, const std::string& name, const std::vector<std::string>& properties,
                 const std::string& children)
{
    std::string text = "<UINode Type=\"" + type + "\" Name=\"" + name + "\">\n";
    for (const std::string& property : properties) {
        // Splits at the first '=', so "Text=a=b" gives the name Text and the value a=b. Nothing is
        // escaped, so a value must already be valid inside an XML attribute.
        size_t eq = property.find('=');
        text += "  <Property Name=\"" + property.substr(0, eq) + "\" Value=\"" + property.substr(eq + 1) + "\"/>\n";
    }
    return text + children + "</UINode>\n";
}

std::string dump(CUINodeBaseData* pData)
{
    CUINodeAttrOutput output;
    pData->outputData(output);
    std::string text;
    for (const CUINodeAttrOutput::SC_UINodeAttr& attr : output.m_vecAttr) {
        // The separator goes before every attribute but the first, in outputData's order: "A=1;
        // B=2".
        if (!text.empty()) text += "; ";
        text += attr.m_strName + "=" + attr.m_strValue;
    }
    return text;
}

CCTexture2D* addTestImage(const std::string& key, int width, int height)
{
    // The cast comes first so that the product is computed in size_t, not int.
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows follow one another at four bytes a pixel: at width 4, pixel (1, 2) starts at
            // byte (2 * 4 + 1) * 4 = 36.
            unsigned char* px = &rgba[((size_t)y * width + x) * 4];
            // Red runs from 0 to 255 across the row, at width 3 as 0, 127, 255. The max keeps an
            // image one pixel wide from dividing by zero.
            px[0] = (unsigned char)(x * 255 / std::max(1, width - 1));
            px[1] = (unsigned char)(y * 255 / std::max(1, height - 1));
            px[2] = 128;
            px[3] = 255;
        }
    CCImage* image = new CCImage();
    image->initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, width, height);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, key.c_str());
    // Drops the reference that new gave this function. The texture is returned without a retain
    // for the caller.
    image->release();
    return texture;
}

CCSpriteFrame* addTestFrame(const std::string& name, CCTexture2D* texture, const CCRect& rect, bool rotated)
{
    // Zero offset and an original size equal to the rect describe a frame with no trimmed border.
    // The frame is autoreleased, so the cache's reference is what keeps it alive afterwards.
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, rect, rotated, CCPointZero, rect.size);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, name.c_str());
    return frame;
}

}  // namespace uitest
