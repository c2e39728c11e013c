#include "platform/physics/CharacterController.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {
const Vec3 kUp(0.0f, 1.0f, 0.0f);
/// Height above a placed foot from which its column is searched for the highest surface.
constexpr float kSettleHeight = 1000.0f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
}  // namespace

HUNT_REGISTER_COMPONENT(CharacterController) {
    t.field("height", &CharacterController::height);
    t.field("radius", &CharacterController::radius);
    t.field("stepOffset", &CharacterController::stepOffset);
    t.field("slopeLimit", &CharacterController::slopeLimit);
    t.field("skinWidth", &CharacterController::skinWidth);
    t.field("collisionMask", &CharacterController::collisionMask);
    t.state("isGrounded", &CharacterController::isGrounded);
    t.state("groundNormal", &CharacterController::groundNormal);
    t.state("velocity", &CharacterController::velocity);
    t.state("collisionFlags", &CharacterController::collisionFlags);
}

Capsule CharacterController::capsuleAt(const Vec3& foot) const {
    const float r = std::max(radius, 0.01f);
    const float top = std::max(height, 2.0f * r);
    return {foot + kUp * r, foot + kUp * (top - r), r};
}

bool CharacterController::walkable(const Vec3& normal) const {
    return normal.y >= std::cos(glm::radians(slopeLimit)) - 1e-4f;
}

unsigned CharacterController::move(const Vec3& wanted) {
    // A motion that is no finite number, or too long to measure, comes of a fault upstream (a NaN
    // speed); the character stands for it rather than carry the fault into its place and velocity.
    const Vec3 motion = std::isfinite(glm::length(wanted)) ? wanted : Vec3(0.0f);
    Scene& s = scene();
    const Vec3 placed = transform().position();
    Vec3 foot = placed;
    if (!m_moved || glm::length(placed - m_lastFoot) > 1e-5f) foot = settle(foot);
    foot = depenetrate(foot);
    const Vec3 start = foot;
    const bool wasGrounded = m_grounded;
    unsigned flags = kCollidedNone;

    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);
    const Vec3 sideways(motion.x, 0.0f, motion.z);
    // Only a character on the ground and not taking off steps up or keeps to the ground.
    const bool onFoot = wasGrounded && rise == 0.0f;
    const float snap = onFoot ? stepOffset : 0.0f;

    if (rise > 0.0f) foot = slide(foot, kUp * rise, false, flags);

    float lift = 0.0f;
    if (glm::length(sideways) > 1e-6f) {
        if (onFoot && stepOffset > 0.0f) {
            lift = stepOffset;
            RaycastHit above;
            if (physics::capsuleCast(s, capsuleAt(foot), kUp, stepOffset + skinWidth, above, collisionMask))
                lift = std::max(0.0f, above.distance - skinWidth);
        }
        unsigned stepFlags = kCollidedNone;
        Vec3 ahead = slide(foot + kUp * lift, sideways, true, stepFlags);
        const Landing landing = stepDown(ahead, lift + fall + snap);
        if (lift > 0.0f && landing.hit && !landing.walkable) {
            // The step would put it on a face too steep to stand on: walk without stepping.
            lift = 0.0f;
            stepFlags = kCollidedNone;
            ahead = slide(foot, sideways, true, stepFlags);
        }
        // Nothing at all below: the end of the world. It stays on this side.
        RaycastHit below;
        if (physics::raycast(s, ahead + kUp * height, -kUp, PhysicsWorld::kMaxQueryDistance, below,
                             collisionMask)) {
            foot = ahead;
            flags |= stepFlags;
        } else {
            foot.y += lift;
        }
    }

    const float drop = lift + fall;
    const Landing landing = stepDown(foot, drop + snap);
    const float dropped = foot.y - landing.foot.y;
    m_groundNormal = kUp;
    m_grounded = false;
    if (landing.hit && landing.walkable) {
        foot = landing.foot;
        m_grounded = true;
        m_groundNormal = landing.normal;
        flags |= kCollidedBelow;
    } else if (landing.hit && dropped <= drop + 1e-5f) {
        // A face too steep to stand on: the fall slides down along it.
        foot = slide(foot, -kUp * drop, false, flags);
    } else {
        foot -= kUp * drop;
    }

    if (!isFinite(foot)) foot = start;
    transform().setPosition(foot);
    m_lastFoot = foot;
    m_moved = true;
    m_flags = flags;
    const float dt = time().deltaTime();
    m_velocity = dt > 0.0f ? (foot - start) / dt : Vec3(0.0f);
    return flags;
}

Vec3 CharacterController::settle(Vec3 foot) const {
    RaycastHit top;
    if (physics::raycast(scene(), foot + kUp * kSettleHeight, -kUp, kSettleHeight, top, collisionMask))
        if (foot.y < top.point.y) foot.y = top.point.y + skinWidth;
    return foot;
}

Vec3 CharacterController::depenetrate(Vec3 foot) const {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        Vec3 push(0.0f);
        for (const ShapeContact& c : physics::capsuleContacts(scene(), capsuleAt(foot), collisionMask))
            if (c.depth > 1e-4f) push += c.normal * (c.depth + 1e-3f);
        if (glm::length(push) < 1e-6f) break;
        foot += push;
    }
    return foot;
}

Vec3 CharacterController::slide(Vec3 foot, Vec3 motion, bool walls, unsigned& flags) const {
    const float wall = std::cos(glm::radians(slopeLimit));
    const Vec3 wanted = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length < 1e-6f) break;
        const Vec3 dir = motion / length;
        RaycastHit hit;
        if (!physics::capsuleCast(scene(), capsuleAt(foot), dir, length + skinWidth, hit, collisionMask)) {
            foot += motion;
            break;
        }
        const float travel = std::clamp(hit.distance - skinWidth, 0.0f, length);
        foot += dir * travel;
        Vec3 n = hit.normal;
        flags |= n.y > 0.7f ? kCollidedBelow : n.y < -0.7f ? kCollidedAbove : kCollidedSides;
        if (walls && n.y < wall) {
            const Vec3 flat(n.x, 0.0f, n.z);
            if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
        }
        const Vec3 rest = dir * (length - travel);
        motion = rest - n * glm::dot(rest, n);
        // Into a corner: what is left would turn it back.
        if (glm::dot(motion, wanted) <= 0.0f) break;
    }
    return foot;
}

CharacterController::Landing CharacterController::stepDown(Vec3 foot, float distance) const {
    Landing landing;
    landing.foot = foot - kUp * distance;
    if (distance <= 0.0f) return landing;
    RaycastHit hit;
    if (!physics::capsuleCast(scene(), capsuleAt(foot), -kUp, distance + skinWidth, hit, collisionMask))
        return landing;
    landing.hit = true;
    landing.foot = foot - kUp * std::clamp(hit.distance - skinWidth, 0.0f, distance);
    landing.normal = hit.normal;
    landing.walkable = walkable(hit.normal);
    // The round bottom meets the edge of a step on a slant; the face under that edge tells.
    RaycastHit face;
    if (!landing.walkable &&
        physics::raycast(scene(), hit.point + kUp * 0.05f, -kUp, 0.1f, face, collisionMask) &&
        walkable(face.normal)) {
        landing.walkable = true;
        landing.normal = face.normal;
    }
    return landing;
}

}  // namespace hunt
