/*
 * Parses a skeleton file by SAX events and writes what it finds straight into the record given by
 * the caller. A stack of open container names tells what a key frame element means, and a current
 * part, chosen by the last container with a tag, tells where it goes. Parts come into being in the
 * tree and name elements; the later elements just look them up, so those must come first in the
 * file. A container closed out of turn sets an abort flag that mutes the remaining events.
 */
#include "modules/UISkeleton/SkeletonDataSerializer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "modules/UISkeleton/KeyFrameData.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "modules/UISkeleton/SpriteKeyFrameData.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

CSkeletonDataSerializer* s_pSharedSerializer = nullptr;

// A name listed here is pushed on the stack at its start and checked against the top at its end.
const char* const kContainers[] = {"SkeletonParts", "SkeletonTree", "SkeletonSkin",
                                   "SkeletonAction", "NodeData", "KeyFrameAnim"};

bool isContainer(const char* name)
{
    for (const char* container : kContainers) {
        if (strcmp(name, container) == 0) return true;
    }
    return false;
}

// One element's attributes; of two equal names the first wins, a missing one reads as "".
class Attributes
{
public:
    // The parser passes names and values in turn, closed by a null; a null list gives an empty
    // set.
    explicit Attributes(const char** atts)
    {
        for (int i = 0; atts && atts[i] && atts[i + 1]; i += 2) m_values.emplace(atts[i], atts[i + 1]);
    }
    // The pointer reaches into this object's map, so it must not outlive the object.
    const char* text(const char* name) const
    {
        std::map<std::string, std::string>::const_iterator it = m_values.find(name);
        return it == m_values.end() ? "" : it->second.c_str();
    }
    bool has(const char* name) const { return *text(name) != '\0'; }
    // Text without a leading number gives 0, as does a missing attribute. A "NodeTier" without
    // ParentTag therefore hangs under part 0 and not at the root, which needs -1.
    int integer(const char* name) const { return (int)strtol(text(name), nullptr, 10); }
    float real(const char* name) const { return (float)atof(text(name)); }

private:
    std::map<std::string, std::string> m_values;
};

// A transform key frame: the floats are always stored (missing ones as 0); colour, opacity and
// visibility only when given.
void readKeyFrame(CKeyFrameData* pFrame, const Attributes& a)
{
    pFrame->m_pos.x = a.real("PosX");
    pFrame->m_pos.y = a.real("PosY");
    pFrame->m_fScaleX = a.real("ScaleX");
    pFrame->m_fScaleY = a.real("ScaleY");
    pFrame->m_fSkewX = a.real("SkewX");
    pFrame->m_fSkewY = a.real("SkewY");
    pFrame->m_fRotation = a.real("Rot");
    // Keeps the low 8 bits and does not clamp: 300 is stored as 44.
    if (a.has("Opacity")) pFrame->m_cOpacity = (unsigned char)(a.integer("Opacity") & 0xff);
    if (a.has("Visible")) pFrame->m_bVisible = a.integer("Visible") != 0;
    if (a.has("Color")) {
        // Components that sscanf does not reach stay 0: "r=255; g=128" gives 255, 128, 0.
        int r = 0, g = 0, b = 0;
        sscanf(a.text("Color"), "r=%d; g=%d; b=%d", &r, &g, &b);
        pFrame->m_color = ccc3((GLubyte)(r & 0xff), (GLubyte)(g & 0xff), (GLubyte)(b & 0xff));
    }
}

}  // namespace

CSkeletonDataSerializer::CSkeletonDataSerializer() : m_pSkeleton(nullptr), m_pCurPart(nullptr), m_bAborted(false) {}

CSkeletonDataSerializer* CSkeletonDataSerializer::shared()
{
    if (!s_pSharedSerializer) s_pSharedSerializer = new CSkeletonDataSerializer();
    return s_pSharedSerializer;
}

