/*
 * Defines plain value types for points, sizes and rectangles, with float members and no ownership.
 * The arithmetic operators return new values and leave their operands unchanged. Most of the
 * vector maths lives in the point's methods, and the free functions further down are thin wrappers
 * over them, so a change to a method also changes its wrapper. Angles are in radians, and a point
 * doubles as a vector from the origin.
 */
#ifndef __CC_GEOMETRY_H__
#define __CC_GEOMETRY_H__

#include <cmath>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSize;

class CCPoint
{
public:
    float x;
    float y;

    CCPoint() : x(0), y(0) {}
    CCPoint(float x_, float y_) : x(x_), y(y_) {}
    // Defined in the source file because CCSize is only forward-declared at this point. Being
    // explicit, it stops a size from silently passing as a point.
    explicit CCPoint(const CCSize& size);

    void setPoint(float x_, float y_) { x = x_; y = y_; }
    CCPoint operator+(const CCPoint& r) const { return CCPoint(x + r.x, y + r.y); }
    CCPoint operator-(const CCPoint& r) const { return CCPoint(x - r.x, y - r.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    // The divisor is not checked; normalize() tests for zero length before using this.
    CCPoint operator/(float a) const { return CCPoint(x / a, y / a); }
    bool equals(const CCPoint& target) const;
    bool fuzzyEquals(const CCPoint& target, float variance) const;

    float getLength() const { return sqrtf(x * x + y * y); }
    // Skips the square root, which is enough for comparing distances: (3, 4) gives 25, to be
    // compared with a squared radius.
    float getLengthSq() const { return x * x + y * y; }
    float getDistanceSq(const CCPoint& o) const { return (*this - o).getLengthSq(); }
    float getDistance(const CCPoint& o) const { return (*this - o).getLength(); }
    // Measured from the positive x axis, in the range -pi to pi.
    float getAngle() const { return atan2f(y, x); }
    float getAngle(const CCPoint& other) const;
    float dot(const CCPoint& o) const { return x * o.x + y * o.y; }
    // The sign tells on which side the other vector lies: (1, 0) with (0, 1) gives 1, the reverse
    // order gives -1, and parallel vectors give 0.
    float cross(const CCPoint& o) const { return x * o.y - y * o.x; }
    // A quarter turn from the x axis towards the y axis: (1, 0) becomes (0, 1). getRPerp turns the
    // other way, to (0, -1).
    CCPoint getPerp() const { return CCPoint(-y, x); }
    CCPoint getRPerp() const { return CCPoint(y, -x); }
    // The target need not have unit length but must not be zero, as its squared length is the
    // divisor. Projecting (3, 4) onto (2, 0) scales it by 6 / 4, giving (3, 0).
    CCPoint project(const CCPoint& o) const { return o * (dot(o) / o.dot(o)); }
    // Works as a complex multiplication, so the angles add and the lengths multiply. Pass a unit
    // vector, such as one from forAngle, to turn without scaling: (2, 0) rotated by (0, 1) is (0,
    // 2).
    CCPoint rotate(const CCPoint& o) const { return CCPoint(x * o.x - y * o.y, x * o.y + y * o.x); }
    // Multiplies by the conjugate, which undoes rotate for a unit vector: (0, 2) with (0, 1) gives
    // back (2, 0).
    CCPoint unrotate(const CCPoint& o) const { return CCPoint(x * o.x + y * o.y, y * o.x - x * o.y); }
    CCPoint normalize() const;
    // Alpha is not clamped. From (0, 0) to (10, 20), 0.25 gives (2.5, 5), while values outside 0
    // to 1 go beyond the end points.
    CCPoint lerp(const CCPoint& other, float alpha) const { return *this * (1.f - alpha) + other * alpha; }
    CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;
    static CCPoint forAngle(float a) { return CCPoint(cosf(a), sinf(a)); }
};

class CCSize
{
public:
    float width;
    float height;

    CCSize() : width(0), height(0) {}
    CCSize(float w, float h) : width(w), height(h) {}
    explicit CCSize(const CCPoint& point) : width(point.x), height(point.y) {}

    void setSize(float w, float h) { width = w; height = h; }
    CCSize operator+(const CCSize& r) const { return CCSize(width + r.width, height + r.height); }
    CCSize operator-(const CCSize& r) const { return CCSize(width - r.width, height - r.height); }
    CCSize operator*(float a) const { return CCSize(width * a, height * a); }
    CCSize operator/(float a) const { return CCSize(width / a, height / a); }
    bool equals(const CCSize& target) const;
};

// Rectangles include their edges: a point on the border is inside.
class CCRect
{
public:
    CCPoint origin;
    CCSize size;

    // Zero-filled through the default constructors of its two members.
    CCRect() {}
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    void setRect(float x, float y, float w, float h);
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    // The edges are derived on each call from origin and size. A negative width puts this below
    // getMinX(), and containsPoint then matches nothing.
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const CCRect& rect) const;
    bool containsPoint(const CCPoint& point) const;
    bool intersectsRect(const CCRect& rect) const;
};

// The casts let callers pass int or double expressions, and the full qualification lets the macros
// work outside the namespace.
#define CCPointMake(x, y) ::cocos2d::CCPoint((float)(x), (float)(y))
#define CCSizeMake(width, height) ::cocos2d::CCSize((float)(width), (float)(height))
#define CCRectMake(x, y, width, height) ::cocos2d::CCRect((float)(x), (float)(y), (float)(width), (float)(height))

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

inline bool CCPointEqualToPoint(const CCPoint& a, const CCPoint& b) { return a.equals(b); }
inline bool CCSizeEqualToSize(const CCSize& a, const CCSize& b) { return a.equals(b); }
inline bool CCRectEqualToRect(const CCRect& a, const CCRect& b) { return a.equals(b); }

// The engine's point helpers.
inline CCPoint ccp(float x, float y) { return CCPoint(x, y); }
inline CCPoint ccpNeg(const CCPoint& v) { return -v; }
inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpMult(const CCPoint& v, float s) { return v * s; }
inline CCPoint ccpMidpoint(const CCPoint& a, const CCPoint& b) { return (a + b) * 0.5f; }
inline float ccpDot(const CCPoint& a, const CCPoint& b) { return a.dot(b); }
inline float ccpCross(const CCPoint& a, const CCPoint& b) { return a.cross(b); }
inline CCPoint ccpPerp(const CCPoint& v) { return v.getPerp(); }
inline CCPoint ccpRPerp(const CCPoint& v) { return v.getRPerp(); }
inline CCPoint ccpProject(const CCPoint& a, const CCPoint& b) { return a.project(b); }
// The second argument is a vector, not an angle; ccpRotateByAngle takes radians and a pivot.
inline CCPoint ccpRotate(const CCPoint& a, const CCPoint& b) { return a.rotate(b); }
inline CCPoint ccpUnrotate(const CCPoint& a, const CCPoint& b) { return a.unrotate(b); }
inline float ccpLengthSQ(const CCPoint& v) { return v.getLengthSq(); }
inline float ccpDistanceSQ(const CCPoint& a, const CCPoint& b) { return a.getDistanceSq(b); }
inline float ccpLength(const CCPoint& v) { return v.getLength(); }
inline float ccpDistance(const CCPoint& a, const CCPoint& b) { return a.getDistance(b); }
inline CCPoint ccpNormalize(const CCPoint& v) { return v.normalize(); }
inline CCPoint ccpForAngle(float a) { return CCPoint::forAngle(a); }
inline float ccpToAngle(const CCPoint& v) { return v.getAngle(); }
inline CCPoint ccpFromSize(const CCSize& s) { return CCPoint(s.width, s.height); }
inline CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) { return a.lerp(b, alpha); }
inline bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float var) { return a.fuzzyEquals(b, var); }
// Multiplies component by component, unlike the dot product: (2, 3) and (4, 5) give (8, 15).
inline CCPoint ccpCompMult(const CCPoint& a, const CCPoint& b) { return CCPoint(a.x * b.x, a.y * b.y); }
inline float ccpAngleSigned(const CCPoint& a, const CCPoint& b) { return a.getAngle(b); }
inline CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) { return v.rotateByAngle(pivot, angle); }
// Unsigned, from 0 to pi, so it cannot tell the direction of the turn; ccpAngleSigned can.
float ccpAngle(const CCPoint& a, const CCPoint& b);
float clampf(float value, float min_inclusive, float max_inclusive);
// Clamps each axis separately, so the two corners may be given in either order.
CCPoint ccpClamp(const CCPoint& p, const CCPoint& from, const CCPoint& to);

NS_CC_END

#endif
