#pragma once
// Math: the vector and rotation types of the world, and the conventions every module shares.
//
// +Y is up, +Z forward, +X right. A positive rotation about X pitches the view down, about Y turns it
// right. Euler angles are degrees, applied Z, then X, then Y, and read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace hunt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour, red, green, blue and alpha in [0, 1].
using Color = glm::vec4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
/// Positions closer than this are equal.
inline constexpr float kPositionEpsilon = 0.00001f;

inline float clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
/// a + (b - a) * t with t clamped to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline Color lerp(const Color& a, const Color& b, float t) { return a + (b - a) * clamp01(t); }
/// Every component is a finite number (no NaN, no infinity). Inline: every transform setter asks.
inline bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Moves `current` towards `target` by at most `maxDelta`, never past it.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
bool approximately(const Vec3& a, const Vec3& b);

/// The rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat quatFromEuler(const Vec3& degrees);
/// The Euler angles of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
/// A rotation of `degrees` about `axis`.
Quat angleAxis(float degrees, const Vec3& axis);
/// The rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Spherical interpolation with t clamped to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);
/// Normalised linear interpolation with t clamped to [0, 1].
Quat nlerp(const Quat& a, const Quat& b, float t);
/// Angle between two rotations, in degrees.
float angleBetween(const Quat& a, const Quat& b);
/// Rotates `current` towards `target` by at most `maxDegrees`.
Quat rotateTowards(const Quat& current, const Quat& target, float maxDegrees);
/// Angle between two vectors in degrees, in [0, 180].
float angleBetween(const Vec3& a, const Vec3& b);
/// Wraps an angle in degrees to (-180, 180].
float wrapAngle(float degrees);

}  // namespace hunt