bool CSkeletonDataSerializer::ReadSkeletonParts(CSkeletonKeyFrameData* data, const char* fullPath, const char* setName)
{
    m_pSkeleton = data;
    m_pCurPart = nullptr;
    m_strSetName = setName ? setName : "";
    m_vecContainer.clear();
    m_bAborted = false;
    CCSAXParser parser;
    bool bOk = parser.init("UTF-8");
    if (bOk) {
        parser.setDelegator(this);
        // The flag is tested as well, because endElement has no return value to report a mismatch
        // with.
        bOk = parser.parse(fullPath) && !m_bAborted;
    }
    if (!bOk && !m_bAborted) CCLog("cocos2d : ReadSkeletonParts: Failed");
    // The record is not retained, so the pointers are dropped here; the null check in the handlers
    // then ignores any stray event.
    m_pSkeleton = nullptr;
    m_pCurPart = nullptr;
    return bOk;
}

void CSkeletonDataSerializer::startElement(void*, const char* name, const char** atts)
{
    if (!m_pSkeleton || m_bAborted || !name) return;
    if (isContainer(name)) m_vecContainer.push_back(name);
    Attributes a(atts);

    if (strcmp(name, "SkeletonAction") == 0) {
        // "NodeData" copies both values into its part when it starts, so this element has to open
        // before it; otherwise the part gets what the record held until then, 1 frame and 30 per
        // second in a new one.
        m_pSkeleton->m_uFrameCount = (unsigned int)a.integer("TotalFrame");
        m_pSkeleton->SetFrameRate(a.integer("Rate"));
    } else if (strcmp(name, "NodeTier") == 0) {
        m_pSkeleton->CreateSpriteKeyFrameData(a.integer("Tag"), 0)->m_nParentTag = a.integer("ParentTag");
    } else if (strcmp(name, "NodeName") == 0) {
        CSpriteKeyFrameData* pPart = m_pSkeleton->CreateSpriteKeyFrameData(a.integer("Tag"), 0);
        KelvoHelper::CKVMethod::utf8_to_mbcs(a.text("Name"), pPart->m_strName);
    } else if (strcmp(name, "NodeData") == 0) {
        // An unknown tag leaves no current part, and the key frames that follow are skipped until
        // a container names a known one.
        m_pCurPart = m_pSkeleton->GetSpriteKeyFrameDataByTag(a.integer("Tag"));
        if (m_pCurPart) {
            m_pCurPart->m_anchorPoint = ccp(a.real("AnchorX"), a.real("AnchorY"));
            m_pCurPart->m_uFrameCount = m_pSkeleton->m_uFrameCount;
            m_pCurPart->m_uFrameRate = m_pSkeleton->m_uFrameRate;
        }
    } else if (strcmp(name, "KeyFrameAnim") == 0) {
        m_pCurPart = m_pSkeleton->GetSpriteKeyFrameDataByTag(a.integer("Tag"));
        if (m_pCurPart) m_pCurPart->CreateKeyFrameAnimationArray(m_strSetName.c_str());
    } else if (strcmp(name, "FrameData") == 0) {
        if (m_vecContainer.empty() || !m_pCurPart) return;
        unsigned int uFrame = (unsigned int)a.integer("Frame");
        // The current part outlives its container, so the innermost open container decides: a
        // "FrameData" directly inside "SkeletonAction" is ignored even when a part is still set.
        const std::string& strInner = m_vecContainer.back();
        if (strInner == "NodeData") {
            readKeyFrame(m_pCurPart->CreateKeyFrameData(uFrame), a);
        } else if (strInner == "KeyFrameAnim") {
            CKeyFrameAnimation* pEntry = m_pCurPart->CreateKeyFrameAnimation(m_strSetName.c_str(), uFrame);
            if (pEntry) pEntry->SetTextrueName(a.text("Name"));
        }
    }
}

void CSkeletonDataSerializer::endElement(void*, const char* name)
{
    if (!m_pSkeleton || m_bAborted || !name || !isContainer(name)) return;
    if (m_vecContainer.empty() || m_vecContainer.back() != name) {
        // The parser cannot be stopped from here: every later event is ignored instead.
        m_bAborted = true;
        CCLog("cocos2d : ReadSkeletonParts: Failed");
        return;
    }
    m_vecContainer.pop_back();
}

void CSkeletonDataSerializer::textHandler(void*, const char*, int) {}

}  // namespace KelvoUI
