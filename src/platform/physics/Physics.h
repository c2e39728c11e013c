#pragma once
// Physics: colliders, rigid bodies and the queries game code asks of a scene.
//
//   RaycastHit hit;
//   if (physics::raycast(scene(), shootpoint->position(), shootpoint->forward(), shootrange, hit,
//                        ~ignorelayers)) {
//       if (hit.object->compareTag("animal")) ...
//   }
//   for (Collider* c : physics::overlapSphere(scene(), mouth, 1.0f)) ...
//
// Colliders: BoxCollider, SphereCollider, CapsuleCollider, TerrainCollider, MeshCollider. A
// CharacterController walks a capsule through them without being a collider itself. A
// Rigidbody makes its object's collider a simulated body. Contacts call onCollisionEnter on every
// awake component of both objects once when two colliders start touching (at least one of them
// a dynamic body). Query rules and how moved objects are kept in step: PhysicsWorld.h.

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

#include <vector>

namespace hunt {
class Scene;
}

namespace hunt::physics {

/// The scene's physics world, or null when no collider of the scene was ever switched on.
PhysicsWorld* world(Scene& scene);

/// The nearest collider along the ray within `maxDistance` metres. See PhysicsWorld.h.
bool raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             LayerMask mask = layers::kDefaultQueryMask);
/// The nearest collider met by a sphere of `radius` swept along the ray.
bool sphereCast(Scene& scene, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                RaycastHit& hit, LayerMask mask = layers::kDefaultQueryMask);
/// Every collider touching or inside the sphere.
std::vector<Collider*> overlapSphere(Scene& scene, const Vec3& center, float radius,
                                     LayerMask mask = layers::kDefaultQueryMask);
/// The first surface a swept capsule moves into (a walking character's sweep).
bool capsuleCast(Scene& scene, const Capsule& capsule, const Vec3& direction, float maxDistance,
                 RaycastHit& hit, LayerMask mask = layers::kDefaultQueryMask);
/// Every collider the capsule touches or reaches into, with the way out of each.
std::vector<ShapeContact> capsuleContacts(Scene& scene, const Capsule& capsule,
                                          LayerMask mask = layers::kDefaultQueryMask);

}  // namespace hunt::physics
