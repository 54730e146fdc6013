/*
 * Poses a skeleton from keyed timelines. spAnimation::apply settles the time and runs its
 * timelines in list order over one skeleton. Each finds its key with keyAt and leaves the skeleton
 * alone before its first key; those that interpolate then move towards the next key by
 * fractionAfter, which bends the time through the key's curve. Bone keys are relative to the setup
 * pose in the bone's data, while colours, attachments and draw orders replace what is there.
 */
#include "spine/Animation.h"

#include <algorithm>
#include <cmath>
#include "spine/Skeleton.h"

namespace spine {

namespace {

// Brings an angle into -180..180 so that a turn goes the shorter way: 350 becomes -10, and -270
// becomes 90.
float wrapDegrees(float angle)
{
    angle = std::fmod(angle, 360.0f);
    if (angle > 180) angle -= 360;
    else if (angle < -180) angle += 360;
    return angle;
}

// One coordinate of a cubic Bezier whose ends are fixed at 0 and 1, which is why the first end has
// no term and the last has no factor.
float bezierCoordinate(float s, float c1, float c2)
{
    float t = 1 - s;
    return 3 * t * t * s * c1 + 3 * t * s * s * c2 + s * s * s;
}

}  // namespace

float spCurve::apply(float percent) const
{
    switch (type) {
    case STEPPED:
        return 0;
    case BEZIER: {
        // x(s) rises monotonically because cx1 and cx2 lie in 0..1. Newton's steps from s = percent
        // find s in a few evaluations on every curve the tools write; a step that stalls or leaves
        // 0..1 falls back to bisection.
        float s = percent;
        for (int i = 0; i < 8; ++i) {
            float f = bezierCoordinate(s, cx1, cx2) - percent;
            if (std::fabs(f) < 1e-6f) return bezierCoordinate(s, cy1, cy2);
            float t = 1 - s;
            float slope = 3 * cx1 * t * (t - 2 * s) + 3 * cx2 * s * (2 * t - s) + 3 * s * s;
            if (slope < 1e-4f) break;
            s -= f / slope;
            if (s < 0 || s > 1) break;
        }
        // The root stays between lo and hi; 24 halvings narrow that to about 6e-8, whatever
        // stopped Newton's steps.
        float lo = 0, hi = 1;
        for (int i = 0; i < 24; ++i) {
            s = (lo + hi) * 0.5f;
            if (bezierCoordinate(s, cx1, cx2) < percent) lo = s;
            else hi = s;
        }
        return bezierCoordinate((lo + hi) * 0.5f, cy1, cy2);
    }
    case LINEAR:
    default:
        return percent;
    }
}

int spTimeline::keyAt(float time) const
{
    // upper_bound finds the first key later than time, so the one before it is wanted. With keys
    // at 0, 1 and 2, time 1 gives key 1; of keys sharing a time, the last wins.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return (int)(it - times.begin()) - 1;
}

float spTimeline::fractionAfter(int key, float time) const
{
    if (key + 1 >= (int)times.size()) return 1;
    float span = times[key + 1] - times[key];
    // Two keys at one time would divide by zero below.
    if (span <= 0) return 1;
    float p = (time - times[key]) / span;
    p = std::min(1.0f, std::max(0.0f, p));
    return curves[key].apply(p);
}

void spRotateTimeline::apply(spSkeleton& skeleton, float time, float alpha) const
{
    int k = keyAt(time);
    if (k < 0) return;
    float angle = angles[k];
    // The difference is wrapped, not the angles: from 170 to -170 it is -340, which becomes 20, so
    // half way is 180 and not 0.
    if (k + 1 < (int)angles.size()) angle += wrapDegrees(angles[k + 1] - angles[k]) * fractionAfter(k, time);
    spBone& b = skeleton.bones[bone];
    float target = b.data->rotation + angle;
    if (alpha >= 1) b.rotation = target;
    else b.rotation += wrapDegrees(target - b.rotation) * alpha;
}

void spTranslateTimeline::valueAt(float time, int k, float& x, float& y) const
{
    x = xy[k * 2];
    y = xy[k * 2 + 1];
    if (k + 1 < (int)times.size()) {
        float f = fractionAfter(k, time);
        x += (xy[k * 2 + 2] - x) * f;
        y += (xy[k * 2 + 3] - y) * f;
    }
}

void spTranslateTimeline::apply(spSkeleton& skeleton, float time, float alpha) const
{
    int k = keyAt(time);
    if (k < 0) return;
    float x, y;
    valueAt(time, k, x, y);
    pose(skeleton.bones[bone], x, y, alpha);
}

void spTranslateTimeline::pose(spBone& b, float x, float y, float alpha) const
{
    b.x += (b.data->x + x - b.x) * alpha;
    b.y += (b.data->y + y - b.y) * alpha;
}

// The key is a factor on the setup scale, not an offset: with setup 2 and key 1.5 the goal is 3,
// and alpha 0.5 takes a bone from 2 to 2.5.
void spScaleTimeline::pose(spBone& b, float x, float y, float alpha) const
{
    b.scaleX += (b.data->scaleX * x - b.scaleX) * alpha;
    b.scaleY += (b.data->scaleY * y - b.scaleY) * alpha;
}

void spColorTimeline::apply(spSkeleton& skeleton, float time, float alpha) const
{
    int k = keyAt(time);
    if (k < 0) return;
    float c[4];
    float f = k + 1 < (int)times.size() ? fractionAfter(k, time) : 0;
    for (int i = 0; i < 4; ++i) {
        float from = rgba[k * 4 + i];
        float to = k + 1 < (int)times.size() ? rgba[k * 4 + 4 + i] : from;
        c[i] = from + (to - from) * f;
    }
    spColor& s = skeleton.slots[slot].color;
    s.r += (c[0] - s.r) * alpha;
    s.g += (c[1] - s.g) * alpha;
    s.b += (c[2] - s.b) * alpha;
    s.a += (c[3] - s.a) * alpha;
}

// An attachment can't be blended, so alpha is ignored and the switch is complete even at the start
// of a mix.
void spAttachmentTimeline::apply(spSkeleton& skeleton, float time, float) const
{
    int k = keyAt(time);
    if (k < 0) return;
    skeleton.slots[slot].attachment = attachments[k];
}

void spDrawOrderTimeline::apply(spSkeleton& skeleton, float time, float) const
{
    int k = keyAt(time);
    if (k < 0) return;
    const std::vector<int>& order = orders[k];
    if (order.empty()) {
        for (size_t i = 0; i < skeleton.drawOrder.size(); ++i) skeleton.drawOrder[i] = (int)i;
    } else {
        skeleton.drawOrder = order;
    }
}

void spAnimation::apply(spSkeleton& skeleton, double time, bool loop, float alpha) const
{
    // Wrapped as a double before the narrowing to float below, so a loop that has run for long
    // keeps its precision.
    if (loop && duration > 0) time = std::fmod(time, (double)duration);
    for (const auto& t : timelines) t->apply(skeleton, (float)time, alpha);
}

}  // namespace spine
