/*
 * Name lookups over loaded skeleton data: linear scans for bones, slots and animations, a hash
 * lookup for attachments.
 */
#include "spine/SkeletonData.h"

#include "spine/Animation.h"

namespace spine {

// Defined here, where spAnimation is complete: the header only forward-declares it, and destroying
// the unique_ptr list needs the full type.
spSkeletonData::spSkeletonData() {}
spSkeletonData::~spSkeletonData() {}

int spSkeletonData::findBone(const std::string& name) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return (int)i;
    return -1;
}

int spSkeletonData::findSlot(const std::string& name) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return (int)i;
    return -1;
}

const spAnimation* spSkeletonData::findAnimation(const std::string& name) const
{
    for (const auto& a : animations)
        if (a->name == name) return a.get();
    return nullptr;
}

int spSkeletonData::findAttachment(int slot, const std::string& name) const
{
    // Also absorbs the -1 of a failed findSlot.
    if (slot < 0 || slot >= (int)defaultSkin.size()) return -1;
    auto it = defaultSkin[slot].find(name);
    return it == defaultSkin[slot].end() ? -1 : it->second;
}

}  // namespace spine
