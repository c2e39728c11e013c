#pragma once
// RaycastHit: what a ray or sphere cast hit first.

#include "platform/core/Math.h"

namespace hunt {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
    /// The collider hit; valid for this frame (a removed object goes at the end of the frame).
    Collider* collider = nullptr;
    /// The collider's object.
    SceneObject* object = nullptr;
    /// The rigid body the collider moves with (on its object or an ancestor), or null.
    Rigidbody* rigidbody = nullptr;
    /// Where the ray met the surface; for a sphere cast, where the sphere first touched it.
    Vec3 point{0.0f};
    /// Unit surface normal at `point`, facing the way the query came from.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// How far the ray (or the sphere's centre) travelled to the hit, metres.
    float distance = 0.0f;

    /// The collider's transform, or the rigid body's when the collider belongs to one.
    Transform* transform() const;
};

}  // namespace hunt
