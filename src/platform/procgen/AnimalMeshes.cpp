// The animal generators. The four-legged species share one builder driven by a table of their
// proportions and colours; the eagle has its own.

#include "platform/procgen/AnimalMeshes.h"

#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/MeshGenerators.h"
#include "platform/procgen/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

namespace {

// Extra does more than add a shape. Tusks also gives a coat-coloured muzzle and a round disc for a
// nose, and Antlers also adds the pale rump patch, the dark throat mane and a tail in the tailTip
// colour.
enum class Extra { None, Tusks, Antlers };
enum class Ears { Pointed, Long, Small };

/// One ground species. Lengths in metres, angles in degrees.
struct Quadruped {
    // Serves both as the lookup key of findQuadruped and as the name the mesh generator is
    // registered under, so it must be unique in the table.
    const char* name;
    float shoulder;  ///< height of the back over the front legs
    float length;    ///< body, chest to rump
    float depth;     ///< body, back to belly
    float width;
    // Besides sizing the hindquarters this picks shapes: below 1 the rump sits slightly lower than
    // the chest, otherwise slightly higher, and above 1.1 the hind legs are built folded. It also
    // moves the tail's root.
    float rumpScale;  ///< hindquarters against the chest (a rabbit's are big, a boar's small)
    float legWidth;
    // The angle is measured up from straight ahead, while headTilt below is measured down from it.
    float neckLength, neckAngle, neckWidth;  ///< no neck part when neckLength is 0
    float headLength, headDepth, headWidth, headTilt;
    float snoutLength, snoutScale;  ///< snout against the skull's cross-section
    Ears ears;
    float earLength;
    // The droop is measured down from straight back, so 90 would hang vertically and a negative
    // value points up. A tail that is not bushy and shorter than 0.1 is drawn as a ball, which
    // uses neither the length nor the droop.
    float tailLength, tailWidth, tailDroop;
    bool bushyTail;
    // Every colour but nose is multiplied by the animal's random tint before use; nose is drawn as
    // given here.
    Color coat, back, belly, legs, tailTip, nose;
    Extra extra;
};

// clang-format off
const Quadruped kQuadrupeds[] = {
    // name     shoulder length depth  width  rump   leg     neck: length angle width  head: length depth width tilt
    {"wolf",    0.80f,   1.00f, 0.36f, 0.30f, 0.95f, 0.075f, 0.30f, 38, 0.17f,        0.22f, 0.16f, 0.15f,  12,
    //          snout: length scale  ears                  tail: length width  droop bushy
                0.15f, 0.55f, Ears::Pointed, 0.11f,  0.48f, 0.09f, 35, true,
    //          coat                        back                        belly
                {0.52f, 0.52f, 0.52f, 1}, {0.36f, 0.36f, 0.37f, 1}, {0.80f, 0.78f, 0.74f, 1},
    //          legs                        tail tip                    nose
                {0.45f, 0.44f, 0.43f, 1}, {0.20f, 0.20f, 0.21f, 1}, {0.06f, 0.06f, 0.06f, 1}, Extra::None},
    {"boar",    0.74f,   1.15f, 0.52f, 0.44f, 0.82f, 0.10f,  0.14f,  8, 0.34f,        0.36f, 0.30f, 0.26f,  22,
                0.13f, 0.55f, Ears::Small,   0.09f,  0.22f, 0.03f, 70, false,
                {0.25f, 0.19f, 0.14f, 1}, {0.15f, 0.12f, 0.09f, 1}, {0.30f, 0.24f, 0.18f, 1},
                {0.17f, 0.13f, 0.10f, 1}, {0.12f, 0.09f, 0.07f, 1}, {0.42f, 0.30f, 0.28f, 1}, Extra::Tusks},
    {"fox",     0.40f,   0.58f, 0.19f, 0.16f, 0.95f, 0.045f, 0.16f, 40, 0.10f,        0.15f, 0.10f, 0.11f,  10,
                0.10f, 0.50f, Ears::Pointed, 0.085f, 0.45f, 0.085f, 25, true,
                {0.84f, 0.43f, 0.14f, 1}, {0.72f, 0.34f, 0.10f, 1}, {0.95f, 0.93f, 0.88f, 1},
                {0.12f, 0.09f, 0.08f, 1}, {0.97f, 0.96f, 0.93f, 1}, {0.05f, 0.05f, 0.05f, 1}, Extra::None},
    {"stag",    1.30f,   1.45f, 0.56f, 0.42f, 0.95f, 0.075f, 0.62f, 58, 0.21f,        0.30f, 0.19f, 0.17f,  40,
                0.16f, 0.60f, Ears::Pointed, 0.17f,  0.14f, 0.07f, 60, false,
                {0.52f, 0.35f, 0.21f, 1}, {0.42f, 0.28f, 0.17f, 1}, {0.82f, 0.74f, 0.60f, 1},
                {0.40f, 0.28f, 0.18f, 1}, {0.88f, 0.82f, 0.72f, 1}, {0.10f, 0.08f, 0.07f, 1}, Extra::Antlers},
    {"rabbit",  0.24f,   0.34f, 0.17f, 0.15f, 1.30f, 0.035f, 0.0f,   0, 0.0f,         0.11f, 0.09f, 0.085f,  5,
                0.03f, 0.70f, Ears::Long,    0.13f,  0.05f, 0.05f, -30, false,
                {0.55f, 0.47f, 0.38f, 1}, {0.47f, 0.40f, 0.32f, 1}, {0.82f, 0.78f, 0.72f, 1},
                {0.50f, 0.43f, 0.35f, 1}, {0.97f, 0.96f, 0.94f, 1}, {0.30f, 0.22f, 0.22f, 1}, Extra::None},
};
// clang-format on

const Quadruped* findQuadruped(const std::string& name) {
    // The returned pointer refers to the static table, so it stays valid for the whole run.
    for (const Quadruped& q : kQuadrupeds)
        if (name == q.name) return &q;
    // The eagle has no row in the table and also ends up here, so callers must deal with it before
    // they look up a name.
    return nullptr;
}

// Scales the colour channels and leaves alpha alone. The clamp matters for pale colours: a fox's
// belly red of 0.95 tinted by 1.08 would be 1.026 and is held at 1.
Color tinted(const Color& c, float k) { return Color(glm::clamp(Vec3(c) * k, Vec3(0.0f), Vec3(1.0f)), c.a); }

/// A direction pitched `degrees` up from +Z (negative: down).
Vec3 pitched(float degrees) { return Vec3(0, std::sin(degrees * kDegToRad), std::cos(degrees * kDegToRad)); }

// Adds the skull, snout, eyes, ears and any tusks or antlers to the part the caller has already
// begun. Positions are measured from the joint along dir (towards the nose) and up, so changing
// headTilt carries them along; sideways offsets use plain X, with s mirroring left and right.
void buildHead(ShapeBuilder& b, const Quadruped& q, const Vec3& joint, float k) {
    Vec3 dir = pitched(-q.headTilt);
    // Since dir has no X component it can't be parallel to the X axis, so the cross product is
    // never zero. For a level head, +Z cross +X gives +Y.
    Vec3 up = glm::normalize(glm::cross(dir, Vec3(1, 0, 0)));
    // The skull starts a fifth of the head length behind the joint so that it overlaps the neck.
    // With the front at 0.6 it covers 0.8 of headLength, 0.176 m for the wolf's 0.22; the snout's
    // length comes on top.
    Vec3 back = joint - dir * q.headLength * 0.2f;
    Vec3 front = joint + dir * q.headLength * 0.6f;
    Color coat = tinted(q.coat, k);
    b.segment(back, front, Vec2(q.headWidth, q.headDepth), Vec2(q.headWidth * 0.85f, q.headDepth * 0.85f),
              coat, up);
    // The snout: narrower, pointing on, with a dark nose at its tip.
    Vec3 tip = front + dir * q.snoutLength - up * q.headDepth * 0.12f;
    // The snout keeps the skull's proportions: the wolf's is 0.15 * 0.55 = 0.0825 m wide and 0.16
    // * 0.55 = 0.088 m deep.
    Vec2 snout(q.headWidth * q.snoutScale, q.headDepth * q.snoutScale);
    Color muzzle = q.extra == Extra::Tusks ? tinted(q.coat, k) : lerp(coat, tinted(q.belly, k), 0.35f);
    b.segment(front - up * q.headDepth * 0.08f, tip, snout, snout * 0.75f, muzzle, up);
    if (q.extra == Extra::Tusks) {
        // A flat round snout disc and two upturned tusks.
        b.frustum(tip, tip + dir * 0.025f, snout.x * 0.5f, snout.x * 0.45f, 6, q.nose);
        for (float s : {-1.0f, 1.0f}) {
            Vec3 root = tip - dir * 0.05f + Vec3(s * snout.x * 0.45f, 0, 0) - up * snout.y * 0.25f;
            b.segment(root, root + up * 0.07f + dir * 0.02f + Vec3(s * 0.02f, 0, 0), Vec2(0.022f),
                      Vec2(0.008f), {0.93f, 0.90f, 0.80f, 1}, dir);
        }
    } else {
        b.box(tip + dir * 0.01f + up * snout.y * 0.2f, Vec3(snout.x * 0.55f, snout.y * 0.45f, 0.03f), q.nose);
    }
    // Eyes.
    for (float s : {-1.0f, 1.0f}) {
        // At 0.44 of the head width the eye's centre lies just inside the skull's widest
        // half-width of 0.5, so the box shows as a small bump on the side.
        Vec3 eye = joint + dir * q.headLength * 0.35f + up * q.headDepth * 0.18f +
                   Vec3(s * q.headWidth * 0.44f, 0, 0);
        // Eyes grow with the head but have a floor so they stay visible on small animals: the
        // boar's are 0.02 * 1.5 = 0.03 m, while the rabbit's factor of 0.45 is raised to 0.6 and
        // gives 0.012 m.
        b.box(eye, Vec3(0.02f, 0.02f, 0.02f) * std::max(q.headDepth * 5.0f, 0.6f), {0.04f, 0.03f, 0.03f, 1});
    }
    // Ears.
    for (float s : {-1.0f, 1.0f}) {
        // Stepping 0.2 of the head length forward from back returns to the joint, so the ears
        // stand right above the pivot. The 0.42 of the depth keeps their roots just under the
        // skull's top.
        Vec3 root =
            back + dir * q.headLength * 0.2f + up * q.headDepth * 0.42f + Vec3(s * q.headWidth * 0.3f, 0, 0);
        switch (q.ears) {
            case Ears::Pointed: {
                Vec3 tipEar =
                    root + up * q.earLength + Vec3(s * q.earLength * 0.25f, 0, 0) - dir * q.earLength * 0.15f;
                // An end radius of 0 closes the four-sided frustum to a point.
                b.frustum(root, tipEar, q.earLength * 0.32f, 0.0f, 4, tinted(q.back, k), true);
                break;
            }
            case Ears::Long: {
                Vec3 tipEar =
                    root + up * q.earLength + Vec3(s * q.earLength * 0.18f, 0, 0) - dir * q.earLength * 0.35f;
                // Long ears are flat blades rather than cones, 0.28 of their length wide and 0.12
                // thick at the root; passing dir as the up vector makes the thin side face
                // forward.
                b.segment(root, tipEar, Vec2(q.earLength * 0.28f, q.earLength * 0.12f),
                          Vec2(q.earLength * 0.2f, q.earLength * 0.08f), coat, dir);
                break;
            }
            case Ears::Small: {
                Vec3 tipEar = root + up * q.earLength * 0.7f + Vec3(s * q.earLength * 0.5f, 0, 0) -
                              dir * q.earLength * 0.2f;
                b.frustum(root, tipEar, q.earLength * 0.35f, 0.0f, 4, tinted(q.back, k), true);
                break;
            }
        }
    }
    if (q.extra == Extra::Antlers) {
        Color antler{0.80f, 0.72f, 0.58f, 1};
        Color tipColour{0.92f, 0.88f, 0.80f, 1};
        for (float s : {-1.0f, 1.0f}) {
            Vec3 p = back + dir * q.headLength * 0.3f + up * q.headDepth * 0.45f +
                     Vec3(s * q.headWidth * 0.2f, 0, 0);
            // The main beam sweeps up, out and back; a tine points forward from each bend.
            Vec3 steps[] = {{s * 0.12f, 0.22f, -0.10f},
                            {s * 0.14f, 0.24f, -0.05f},
                            {s * 0.07f, 0.24f, 0.0f},
                            {s * -0.03f, 0.18f, 0.05f}};
            float w = 0.055f;
            for (int i = 0; i < 4; ++i) {
                Vec3 next = p + steps[i];
                // The far end is 0.8 of the near one and w shrinks by the same factor below, so
                // each piece starts exactly as thick as the last one ended: 0.055, 0.044, 0.035,
                // 0.028. Change both factors together.
                b.segment(p, next, Vec2(w), Vec2(w * 0.8f), antler, dir);
                // The last piece ends the beam and carries no tine. The three before it reach
                // 0.22, 0.18 and 0.14 m forward and 0.06, 0.11 and 0.16 m up.
                if (i < 3) {
                    // The brow tine reaches far forward; the upper ones more upward.
                    Vec3 tine = next + Vec3(s * 0.03f, 0.06f + 0.05f * float(i), 0.22f - 0.04f * float(i));
                    b.frustum(next, tine, w * 0.5f, 0.0f, 4, tipColour, false);
                }
                p = next;
                w *= 0.8f;
            }
        }
    }
}

// Builds every part in the space of the whole standing animal, with y = 0 as the ground, and gives
// each part's joint as its pivot. The part names must match those animalJoints lists for the
// species.
void buildQuadruped(Mesh& mesh, const Quadruped& q, const Json& spec) {
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    float variation = number(spec, "variation", 0.08f);
    // One draw tints the whole animal, so its parts keep matching: at the default variation a draw
    // of 0 gives 0.92, 0.5 gives 1 and 1 gives 1.08. It is the first draw made here from the
    // builder's generator, so a draw put before it would change the tint of existing seeds.
    float k = 1.0f + variation * (2.0f * r.value() - 1.0f);
    b.setColorJitter(0.04f);
    Color coat = tinted(q.coat, k), back = tinted(q.back, k), belly = tinted(q.belly, k),
          legs = tinted(q.legs, k);

    // The shoulder height is that of the back, so half the depth is taken off to get the body's
    // axis: 0.80 - 0.18 = 0.62 m for the wolf.
    float yBody = q.shoulder - q.depth * 0.5f;
    float halfL = q.length * 0.5f;
    Vec3 bodyCentre(0, yBody, 0);

    b.beginPart("body", bodyCentre);
    // Chest and rump are two ellipsoids that must overlap to read as one body. On the wolf, with
    // halfL 0.5, the chest covers z from -0.15 to 0.53 and the rump from about -0.49 to 0.09.
    Vec3 chest(0, yBody, halfL * 0.38f);
    Vec3 rump(0, yBody - q.depth * 0.05f * (q.rumpScale < 1 ? 1.0f : -1.0f), -halfL * 0.40f);
    b.ellipsoid(chest, Vec3(q.width * 0.5f, q.depth * 0.5f, halfL * 0.68f), 1, coat, 0.04f, Quat(1, 0, 0, 0),
                &back, &belly);
    Vec3 rumpR = Vec3(q.width * 0.48f, q.depth * 0.48f, halfL * 0.62f) * q.rumpScale;
    b.ellipsoid(rump, rumpR, 1, coat, 0.04f, Quat(1, 0, 0, 0), &back, &belly);
    if (q.extra == Extra::Antlers) {
        // The pale rump patch of a red deer.
        b.ellipsoid(rump + Vec3(0, q.depth * 0.05f, -rumpR.z * 0.9f),
                    Vec3(q.width * 0.36f, q.depth * 0.33f, 0.05f), 0, tinted(q.tailTip, k));
    }
    b.endPart();

    // Legs: hip or shoulder joint at body height, a knee, a lower leg and a foot.
    struct LegDef {
        const char* part;
        float side, end;
    };
    // A side of -1 is towards -X, and an end of 1 is the front pair.
    const LegDef defs[] = {{"leg_fl", -1, 1}, {"leg_fr", 1, 1}, {"leg_bl", -1, -1}, {"leg_br", 1, -1}};
    for (const LegDef& d : defs) {
        bool hind = d.end < 0;
        float z = d.end * halfL * (hind ? 0.62f : 0.66f);
        Vec3 hip(d.side * q.width * 0.28f, yBody, z);
        b.beginPart(d.part, hip);
        float lw = q.legWidth * (hind ? 1.1f : 1.0f);
        // Only the rabbit, at 1.30, passes this test among the present rows; a new species with a
        // rump scale above 1.1 would get the folded leg too.
        float rabbitHaunch = q.rumpScale > 1.1f && hind ? 1.0f : 0.0f;
        if (rabbitHaunch > 0) {
            // A rabbit's folded hind leg: a big thigh and a long foot flat on the ground.
            Vec3 knee = hip + Vec3(d.side * 0.01f, -yBody * 0.55f, q.length * 0.12f);
            b.segment(hip + Vec3(0, q.depth * 0.1f, 0), knee, Vec2(lw * 2.8f, lw * 3.2f), Vec2(lw * 1.6f),
                      coat);
            Vec3 heel = Vec3(knee.x, 0.02f, z - q.length * 0.08f);
            b.segment(knee, heel, Vec2(lw * 1.2f), Vec2(lw * 1.0f), legs);
            b.segment(heel, heel + Vec3(0, 0, q.length * 0.3f), Vec2(lw * 1.1f, lw * 0.7f),
                      Vec2(lw * 0.9f, lw * 0.6f), legs);
        } else {
            float kneeY = yBody * (hind ? 0.42f : 0.40f);
            // The hind knee sits a tenth of the body length behind the hip and the ankle only half
            // as far, which gives the bent hind leg; the front leg is almost straight.
            Vec3 knee(hip.x, kneeY, z + (hind ? -0.10f : -0.02f) * q.length);
            Vec3 ankle(hip.x, yBody * 0.07f, z + (hind ? -0.05f : 0.0f) * q.length);
            Vec2 thigh = hind ? Vec2(lw * 1.8f, lw * 2.6f) : Vec2(lw * 1.5f, lw * 1.9f);
            // The thigh starts above the hip pivot, inside the body, so that its upper end stays
            // hidden.
            b.segment(hip + Vec3(0, q.depth * 0.15f, 0), knee, thigh, Vec2(lw * 1.05f), coat);
            b.segment(knee, ankle, Vec2(lw), Vec2(lw * 0.75f), legs);
            // The box's centre is at half its height, which puts the sole exactly on y = 0. Its
            // top ends 6 mm above the ankle, so foot and lower leg overlap.
            b.box(Vec3(ankle.x, yBody * 0.035f + 0.003f, ankle.z + lw * 0.3f),
                  Vec3(lw * 0.95f, yBody * 0.07f + 0.006f, lw * 1.6f), tinted(q.legs, k * 0.7f));
        }
        b.endPart();
    }

    // Neck and head.
    Vec3 headJoint;
    // animalJoints uses the same test to decide whether a neck exists and what the head hangs
    // from, so the two must agree.
    if (q.neckLength > 0) {
        Vec3 base(0, yBody + q.depth * 0.12f, halfL * 0.78f);
        // The head's pivot is the neck's far end. For the wolf the base at y 0.663, z 0.39 plus
        // 0.30 m at 38 degrees gives about y 0.85, z 0.63.
        headJoint = base + pitched(q.neckAngle) * q.neckLength;
        b.beginPart("neck", base);
        b.segment(base - pitched(q.neckAngle) * q.neckWidth * 0.5f, headJoint,
                  Vec2(q.neckWidth, q.neckWidth * 1.25f), Vec2(q.neckWidth * 0.8f, q.neckWidth), coat);
        if (q.extra == Extra::Antlers) {
            // A darker mane under the throat.
            b.segment(base, headJoint - pitched(q.neckAngle) * 0.1f - Vec3(0, 0.05f, 0),
                      Vec2(q.neckWidth * 0.8f, q.neckWidth * 0.7f), Vec2(q.neckWidth * 0.5f), back);
        }
        b.endPart();
    } else {
        headJoint = Vec3(0, yBody + q.depth * 0.45f, halfL * 0.95f);
    }
    b.beginPart("head", headJoint);
    buildHead(b, q, headJoint, k);
    b.endPart();

    // Tail.
    Vec3 tailBase(0, yBody + q.depth * 0.25f, -halfL * (0.4f + 0.62f * q.rumpScale) + 0.02f);
    b.beginPart("tail", tailBase);
    Vec3 tailDir =
        glm::normalize(Vec3(0, -std::sin(q.tailDroop * kDegToRad), -std::cos(q.tailDroop * kDegToRad)));
    if (q.bushyTail) {
        // The long axis is the ellipsoid's Z, which the rotation turns along the tail. It covers
        // -0.05 to 0.95 of the length, and the tip's ellipsoid 0.72 to 1.04, so the two overlap.
        Vec3 mid = tailBase + tailDir * q.tailLength * 0.45f;
        Quat along = lookRotation(tailDir, Vec3(0, 1, 0));
        b.ellipsoid(mid, Vec3(q.tailWidth, q.tailWidth, q.tailLength * 0.5f), 1, coat, 0.08f, along, &back);
        b.ellipsoid(tailBase + tailDir * q.tailLength * 0.88f,
                    Vec3(q.tailWidth * 0.7f, q.tailWidth * 0.7f, q.tailLength * 0.16f), 0,
                    tinted(q.tailTip, k), 0.0f, along);
    } else if (q.tailLength < 0.1f) {
        b.ellipsoid(tailBase, Vec3(q.tailWidth), 0, tinted(q.tailTip, k));
    } else {
        b.segment(tailBase, tailBase + tailDir * q.tailLength, Vec2(q.tailWidth * 1.5f),
                  Vec2(q.tailWidth * 0.6f), q.extra == Extra::Antlers ? tinted(q.tailTip, k) : back);
    }
    b.endPart();
}

// Uses fixed sizes and is centred on the body rather than standing on the ground. Only the brown
// and dark feathers take the random tint; the white and yellow stay the same for every seed.
void buildEagle(Mesh& mesh, const Json& spec) {
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    float k = 1.0f + number(spec, "variation", 0.06f) * (2.0f * r.value() - 1.0f);
    b.setColorJitter(0.04f);
    Color brown = tinted({0.27f, 0.17f, 0.10f, 1}, k), dark = tinted({0.18f, 0.11f, 0.07f, 1}, k);
    Color white{0.95f, 0.94f, 0.90f, 1}, yellow{0.95f, 0.72f, 0.12f, 1};

    b.beginPart("body", Vec3(0.0f));
    b.ellipsoid(Vec3(0, 0, 0), Vec3(0.15f, 0.14f, 0.36f), 1, brown, 0.05f, Quat(1, 0, 0, 0), nullptr, &dark);
    b.endPart();

    Vec3 neck(0, 0.05f, 0.3f);
    b.beginPart("head", neck);
    b.ellipsoid(neck + Vec3(0, 0.03f, 0.09f), Vec3(0.085f, 0.085f, 0.11f), 1, white, 0.03f);
    // A hooked yellow beak.
    Vec3 beakRoot = neck + Vec3(0, 0.02f, 0.18f);
    b.segment(beakRoot, beakRoot + Vec3(0, -0.01f, 0.07f), Vec2(0.045f, 0.05f), Vec2(0.02f, 0.03f), yellow);
    b.segment(beakRoot + Vec3(0, -0.01f, 0.07f), beakRoot + Vec3(0, -0.05f, 0.08f), Vec2(0.02f, 0.03f),
              Vec2(0.008f), yellow);
    for (float s : {-1.0f, 1.0f})
        b.box(neck + Vec3(s * 0.075f, 0.06f, 0.13f), Vec3(0.012f, 0.018f, 0.018f), {0.05f, 0.04f, 0.02f, 1});
    b.endPart();

    // Wings: a broad inner panel, a tapering outer panel and four spread primary feathers, 2 m tip
    // to tip.
    for (float s : {-1.0f, 1.0f}) {
        Vec3 shoulder(s * 0.1f, 0.06f, 0.1f);
        b.beginPart(s < 0 ? "wing_l" : "wing_r", shoulder);
        Vec3 elbow(s * 0.5f, 0.07f, 0.06f);
        Vec3 wrist(s * 0.82f, 0.06f, 0.02f);
        // With +Z as the up vector, the second size runs fore and aft: the panel is 0.04 m thick
        // and 0.42 m from front to back.
        b.segment(shoulder, elbow, Vec2(0.04f, 0.42f), Vec2(0.035f, 0.40f), brown, Vec3(0, 0, 1));
        b.segment(elbow, wrist, Vec2(0.035f, 0.40f), Vec2(0.03f, 0.30f), dark, Vec3(0, 0, 1));
        for (int f = 0; f < 4; ++f) {
            Vec3 root = wrist + Vec3(0, 0, 0.1f - 0.07f * float(f));
            // The feathers fan out from front to back and get shorter. The first ends at x = 0.82
            // + 0.18 = 1.00, which sets the 2 m span; the last ends at 0.94.
            Vec3 tip = root + Vec3(s * (0.18f - 0.02f * float(f)), 0.0f, 0.03f - 0.045f * float(f));
            b.segment(root, tip, Vec2(0.02f, 0.07f), Vec2(0.012f, 0.035f), dark, Vec3(0, 0, 1));
        }
        b.endPart();
    }

    Vec3 tailBase(0, 0.01f, -0.3f);
    b.beginPart("tail", tailBase);
    // Widens from 0.12 to 0.30 m while getting thinner, which makes the fan shape.
    b.segment(tailBase, tailBase + Vec3(0, -0.02f, -0.3f), Vec2(0.12f, 0.03f), Vec2(0.30f, 0.02f), white);
    b.endPart();

    Vec3 hip(0, -0.1f, -0.02f);
    // Both legs share a single part and pivot, so a rig can only swing them together.
    b.beginPart("legs", hip);
    for (float s : {-1.0f, 1.0f}) {
        Vec3 top = hip + Vec3(s * 0.06f, 0, 0);
        Vec3 foot = top + Vec3(0, -0.16f, 0.02f);
        b.segment(top, foot, Vec2(0.05f), Vec2(0.025f), yellow);
        for (float t : {-1.0f, 0.0f, 1.0f})
            b.segment(foot, foot + Vec3(t * 0.035f, -0.01f, 0.05f), Vec2(0.014f), Vec2(0.006f), dark);
    }
    b.endPart();
}

// The value is never needed; its initialiser registers the generators at program start. The table
// is defined earlier in this file and so is ready by then, and the lambdas may keep pointers to
// its rows because it lives as long as the program.
[[maybe_unused]] const bool kRegistered = [] {
    for (const Quadruped& q : kQuadrupeds) {
        const Quadruped* def = &q;
        registerMeshGenerator(q.name,
                              [def](Mesh& mesh, const Json& spec) { buildQuadruped(mesh, *def, spec); });
    }
    registerMeshGenerator("eagle", buildEagle);
    return true;
}();

}  // namespace

