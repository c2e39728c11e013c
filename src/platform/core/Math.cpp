/*
 * Implements stepping, interpolation and angle helpers on top of glm. Angles cross this interface
 * in degrees and become radians only around the trigonometric calls. quatFromEuler and
 * eulerFromQuat are a pair: the matrix entries read by the second depend on the Y * X * Z product
 * built by the first, so change them together.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace hunt {

float moveTowards(float current, float target, float maxDelta) {
    // Returning the target itself makes the last step land exactly: from 9 to 10 with a step of 3
    // gives 10, while from 0 it gives 3.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when `maxDelta` is negative: the first test then fails, and the step
    // below would divide by zero.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}

bool approximately(const Vec3& a, const Vec3& b) { return glm::length(a - b) < kPositionEpsilon; }

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat quatFromEuler(const Vec3& degrees) {
    Quat x = angleAxis(degrees.x, Vec3(1, 0, 0));
    Quat y = angleAxis(degrees.y, Vec3(0, 1, 0));
    Quat z = angleAxis(degrees.z, Vec3(0, 0, 1));
    // Z first, then X, then Y, each about the fixed axes.
    return y * x * z;
}

namespace {
// Brings an angle into [0, 360): -30 becomes 330. A tiny negative angle can round to exactly 360
// when 360 is added, and the last test turns that into 0.
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can land a hair below 360 after the addition.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 eulerFromQuat(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; column-major: m[col][row].
    float sinX = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = sinX > 1.0f ? 1.0f : (sinX < -1.0f ? -1.0f : sinX);
    float x = std::asin(sinX);
    float y;
    float z;
    // Near a pitch of 90 degrees either way, both atan2 calls would get arguments close to zero.
    // The other branch folds the roll into Y: X 90, Y 50, Z 20 reads back as about X 90, Y 30, Z
    // 0, the same rotation.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: only Y + Z or Y - Z is defined; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    // Too short to give a direction, so the result is no rotation.
    if (glm::length(forwardIn) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 forward = glm::normalize(forwardIn);
    Vec3 right = glm::cross(upIn, forward);
    if (glm::length(right) < 1e-6f) {
        // Forward is parallel to up: any right will do; pick one that keeps the turn small.
        right = glm::cross(Vec3(0, 0, 1), forward);
        if (glm::length(right) < 1e-6f) right = Vec3(1, 0, 0);
    }
    right = glm::normalize(right);
    // Both inputs are unit length and perpendicular, so `up` is too, as quat_cast needs. It may
    // differ from `upIn`, which only steers the choice of `right`.
    Vec3 up = glm::cross(forward, right);
    glm::mat3 m(right, up, forward);
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat nlerp(const Quat& a, const Quat& bIn, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping one when the dot product is negative blends along
    // the shorter way.
    Quat b = glm::dot(a, bIn) < 0.0f ? -bIn : bIn;
    return glm::normalize(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

float angleBetween(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal, so the angle never exceeds 180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = d > 1.0f ? 1.0f : d;
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat rotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
    float angle = angleBetween(current, target);
    if (angle <= maxDegrees || angle == 0.0f) return target;
    // The fraction of the way that makes `maxDegrees`: 30 out of an angle of 90 gives t = 1/3.
    return glm::slerp(current, target, maxDegrees / angle);
}

float angleBetween(const Vec3& a, const Vec3& b) {
    float la = glm::length(a);
    float lb = glm::length(b);
    // A vector with no usable length has no direction; the angle counts as 0.
    if (la < 1e-12f || lb < 1e-12f) return 0.0f;
    float c = glm::dot(a, b) / (la * lb);
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c) * kRadToDeg;
}

float wrapAngle(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    // The test includes 0 so that -180 comes out as 180. An input of 190 gives 370, then 10, then
    // -170.
    if (d <= 0.0f) d += 360.0f;
    return d - 180.0f;
}

}  // namespace hunt
