#pragma once
// Collision: what a component learns when its object starts touching another.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hunt {

class Component;
class SceneObject;

struct Collision {
    /// The other object of the contact.
    Ref<SceneObject> other;
    /// The other object's collider.
    Ref<Component> otherCollider;
    /// A contact point and the normal there, pointing from the other object towards this one.
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Speed of approach along the normal, metres per second.
    float relativeSpeed = 0.0f;
};

}  // namespace hunt
