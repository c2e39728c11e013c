#pragma once
// CharacterController: walks an upright capsule through the scene's colliders by queries alone, for
// a character that game code drives (the hunter). It is no collider itself: nothing bumps into it,
// and it never pushes bodies about. The object's position is the capsule's foot; the capsule stands
// `height` tall with rounded ends of `radius`.
//
// move(motion) takes one frame's displacement (metres, world space) and, in order:
//   1. lifts the capsule out of anything it reaches into (after game code placed it, or a
//      collider moved onto it); a capsule put inside the ground or a rock stands on top of it;
//   2. steps up by `stepOffset`, slides along what it meets sideways, and steps down again, so
//      it walks over small bumps and up slopes of up to `slopeLimit` degrees; a steeper face is a
//      wall, and a step that would land on one is taken back;
//   3. moves down by the motion's downward part and, when it stood on the ground before, by
//      `stepOffset` more as long as ground is within reach: it keeps to the ground down slopes
//      and over small drops instead of taking off.
// It keeps `skinWidth` between itself and every surface, so the next frame starts clear.
//
//   auto& body = object.addComponent<CharacterController>();
//   body.move(velocity * dt);
//   if (body.isGrounded()) ...

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace hunt {

struct Capsule;

/// What a move touched, by where on the capsule.
enum CollisionFlags : unsigned {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

class CharacterController : public Component {
public:
    /// Whole height of the capsule, metres. Default 1.8.
    float height = 1.8f;
    /// Radius of its rounded ends, metres. Default 0.35.
    float radius = 0.35f;
    /// Highest step it walks up without a jump, metres. Default 0.3.
    float stepOffset = 0.3f;
    /// Steepest ground it stands and walks on, degrees. Default 45.
    float slopeLimit = 45.0f;
    /// Gap kept between the capsule and every surface, metres. Default 0.02.
    float skinWidth = 0.02f;
    /// Layers it collides with; the default leaves out "Ignore Raycast" and "Water" (water is
    /// waded into, not stood on).
    LayerMask collisionMask = layers::kDefaultQueryMask & ~layers::mask(layers::kWater);

    /// Moves by `motion` (metres, world space) as far as the colliders let it; returns the
    /// CollisionFlags of what it touched. A motion that is not finite counts as none.
    unsigned move(const Vec3& motion);

    /// It stood on walkable ground at the end of its last move.
    bool isGrounded() const { return m_grounded; }
    /// The ground's normal under it after the last move (straight up while in the air).
    Vec3 groundNormal() const { return m_groundNormal; }
    /// Displacement of the last move divided by the frame time, metres per second.
    Vec3 velocity() const { return m_velocity; }
    unsigned collisionFlags() const { return m_flags; }

    /// The capsule with its foot at `foot`, world space.
    Capsule capsuleAt(const Vec3& foot) const;

private:
    Vec3 depenetrate(Vec3 foot) const;
    /// Lifts a foot that lies under the highest surface of its column onto that surface.
    Vec3 settle(Vec3 foot) const;
    /// Collide and slide: moves `foot` by `motion`, sliding along what it meets. `walls` turns
    /// faces steeper than the slope limit into upright walls, so the slide never climbs them.
    Vec3 slide(Vec3 foot, Vec3 motion, bool walls, unsigned& flags) const;
    struct Landing {
        Vec3 foot{0.0f};
        bool hit = false;
        bool walkable = false;
        Vec3 normal{0.0f, 1.0f, 0.0f};
    };
    /// Sweeps down by `distance`; stops at the first surface met.
    Landing stepDown(Vec3 foot, float distance) const;
    bool walkable(const Vec3& normal) const;

    bool m_grounded = false;
    Vec3 m_groundNormal{0.0f, 1.0f, 0.0f};
    Vec3 m_velocity{0.0f};
    unsigned m_flags = kCollidedNone;
    /// Where the last move left the object; a different position means game code placed it.
    Vec3 m_lastFoot{0.0f};
    bool m_moved = false;
};

}  // namespace hunt
