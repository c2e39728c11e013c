/*
 * Removes the other party of a collision when it carries the bullet tag; its own object stays, and
 * a missing other object is ignored.
 */
#include "weapons/Bulletdestroy.h"

#include "platform/core/Collision.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

void Bulletdestroy::onCollisionEnter(const Collision& collision) {
    SceneObject* other = collision.other.get();
    if (other && other->compareTag("Bullet")) scene().remove(*other);
}

HUNT_REGISTER_COMPONENT(Bulletdestroy) {}

}  // namespace hunt
