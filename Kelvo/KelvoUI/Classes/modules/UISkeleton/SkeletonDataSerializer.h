#ifndef __KELVO_UI_SKELETON_DATA_SERIALIZER_H__
#define __KELVO_UI_SKELETON_DATA_SERIALIZER_H__

#include <string>
#include <vector>
#include "base/CCObject.h"
#include "platform/CCSAXParser.h"

namespace KelvoUI {

class CSkeletonKeyFrameData;
class CSpriteKeyFrameData;

// Reads ".sdp" skeleton files (XML in UTF-8) into skeleton records, event by event. One shared
// instance, reset at the start of every read; a read is not re-entrant.
//
// Containers: "SkeletonParts", "SkeletonTree", "SkeletonSkin", "SkeletonAction" (TotalFrame,
// Rate), "NodeData" (Tag, AnchorX, AnchorY: its "FrameData" are transform key frames) and
// "KeyFrameAnim" (Tag: its "FrameData" are image changes). Leaves: "NodeTier" (Tag, ParentTag),
// "NodeName" (Tag, Name) and "FrameData". Anything else is ignored.
class CSkeletonDataSerializer : public cocos2d::CCObject, public cocos2d::CCSAXDelegator
{
public:
    static CSkeletonDataSerializer* shared();

    // Fills data from the file, filing image changes under szSetName. False when the parser
    // fails or a container ends out of turn; what was read before stays in the record.
    bool ReadSkeletonParts(CSkeletonKeyFrameData* data, const char* fullPath, const char* setName);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    CSkeletonDataSerializer();
    CSkeletonDataSerializer(const CSkeletonDataSerializer&) = delete;
    CSkeletonDataSerializer& operator=(const CSkeletonDataSerializer&) = delete;

    CSkeletonKeyFrameData* m_pSkeleton;  // not retained: the caller holds it during the read
    CSpriteKeyFrameData* m_pCurPart;
    std::string m_strSetName;
    std::vector<std::string> m_vecContainer;
    bool m_bAborted;
};

}  // namespace KelvoUI

#endif
