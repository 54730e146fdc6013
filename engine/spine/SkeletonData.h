#ifndef __SPINE_SKELETON_DATA_H__
#define __SPINE_SKELETON_DATA_H__

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace spine {

// Rotations are kept in degrees, as the skeleton files give them.
const float kDegToRad = 3.14159265358979323846f / 180.0f;

class spAnimation;

struct spColor
{
    float r = 1, g = 1, b = 1, a = 1;
};

// Setup pose of one bone. Parents come before their children, so parent < own index.
struct spBoneData
{
    std::string name;
    int parent = -1;
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

enum spBlendMode
{
    SP_BLEND_MODE_NORMAL,
    SP_BLEND_MODE_ADDITIVE,
};

struct spSlotData
{
    std::string name;
    int bone = 0;
    spColor color;
    std::string attachmentName;  // empty: nothing shown in the setup pose
    spBlendMode blendMode = SP_BLEND_MODE_NORMAL;
};

// A textured rectangle fixed to a bone. Its corners (bottom-left, top-left, top-right,
// bottom-right) are resolved at load time into bone space, with their texture coordinates.
struct spRegionAttachment
{
    std::string name;
    std::string path;  // atlas region
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    spColor color;
    int page = 0;
    float offset[8] = {};
    float uvs[8] = {};
};

// Everything read from a skeleton file; shared, never changed, by every figure made from it.
class spSkeletonData
{
public:
    std::vector<spBoneData> bones;
    std::vector<spSlotData> slots;
    std::vector<spRegionAttachment> attachments;
    // The default skin: per slot, attachment name -> index into attachments.
    std::vector<std::unordered_map<std::string, int>> defaultSkin;
    std::vector<std::unique_ptr<spAnimation>> animations;

    spSkeletonData();
    ~spSkeletonData();

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const spAnimation* findAnimation(const std::string& name) const;
    // Index into attachments, or -1.
    int findAttachment(int slot, const std::string& name) const;
};

}  // namespace spine

#endif
