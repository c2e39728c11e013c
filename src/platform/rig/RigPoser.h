#pragma once
// RigPoser: poses an animal built of part objects from its Animator's current clip and the
// clip's normalised time, after the animators have run (lateUpdate). Each part object's origin is
// the part's joint; the poser turns and shifts it away from the placement it had when it woke,
// so the template's rest pose is the pose of no motion.
//
// Part objects are found below the poser's object by name: "Body", "Neck", "Head", "Tail",
// "LegFL", "LegFR", "LegBL", "LegBR" (ground animals) and "Body", "Head", "WingL", "WingR",
// "Tail", "Legs" (the eagle). A part that is missing is simply not posed. The root object itself
// is never moved: the navigation agent or the flight owns it.
//
// A change of clip blends from the pose of that moment over `blendTime`; how each species moves
// is in Gait.h.

#include "platform/core/Component.h"
#include "platform/rig/Gait.h"

#include <array>
#include <string>

namespace hunt {

class Animator;

class RigPoser : public Component {
public:
    /// "wolf", "boar", "fox", "stag", "rabbit" or "eagle": picks the gait.
    std::string species = "wolf";
    /// Seconds to blend into a new clip.
    float blendTime = 0.15f;
    /// Scales every turn and shift (0 freezes the rest pose).
    float strength = 1.0f;

    void awake() override;
    void lateUpdate() override;

    /// The part object posed as `part`, or null.
    SceneObject* partObject(rig::Part part) const;
    /// The motion being posed.
    rig::Motion motion() const { return m_motion; }
    /// The animator clip the pose follows.
    const std::string& posedClip() const { return m_clip; }

private:
    struct Joint {
        Ref<SceneObject> object;
        Vec3 restPosition{0.0f};
        Quat restRotation{1, 0, 0, 0};
    };
    void apply(const rig::Pose& pose);

    std::array<Joint, size_t(rig::Part::Count)> m_joints;
    Ref<Animator> m_animator;
    rig::Motion m_motion = rig::Motion::Rest;
    std::string m_clip;
    rig::Pose m_from;
    rig::Pose m_last;
    float m_blend = 1.0f;
};

}  // namespace hunt
