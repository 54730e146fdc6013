/*
 * Holds one changeable pose over shared skeleton data and turns it into corner positions. A frame
 * resets the pose, lets animations change the local values, calls updateWorldTransform, and only
 * then asks computeVertices for corners, which reads the world values left by that call.
 */
#include "spine/Skeleton.h"

#include <cmath>

namespace spine {

// The data must not be null. Bones and slots keep raw pointers into it, which stay valid because
// m_data shares its ownership.
spSkeleton::spSkeleton(std::shared_ptr<const spSkeletonData> data) : m_data(std::move(data))
{
    bones.resize(m_data->bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].data = &m_data->bones[i];
        bones[i].parent = m_data->bones[i].parent;
    }
    slots.resize(m_data->slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &m_data->slots[i];
        slots[i].bone = m_data->slots[i].bone;
    }
    setToSetupPose();
    updateWorldTransform();
}

// Resets local values only; world transforms stay stale until updateWorldTransform runs.
void spSkeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void spSkeleton::setBonesToSetupPose()
{
    for (spBone& b : bones) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void spSkeleton::setSlotsToSetupPose()
{
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        spSlot& s = slots[i];
        s.color = s.data->color;
        // An index of -1 leaves the slot showing nothing.
        s.attachment = s.data->attachmentName.empty() ? -1 : m_data->findAttachment((int)i, s.data->attachmentName);
        drawOrder[i] = (int)i;
    }
}

// Builds each local matrix from rotation and scale, then multiplies it by the parent's. With a
// parent at (5, 5) turned 90 degrees at scale 1, a child at local (10, 0) lands at (5, 15).
void spSkeleton::updateWorldTransform()
{
    for (spBone& bone : bones) {
        float r = bone.rotation * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
        float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        // Parents precede children, so the parent's world transform is already current.
        const spBone& p = bones[bone.parent];
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

// The pointer leads into the public bones vector, so resizing that vector invalidates it.
spBone* spSkeleton::findBone(const std::string& name)
{
    int i = m_data->findBone(name);
    return i < 0 ? nullptr : &bones[i];
}

spSlot* spSkeleton::findSlot(const std::string& name)
{
    int i = m_data->findSlot(name);
    return i < 0 ? nullptr : &slots[i];
}

bool spSkeleton::setAttachment(const std::string& slotName, const char* attachmentName)
{
    int slot = m_data->findSlot(slotName);
    if (slot < 0) return false;
    if (!attachmentName || !*attachmentName) {
        slots[slot].attachment = -1;
        return true;
    }
    int a = m_data->findAttachment(slot, attachmentName);
    // An unknown name leaves the slot's present attachment showing.
    if (a < 0) return false;
    slots[slot].attachment = a;
    return true;
}

const spRegionAttachment* spSkeleton::attachmentOf(const spSlot& slot) const
{
    // The index is a public field, so both ends are checked before it is used.
    if (slot.attachment < 0 || slot.attachment >= (int)m_data->attachments.size()) return nullptr;
    return &m_data->attachments[slot.attachment];
}

// The out array must have room for 8 floats. The offsets are corners in the bone's own space, so
// the bone's world matrix and position carry them into skeleton space.
void spSkeleton::computeVertices(const spSlot& slot, const spRegionAttachment& attachment, float* out) const
{
    const spBone& bone = bones[slot.bone];
    const float* o = attachment.offset;
    for (int i = 0; i < 8; i += 2) {
        out[i] = bone.a * o[i] + bone.b * o[i + 1] + bone.worldX;
        out[i + 1] = bone.c * o[i] + bone.d * o[i + 1] + bone.worldY;
    }
}

}  // namespace spine
