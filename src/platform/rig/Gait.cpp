/*
 * Turns an animal's clip name and species into a pose computed from formulas rather than stored
 * keyframes. motionFor reads the clip name, using the species' gait to tell birds from ground
 * animals, and poseAt then fills a zeroed Pose through groundPose or eaglePose. The gait passed to
 * poseAt should belong to the same species, since a bird motion with a ground gait, or the
 * reverse, gives the rest pose. Nothing is kept between calls except the constant gait table, so
 * the same inputs give the same pose.
 */
#include "platform/rig/Gait.h"

#include <cmath>
#include <vector>

namespace hunt::rig {

namespace {

// Built on first use and never changed, so references into it stay valid. The wolf must stay
// first: gaitFor falls back to the front row.
const std::vector<Gait>& gaits() {
    // clang-format off
    static const std::vector<Gait> kGaits = {
        // species  run style          swing: walk run  bob: walk run    dip  wag  lunge  lie height
        {"wolf",    RunStyle::Trot,    22, 40,          0.020f, 0.05f,   32,  18,  0.20f, 0.17f},
        {"boar",    RunStyle::Trot,    18, 32,          0.015f, 0.04f,   38,  25,  0.25f, 0.24f},
        {"fox",     RunStyle::Trot,    24, 42,          0.012f, 0.03f,   30,  14,  0.12f, 0.09f},
        {"stag",    RunStyle::Gallop,  20, 45,          0.025f, 0.08f,   45,   6,  0.20f, 0.23f},
        {"rabbit",  RunStyle::Hop,     15, 50,          0.006f, 0.08f,   12,   4,  0.03f, 0.08f},
        {"eagle",   RunStyle::Flight,   0,  0,          0.0f,   0.05f,   20,   8,  0.0f,  0.12f},
    };
    // clang-format on
    return kGaits;
}

// One full turn in radians. A sine of kTau * n * t with whole n ends the clip where it began, so
// cyclic motions loop without a jump.
constexpr float kTau = 2.0f * kPi;

// Smoothstep: 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp lets callers pass values outside
// 0 to 1, which then hold at the end value.
float ease(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

/// Where in the stride each leg is, as a fraction of the cycle.
struct LegPhases {
    float fl, fr, bl, br;
};

// A phase is added to t, so a larger one puts the leg further ahead. With the walk's phases the
// forward peaks of the sine come at t = 0 for BR, 0.25 for FL, 0.5 for BL and 0.75 for FR.
void swingLegs(Pose& pose, const LegPhases& ph, float swing, float t) {
    pose[Part::LegFL].euler.x = swing * std::sin(kTau * (t + ph.fl));
    pose[Part::LegFR].euler.x = swing * std::sin(kTau * (t + ph.fr));
    pose[Part::LegBL].euler.x = swing * std::sin(kTau * (t + ph.bl));
    pose[Part::LegBR].euler.x = swing * std::sin(kTau * (t + ph.br));
}

void groundPose(Pose& pose, const Gait& g, Motion motion, float t, float restBodyHeight) {
    float s = std::sin(kTau * t);
    switch (motion) {
        case Motion::Idle: {
            // Breathe, lower the head to graze in the middle of the clip, and wag.
            float graze = ease(std::sin(kPi * t) * 1.6f);
            pose[Part::Body].offset.y = 0.004f * std::sin(kTau * 2 * t);
            // The factor 1.6 saturates the ease, so the head stays fully down from about t = 0.21
            // to 0.79. Neck and head turns add up: for the wolf 32 + 12.8 degrees.
            pose[Part::Neck].euler.x = g.headDip * graze;
            pose[Part::Head].euler.x = g.headDip * 0.4f * graze;
            pose[Part::Tail].euler.y = g.tailWag * std::sin(kTau * 3 * t);
            break;
        }
        case Motion::Look:
            pose[Part::Neck].euler.y = 30.0f * s;
            pose[Part::Head].euler.y = 15.0f * s;
            pose[Part::Head].euler.x = -8.0f * std::fabs(s);
            pose[Part::Tail].euler.y = g.tailWag * 0.5f * std::sin(kTau * 2 * t);
            break;
        case Motion::Walk:
            // A four-beat walk: each leg a quarter of the cycle after the one before.
            swingLegs(pose, {0.0f, 0.5f, 0.75f, 0.25f}, g.walkSwing, t);
            // The body rises twice per stride, once for each half, while the roll below goes
            // through one cycle.
            pose[Part::Body].offset.y = g.walkBob * std::cos(kTau * 2 * t);
            pose[Part::Body].euler.z = 2.0f * s;
            pose[Part::Head].euler.x = 5.0f * std::sin(kTau * 2 * t);
            pose[Part::Tail].euler.y = g.tailWag * 0.4f * s;
            break;
        case Motion::Run:
            if (g.run == RunStyle::Hop) {
                // Hind feet push together, front feet land together; the body arcs through the air.
                float up = std::max(0.0f, s);
                // The two sines are half a cycle apart, so front and hind legs swing against each
                // other: the rabbit has front +30 and hind -50 at t = 0, and the reverse signs at
                // 0.5. The body is off its rest height only in the first half, where s is
                // positive.
                pose[Part::LegFL].euler.x = pose[Part::LegFR].euler.x =
                    g.runSwing * 0.6f * std::sin(kTau * t + kPi * 0.5f);
                pose[Part::LegBL].euler.x = pose[Part::LegBR].euler.x =
                    g.runSwing * std::sin(kTau * t - kPi * 0.5f);
                pose[Part::Body].offset.y = g.runBob * up;
                pose[Part::Body].euler.x = -12.0f * std::cos(kTau * t);
                pose[Part::Head].euler.x = 6.0f * std::cos(kTau * t);
            } else if (g.run == RunStyle::Gallop) {
                // Each pair is split by a tenth of a cycle, and the hind pair runs half a cycle
                // from the front. Body height has one rise per stride here, not the trot's two.
                swingLegs(pose, {0.0f, 0.1f, 0.5f, 0.6f}, g.runSwing, t);
                pose[Part::Body].offset.y = g.runBob * std::sin(kTau * t);
                pose[Part::Body].euler.x = 7.0f * std::sin(kTau * t + kPi * 0.5f);
                pose[Part::Neck].euler.x = -8.0f * std::sin(kTau * t);
            } else {
                // A trot: diagonal pairs together.
                swingLegs(pose, {0.0f, 0.5f, 0.5f, 0.0f}, g.runSwing, t);
                pose[Part::Body].offset.y = g.runBob * std::cos(kTau * 2 * t);
                pose[Part::Neck].euler.x = 10.0f + 4.0f * std::sin(kTau * 2 * t);
            }
            pose[Part::Tail].euler.x = -15.0f;
            pose[Part::Tail].euler.y = g.tailWag * 0.3f * s;
            break;
        case Motion::Attack: {
            // Rear back a little, then lunge and bite at the middle of the clip.
            float lunge = std::sin(kPi * t);
            // Goes 0, 0.5, 1 at t = 0, 0.25, 0.5 and back to 0, taking the neck from -15 to 20
            // degrees.
            float bite = std::sin(kTau * t - kPi * 0.5f) * 0.5f + 0.5f;
            // Subtracting 0.3 makes the rearing back: with the wolf's 0.20 the body is 0.06 behind
            // rest at both ends and 0.14 ahead in the middle.
            pose[Part::Body].offset.z = g.lunge * (lunge - 0.3f);
            pose[Part::Body].euler.x = 6.0f * lunge;
            pose[Part::Neck].euler.x = -15.0f + 35.0f * bite;
            pose[Part::Head].euler.x = 10.0f * bite;
            pose[Part::LegFL].euler.x = pose[Part::LegFR].euler.x = -18.0f * lunge;
            pose[Part::LegBL].euler.x = pose[Part::LegBR].euler.x = 14.0f * lunge;
            pose[Part::Tail].euler.x = -20.0f;
            break;
        }
        case Motion::Death: {
            // Fold the legs in the first half, roll onto the right side over the whole clip.
            float fall = ease(t * 1.15f);
            pose[Part::Body].euler.z = 90.0f * fall;
            // Brings the pivot to lieHeight whatever the rest height: 0.6 with the wolf's 0.17
            // gives -0.43. The drop finishes near t = 0.77, before the roll at about 0.87, and
            // both then hold.
            pose[Part::Body].offset.y = (g.lieHeight - restBodyHeight) * ease(t * 1.3f);
            for (Part leg : {Part::LegFL, Part::LegFR}) pose[leg].euler.x = -20.0f * fall;
            for (Part leg : {Part::LegBL, Part::LegBR}) pose[leg].euler.x = 20.0f * fall;
            pose[Part::Neck].euler.x = 25.0f * fall;
            pose[Part::Head].euler.x = 15.0f * fall;
            pose[Part::Tail].euler.x = 20.0f * fall;
            break;
        }
        default:
            break;
    }
}

void eaglePose(Pose& pose, Motion motion, float t) {
    // A wing turned by +a about Z on the left and -a on the right lowers both tips by a.
    auto wings = [&](float a, float sweep = 0.0f) {
        pose[Part::WingL].euler.z = a;
        pose[Part::WingR].euler.z = -a;
        pose[Part::WingL].euler.y = -sweep;
        pose[Part::WingR].euler.y = sweep;
    };
    float s = std::sin(kTau * t);
    switch (motion) {
        case Motion::Flap:
            // The angle runs from -33 (tips up) at t = 0.25 to 43 (tips down) at 0.75.
            wings(5.0f - 38.0f * s);
            pose[Part::Body].offset.y = 0.05f * s;
            pose[Part::Tail].euler.x = 4.0f * s;
            pose[Part::Legs].euler.x = 70.0f;
            break;
        case Motion::Glide:
            wings(-8.0f + 2.0f * s);
            pose[Part::Tail].euler.y = 5.0f * s;
            pose[Part::Legs].euler.x = 70.0f;
            break;
        case Motion::Fall:
            // Three flutters per clip, between -80 and -30 degrees, so the tips stay above level
            // throughout.
            wings(-55.0f + 25.0f * std::sin(kTau * 3 * t));
            pose[Part::Body].euler.x = 35.0f;
            pose[Part::Body].euler.z = 25.0f * s;
            pose[Part::Head].euler.x = 20.0f;
            break;
        case Motion::Land: {
            // Down on the ground, wings spread out limp, head on the side.
            float e = ease(t);
            wings(lerp(-40.0f, 12.0f, e));
            pose[Part::Body].euler.z = 15.0f * e;
            pose[Part::Head].euler.z = 60.0f * e;
            pose[Part::Tail].euler.x = -10.0f * e;
            break;
        }
        case Motion::Perch:
            wings(55.0f, 70.0f);
            pose[Part::Head].euler.y = 25.0f * std::sin(kTau * t);
            break;
        default:
            break;
    }
}

}  // namespace

const Gait& gaitFor(const std::string& species) {
    for (const Gait& g : gaits())
        if (g.species == species) return g;
    return gaits().front();
}

Motion motionFor(const std::string& clip, const std::string& species) {
    bool bird = gaitFor(species).run == RunStyle::Flight;
    // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
    // prefix test.
    auto starts = [&](const char* prefix) { return clip.rfind(prefix, 0) == 0; };
    if (bird) {
        if (starts("fly") || starts("flap")) return Motion::Flap;
        if (starts("glide")) return Motion::Glide;
        if (starts("fall") || starts("death")) return Motion::Fall;
        if (starts("land")) return Motion::Land;
        if (starts("idle")) return Motion::Perch;
        return Motion::Rest;
    }
    // Must come before the "idle" prefix test, which would also accept "idle2".
    if (clip == "idle2") return Motion::Look;
    if (starts("idle")) return Motion::Idle;
    if (starts("walk")) return Motion::Walk;
    if (starts("run")) return Motion::Run;
    if (starts("attack")) return Motion::Attack;
    if (starts("death") || starts("die")) return Motion::Death;
    return Motion::Rest;
}

// Parts the motion does not set keep a zero turn and shift, meaning rest. Only Death reads
// restBodyHeight, and t is passed on without clamping or wrapping.
Pose poseAt(const Gait& gait, Motion motion, float t, float restBodyHeight) {
    Pose pose;
    if (gait.run == RunStyle::Flight)
        eaglePose(pose, motion, t);
    else
        groundPose(pose, gait, motion, t, restBodyHeight);
    return pose;
}

}  // namespace hunt::rig
