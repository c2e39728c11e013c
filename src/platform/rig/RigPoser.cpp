/*
 * Turns the name and time of the current animation clip into local turns and shifts of part
 * objects. awake has to run first, since it finds the parts and stores their rest placement. Each
 * lateUpdate then picks a motion if the clip has changed, evaluates the gait, blends from the last
 * pose and writes the result relative to rest.
 */
#include "platform/rig/RigPoser.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(RigPoser) {
    t.field("species", &RigPoser::species);
    t.field("blendTime", &RigPoser::blendTime);
    t.field("strength", &RigPoser::strength);
    t.state("posedClip", &RigPoser::posedClip);
}

namespace {

// Indexed by the value of rig::Part, so the order must follow that enum; the assert below catches
// only a wrong count.
const char* const kPartNames[] = {"Body",  "Neck",  "Head",  "Tail",  "LegFL", "LegFR",
                                  "LegBL", "LegBR", "WingL", "WingR", "Legs"};
static_assert(std::size(kPartNames) == size_t(rig::Part::Count));

// Depth first: a child's whole subtree is searched before its next sibling, so among duplicate
// names the first in that order wins.
SceneObject* findByName(const SceneObject& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (SceneObject* found = findByName(*child, name)) return found;
    }
    return nullptr;
}

rig::PartPose mix(const rig::PartPose& a, const rig::PartPose& b, float t) {
    return {lerp(a.euler, b.euler, t), lerp(a.offset, b.offset, t)};
}

}  // namespace

void RigPoser::awake() {
    m_animator = getComponent<Animator>();
    for (size_t i = 0; i < m_joints.size(); ++i) {
        SceneObject* part = findByName(object(), kPartNames[i]);
        m_joints[i].object = part;
        if (!part) continue;
        m_joints[i].restPosition = part->transform().localPosition();
        m_joints[i].restRotation = part->transform().localRotation();
    }
}

SceneObject* RigPoser::partObject(rig::Part part) const { return m_joints[size_t(part)].object.get(); }

void RigPoser::lateUpdate() {
    Animator* animator = m_animator.get();
    std::string clip = animator ? animator->currentClip() : std::string();
    float t = animator ? animator->normalizedTimeInClip() : 0.0f;
    if (clip != m_clip) {
        m_clip = clip;
        m_motion = rig::motionFor(clip, species);
        // m_last may itself be a half-blended pose, so a second clip change during a blend starts
        // without a jump.
        m_from = m_last;
        m_blend = 0.0f;
    }
    const Joint& body = m_joints[size_t(rig::Part::Body)];
    rig::Pose target = rig::poseAt(rig::gaitFor(species), m_motion, t, body.restPosition.y);
    if (m_blend < 1.0f) {
        // With blendTime 0.15 and frames of 0.03 s the weight grows by 0.2 a frame. A blendTime of
        // zero or less takes the new pose at once.
        m_blend = blendTime > 0 ? std::min(1.0f, m_blend + time().deltaTime() / blendTime) : 1.0f;
        for (size_t i = 0; i < size_t(rig::Part::Count); ++i)
            target.parts[i] = mix(m_from.parts[i], target.parts[i], m_blend);
    }
    m_last = target;
    apply(target);
}

void RigPoser::apply(const rig::Pose& pose) {
    for (size_t i = 0; i < m_joints.size(); ++i) {
        SceneObject* part = m_joints[i].object.get();
        if (!part) continue;
        const rig::PartPose& p = pose.parts[i];
        // Starting from the stored rest each time, not from the current placement, keeps the turns
        // from adding up over frames.
        part->transform().setLocalRotation(m_joints[i].restRotation * quatFromEuler(p.euler * strength));
        part->transform().setLocalPosition(m_joints[i].restPosition + p.offset * strength);
    }
}

}  // namespace hunt
