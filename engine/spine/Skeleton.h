#ifndef __SPINE_SKELETON_H__
#define __SPINE_SKELETON_H__

#include <memory>
#include <string>
#include <vector>
#include "spine/SkeletonData.h"

namespace spine {

// A bone's current local pose and, after updateWorldTransform, its world transform:
// world = (a b; c d) * local + (worldX, worldY), in skeleton space.
struct spBone
{
    const spBoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;
};

struct spSlot
{
    const spSlotData* data = nullptr;
    int bone = 0;
    spColor color;
    int attachment = -1;  // index into the data's attachments, -1 for none
};

// One posable instance of a skeleton's data.
class spSkeleton
{
public:
    explicit spSkeleton(std::shared_ptr<const spSkeletonData> data);

    const spSkeletonData& data() const { return *m_data; }

    std::vector<spBone> bones;
    std::vector<spSlot> slots;
    std::vector<int> drawOrder;  // slot indices, first drawn first
    spColor color;

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    spBone* findBone(const std::string& name);
    spSlot* findSlot(const std::string& name);
    // Shows the named attachment of the default skin in the slot; null or empty hides it.
    // False when the slot or the attachment is unknown.
    bool setAttachment(const std::string& slotName, const char* attachmentName);

    // The slot's attachment, or null when it shows nothing.
    const spRegionAttachment* attachmentOf(const spSlot& slot) const;
    // The attachment's four corners in skeleton space (bl, tl, tr, br as x, y pairs).
    void computeVertices(const spSlot& slot, const spRegionAttachment& attachment, float* out) const;

private:
    std::shared_ptr<const spSkeletonData> m_data;
};

}  // namespace spine

#endif
