#ifndef __SPINE_ANIMATION_H__
#define __SPINE_ANIMATION_H__

#include <memory>
#include <string>
#include <vector>

namespace spine {

class spSkeleton;
struct spBone;

// How a value moves from one key to the next.
struct spCurve
{
    enum Type
    {
        LINEAR,
        STEPPED,
        BEZIER,
    };
    Type type = LINEAR;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    // Maps the time fraction between two keys to the value fraction.
    float apply(float percent) const;
};

// One animated property. Keys hold a time and `valueCount` values each, in ascending time.
class spTimeline
{
public:
    virtual ~spTimeline() {}
    // Poses the skeleton at `time`, mixing alpha (0..1) of it over what is there.
    virtual void apply(spSkeleton& skeleton, float time, float alpha) const = 0;
    float duration() const { return times.empty() ? 0 : times.back(); }

    std::vector<float> times;
    std::vector<spCurve> curves;  // one per key: from it to the next

protected:
    // Index of the last key at or before time, or -1 before the first key.
    int keyAt(float time) const;
    // The fraction of the way from key i to key i + 1 at `time`, through key i's curve.
    float fractionAfter(int key, float time) const;
};

class spRotateTimeline : public spTimeline
{
public:
    int bone = 0;
    std::vector<float> angles;
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
};

// Translate and scale share their shape: an (x, y) pair per key.
class spTranslateTimeline : public spTimeline
{
public:
    int bone = 0;
    std::vector<float> xy;
    void apply(spSkeleton& skeleton, float time, float alpha) const override;

protected:
    void valueAt(float time, int key, float& x, float& y) const;
    // Moves the bone alpha of the way to the keyed value.
    virtual void pose(spBone& bone, float x, float y, float alpha) const;
};

class spScaleTimeline : public spTranslateTimeline
{
protected:
    void pose(spBone& bone, float x, float y, float alpha) const override;
};

class spColorTimeline : public spTimeline
{
public:
    int slot = 0;
    std::vector<float> rgba;
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
};

class spAttachmentTimeline : public spTimeline
{
public:
    int slot = 0;
    std::vector<int> attachments;  // -1 hides
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
};

class spDrawOrderTimeline : public spTimeline
{
public:
    std::vector<std::vector<int>> orders;  // empty: the setup order
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
};

class spAnimation
{
public:
    std::string name;
    float duration = 0;
    std::vector<std::unique_ptr<spTimeline>> timelines;

    // Looping animations wrap time by their duration; others hold their last pose.
    void apply(spSkeleton& skeleton, double time, bool loop, float alpha) const;
};

}  // namespace spine

#endif
