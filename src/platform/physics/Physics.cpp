/*
 * Forwards scene-level queries to the scene's PhysicsWorld, looked up afresh on each call. A scene
 * without one answers as if empty: casts return false and lists come back empty.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Scene.h"

namespace hunt::physics {

PhysicsWorld* world(Scene& scene) { return scene.findSystem<PhysicsWorld>(); }

bool raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             LayerMask mask) {
    PhysicsWorld* w = world(scene);
    // Without a world the call stops here and hit keeps its old contents, so callers should read
    // it only on true.
    return w && w->raycast(origin, direction, maxDistance, hit, mask);
}

bool sphereCast(Scene& scene, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                RaycastHit& hit, LayerMask mask) {
    PhysicsWorld* w = world(scene);
    return w && w->sphereCast(origin, radius, direction, maxDistance, hit, mask);
}

std::vector<Collider*> overlapSphere(Scene& scene, const Vec3& center, float radius, LayerMask mask) {
    PhysicsWorld* w = world(scene);
    // The list holds plain pointers, which do not keep the colliders alive.
    return w ? w->overlapSphere(center, radius, mask) : std::vector<Collider*>{};
}

bool capsuleCast(Scene& scene, const Capsule& capsule, const Vec3& direction, float maxDistance,
                 RaycastHit& hit, LayerMask mask) {
    PhysicsWorld* w = world(scene);
    return w && w->capsuleCast(capsule, direction, maxDistance, hit, mask);
}

std::vector<ShapeContact> capsuleContacts(Scene& scene, const Capsule& capsule, LayerMask mask) {
    PhysicsWorld* w = world(scene);
    return w ? w->capsuleContacts(capsule, mask) : std::vector<ShapeContact>{};
}

}  // namespace hunt::physics
