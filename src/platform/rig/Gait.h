#pragma once
// Gait: how each species moves, and the pose of an animal's parts at a moment of a motion. A pose
// is a turn (Euler degrees) and a shift (metres) per part, added to the part's rest placement;
// the motion comes from the animator's clip name and runs on the clip's normalised time.
//
// Motions by clip name: "idle", "idle1" (stand, breathe, graze, wag), "idle2" (look round),
// "walk", "run" (trot; a gallop for the stag, hops for the rabbit), "attack" (lunge and bite),
// "death" (fall onto the side and stay down); the eagle's "fly" (flap), "glide", "fall", "land"
// (lands spread out) and its "idle" (perched, wings folded).

#include "platform/core/Math.h"

#include <string>

namespace hunt::rig {

enum class Motion { Rest, Idle, Look, Walk, Run, Attack, Death, Flap, Glide, Fall, Land, Perch };
enum class RunStyle { Trot, Gallop, Hop, Flight };

struct Gait {
    std::string species;
    RunStyle run = RunStyle::Trot;
    /// Leg swing to either side, degrees.
    float walkSwing = 22.0f, runSwing = 38.0f;
    /// Body rise and fall, metres.
    float walkBob = 0.02f, runBob = 0.05f;
    /// How far the head goes down to graze while idle, degrees.
    float headDip = 30.0f;
    float tailWag = 15.0f;
    /// How far the body surges forward in an attack, metres.
    float lunge = 0.15f;
    /// Height of the body's pivot when the animal lies on its side, metres.
    float lieHeight = 0.15f;
};

/// The gait of a species; an unknown one gets the wolf's.
const Gait& gaitFor(const std::string& species);
/// The motion a clip name asks for; Rest for one the rig does not know.
Motion motionFor(const std::string& clip, const std::string& species);

struct PartPose {
    Vec3 euler{0.0f};
    Vec3 offset{0.0f};
};

/// Every part a rig may move; the ones a species lacks are left alone.
enum class Part { Body, Neck, Head, Tail, LegFL, LegFR, LegBL, LegBR, WingL, WingR, Legs, Count };

struct Pose {
    PartPose parts[int(Part::Count)];
    PartPose& operator[](Part p) { return parts[int(p)]; }
    const PartPose& operator[](Part p) const { return parts[int(p)]; }
};

/// The pose at normalised time `t` (0 to 1) of `motion`; `restBodyHeight` is the body pivot's rest
/// height over the feet, so a dead animal comes down onto the ground.
Pose poseAt(const Gait& gait, Motion motion, float t, float restBodyHeight);

}  // namespace hunt::rig
