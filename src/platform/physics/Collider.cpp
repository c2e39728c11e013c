/*
 * Ties a collision shape to its object: enabling adds it to the scene's PhysicsWorld, disabling or
 * destroying takes it out. World-space questions go through shapeFrame into the shape's own frame,
 * where the subclass answers, and the result is turned back.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cmath>

namespace hunt {

HUNT_REGISTER_ABSTRACT(Collider) {
    t.state("attachedRigidbody", [](const Collider& c) { return Ref<Rigidbody>(c.attachedRigidbody()); });
}

Collider::~Collider() {
    if (m_world) m_world->remove(*this);
}

void Collider::onEnable() { scene().system<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    if (m_world) m_world->remove(*this);
}

void Collider::shapeChanged() {
    if (m_world) m_world->shapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object; a disabled body is passed over, so an active
    // one higher up can still be found.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (Rigidbody* body = o->getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::shapeFrame(Vec3& position, Quat& rotation, Vec3& scale) const {
    const Transform& t = transform();
    rotation = t.rotation();
    scale = glm::abs(t.lossyScale());
    // The offset comes back already scaled, so only the rotation is left to apply.
    position = t.position() + rotation * shapeOffset(scale);
}

Vec3 Collider::closestPoint(const Vec3& point) const {
    Vec3 position, scale;
    Quat rotation;
    shapeFrame(position, rotation, scale);
    // Undoes position and rotation but not scale, which closestPointInShape applies itself.
    Vec3 local = glm::inverse(rotation) * (point - position);
    return position + rotation * closestPointInShape(local, scale);
}

bool Collider::containsPoint(const Vec3& point) const {
    if (!isConvex()) return false;
    return glm::length(closestPoint(point) - point) <= 1e-5f;
}

void Collider::appendTriangles(TriangleList& out) const {
    Vec3 position, scale;
    Quat rotation;
    shapeFrame(position, rotation, scale);
    // The list may already hold other colliders' world-space vertices; only those added from here
    // on are transformed.
    size_t first = out.vertices.size();
    appendShapeTriangles(out, scale);
    for (size_t i = first; i < out.vertices.size(); ++i)
        out.vertices[i] = position + rotation * out.vertices[i];
}

}  // namespace hunt
