#pragma once
// PhysicsWorld: the Bullet world of one scene (a SceneSystem, made when the first collider of the
// scene is switched on). It holds every switched-on collider of a shown object, steps the dynamic
// bodies every 0.02 s of scaled time, sends onCollisionEnter when two colliders start touching,
// and answers the queries.
//
// Keeping Bullet in step with the scene: the colliders' transforms tell the world when they move,
// and before each query and each step it pushes those that moved (and only those) into Bullet. So a
// collider moved by game code (an animal walked by its agent, a kinematic body carried by a
// routine) is found at its new place by the very next query, in the same frame. Static colliders
// are out of Bullet's simulation: its step does not look at them.
//
// Query rules:
//   - Masks select layers of the colliders' objects; the default skips "Ignore Raycast".
//   - A ray that starts inside a box, sphere or capsule does not hit that collider (it sees only
//     surfaces it enters through). Terrain and mesh triangles are hit from either side.
//   - A sphere cast ignores every collider the sphere already touches where it starts, as a whole
//     (a head-high sweep along the ground does not stop at the ground it starts in).
//   - overlapSphere returns each touching collider once, in the order Bullet finds them.
//   - Capsule queries (the shape of a walking character) see static colliders and kinematic
//     bodies only: the loose bodies a character kicks about (cartridge cases) never stop it.
//   - A capsule cast passes through a surface it touches at its start as long as it moves away
//     from it or along it, and stops at once (distance 0) at one it pushes into.
//   - capsuleContacts returns each collider the capsule touches once, with its deepest contact.

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/RaycastHit.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace hunt {

class Collider;
class Rigidbody;
class Scene;

/// A capsule in world space: the segment from `a` to `b`, grown by `radius` (metres).
struct Capsule {
    Vec3 a{0.0f};
    Vec3 b{0.0f, 1.0f, 0.0f};
    float radius = 0.5f;
};

/// A collider a shape touches or reaches into, and the way out of it.
struct ShapeContact {
    Collider* collider = nullptr;
    /// Unit direction that takes the shape out of the collider.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// How far the shape reaches into the collider along `normal`, metres; 0 when it only touches.
    float depth = 0.0f;
    /// The contact on the collider's surface.
    Vec3 point{0.0f};
};

class PhysicsWorld : public SceneSystem {
public:
    /// Longest query accepted, metres; longer ones are cut to it.
    static constexpr float kMaxQueryDistance = 100000.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const { return m_scene; }
    /// Metres per second squared. Default (0, -9.81, 0).
    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);

    /// The nearest hit along the ray within `maxDistance`; false (hit untouched) when none.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 LayerMask mask = layers::kDefaultQueryMask);
    /// The nearest hit of a sphere of `radius` swept from `origin` along `direction`.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, LayerMask mask = layers::kDefaultQueryMask);
    /// Every collider that touches or lies inside the sphere.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                         LayerMask mask = layers::kDefaultQueryMask);
    /// The first surface the capsule meets when swept along `direction` for `maxDistance`; `hit`'s
    /// distance is how far the capsule can go, its normal faces the capsule.
    bool capsuleCast(const Capsule& capsule, const Vec3& direction, float maxDistance, RaycastHit& hit,
                     LayerMask mask = layers::kDefaultQueryMask);
    /// Every collider the capsule touches or reaches into, with the way out.
    std::vector<ShapeContact> capsuleContacts(const Capsule& capsule,
                                              LayerMask mask = layers::kDefaultQueryMask);

    /// Pushes the transforms of moved objects into Bullet. Queries and steps call it themselves.
    void syncTransforms();
    /// One simulation step of `seconds`, then the contact events.
    void step(float seconds);
    void onPhase(FramePhase phase, float deltaTime) override;

    /// Colliders in the world (switched on, on shown objects, with a usable shape or not).
    size_t colliderCount() const;

    // ---- Called by colliders and rigid bodies ----------------------------------------------------
    void add(Collider& collider);
    void remove(Collider& collider);
    void shapeChanged(Collider& collider);
    /// A rigid body was switched on or off, or changed between dynamic and kinematic.
    void bodyChanged(Rigidbody& body);
    /// Mass, damping or gravity of a simulated body changed.
    void bodySettingsChanged(Rigidbody& body);

private:
    struct Impl;
    Scene& m_scene;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace hunt
