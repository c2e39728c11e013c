#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to the physics module.

#include "platform/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <cstring>

namespace hunt::physics_detail {

/// btVector3(v.x, v.y, v.z), made in a register and stored at once: four separate stores read back
/// as one (copying the vector into a frame) would wait for each other.
inline btVector3 toBt(const Vec3& v) {
    using Lanes = float __attribute__((vector_size(16)));
    const Lanes lanes = {v.x, v.y, v.z, 0.0f};
    btVector3 r;
    std::memcpy(r.m_floats, &lanes, sizeof lanes);
    return r;
}
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

}  // namespace hunt::physics_detail
