/*
 * Holds the geometry functions that are not inline: tolerant comparison, angles between vectors,
 * rectangle tests and clamping. Angles are in radians.
 */
#include "base/CCGeometry.h"

#include <cfloat>
#include <algorithm>

NS_CC_BEGIN

const CCPoint CCPointZero = CCPoint(0, 0);
const CCSize CCSizeZero = CCSize(0, 0);
const CCRect CCRectZero = CCRect(0, 0, 0, 0);

CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

bool CCPoint::equals(const CCPoint& target) const
{
    // The tolerance is absolute and tiny. For coordinates of 1 and above, neighbouring floats are
    // already at least FLT_EPSILON apart, so this amounts to exact equality there.
    return fabsf(x - target.x) < FLT_EPSILON && fabsf(y - target.y) < FLT_EPSILON;
}

bool CCPoint::fuzzyEquals(const CCPoint& b, float var) const
{
    return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
}

float CCPoint::getAngle(const CCPoint& other) const
{
    CCPoint a2 = normalize();
    CCPoint b2 = other.normalize();
    // Gives a signed angle: from (1, 0) to (0, 1) cross is 1 and dot is 0, so about +1.57.
    // Swapping the vectors flips the sign.
    float angle = atan2f(a2.cross(b2), a2.dot(b2));
    if (fabsf(angle) < FLT_EPSILON) return 0.f;
    return angle;
}

CCPoint CCPoint::normalize() const
{
    float length = getLength();
    // A zero vector becomes (1, 0), which avoids dividing by zero.
    if (length == 0.f) return CCPoint(1.f, 0);
    return *this / length;
}

CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const
{
    // Point (2, 1) about pivot (1, 1) by a quarter turn: offset (1, 0) becomes (0, 1), giving (1,
    // 2).
    return pivot + (*this - pivot).rotate(CCPoint::forAngle(angle));
}

bool CCSize::equals(const CCSize& target) const
{
    return fabsf(width - target.width) < FLT_EPSILON && fabsf(height - target.height) < FLT_EPSILON;
}

void CCRect::setRect(float x, float y, float w, float h)
{
    origin.x = x;
    origin.y = y;
    size.width = w;
    size.height = h;
}

bool CCRect::equals(const CCRect& rect) const
{
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool CCRect::containsPoint(const CCPoint& point) const
{
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& rect) const
{
    // Touching edges count as an overlap.
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

float ccpAngle(const CCPoint& a, const CCPoint& b)
{
    // Rounding can push the dot product slightly past 1, where acosf would return NaN.
    float angle = acosf(clampf(ccpDot(ccpNormalize(a), ccpNormalize(b)), -1.f, 1.f));
    if (fabsf(angle) < FLT_EPSILON) return 0.f;
    return angle;
}

float clampf(float value, float min_inclusive, float max_inclusive)
{
    // Bounds given in the wrong order are swapped.
    if (min_inclusive > max_inclusive) std::swap(min_inclusive, max_inclusive);
    return value < min_inclusive ? min_inclusive : value < max_inclusive ? value : max_inclusive;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& from, const CCPoint& to)
{
    return CCPoint(clampf(p.x, from.x, to.x), clampf(p.y, from.y, to.y));
}

NS_CC_END