const std::vector<std::string>& animalSpecies() {
    // Kept by hand: a new row in kQuadrupeds gets a generator by itself but appears in this list
    // only when its name is added here too.
    static const std::vector<std::string> kSpecies = {"wolf", "boar", "fox", "stag", "rabbit", "eagle"};
    return kSpecies;
}

std::vector<AnimalJoint> animalJoints(const std::string& species) {
    if (species == "eagle")
        return {{"body", ""},       {"head", "body"}, {"wing_l", "body"},
                {"wing_r", "body"}, {"tail", "body"}, {"legs", "body"}};
    const Quadruped* q = findQuadruped(species);
    // An unknown species gives an empty list rather than an error, so callers have to check for
    // it.
    if (!q) return {};
    // Parents are pushed before the parts that hang from them, so a rig can create its objects in
    // one pass and find each parent already there.
    std::vector<AnimalJoint> joints = {{"body", ""}};
    if (q->neckLength > 0) {
        joints.push_back({"neck", "body"});
        joints.push_back({"head", "neck"});
    } else {
        joints.push_back({"head", "body"});
    }
    for (const char* leg : {"leg_fl", "leg_fr", "leg_bl", "leg_br"}) joints.push_back({leg, "body"});
    joints.push_back({"tail", "body"});
    return joints;
}

}  // namespace hunt::gen
