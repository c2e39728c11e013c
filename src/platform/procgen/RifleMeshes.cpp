// The "rifle" generator and the catalogue of its eight models: stock shape and material, barrel
// length and muzzle, scope size and turrets, magazine. One table row per model; one builder.

#include "platform/core/Log.h"
#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/MeshGenerators.h"
#include "platform/procgen/Palette.h"
#include "platform/procgen/RifleModel.h"
#include "platform/procgen/ShapeBuilder.h"

#include <algorithm>
#include <cassert>

namespace hunt {

namespace {

using namespace gen::palette;

// Picks the butt's segments in buildStock; Tactical also changes the butt pad and the size of the
// bolt's knob.
enum class Stock { Classic, MonteCarlo, Straight, Tactical };
// Brake and Suppressor add length past the barrel. That length is written in both muzzleZ and
// buildBarrel, so the two must change together.
enum class Muzzle { Plain, Brake, Suppressor };

// One catalogue row. The table fills it by position, so adding or moving a field means changing
// the rows to match. Lengths are in metres, with +Z towards the muzzle and the bore along x = y =
// 0.
struct RifleDef {
    const char* name;
    Stock stock;
    Color wood;  ///< the stock's material: wood or synthetic
    Color metal;
    float barrelLength, barrelRadius, muzzleRadius;
    Muzzle muzzle;
    float scopeRadius, objectiveRadius, scopeLength;
    bool turrets;
    bool magazine;
    float buttLength;  ///< from the grip back to the butt plate
    bool nightScope;
};

// clang-format off
const RifleDef kRifles[kRifleModelCount] = {
    // name          stock               material     metal      barrel: length radius muzzle  muzzle
    {"Hunter",       Stock::Classic,     kWalnut,     kBlued,    0.56f, 0.0105f, 0.0080f, Muzzle::Plain,
    //               scope: radius objective length turrets magazine butt   night
                     0.0127f, 0.021f, 0.30f, false, false, 0.34f, false},
    {"Scout",        Stock::Classic,     kBeech,      kBlued,    0.46f, 0.0100f, 0.0085f, Muzzle::Plain,
                     0.0115f, 0.016f, 0.24f, false, false, 0.30f, false},
    {"Ranger",       Stock::Straight,    kSynthBlack, kGunMetal, 0.60f, 0.0110f, 0.0090f, Muzzle::Plain,
                     0.0150f, 0.024f, 0.32f, false, true,  0.35f, false},
    {"Tracker",      Stock::MonteCarlo,  kSynthOlive, kGunMetal, 0.56f, 0.0105f, 0.0085f, Muzzle::Brake,
                     0.0127f, 0.020f, 0.28f, false, false, 0.34f, false},
    {"Marksman",     Stock::MonteCarlo,  kWalnut,     kBlued,    0.66f, 0.0130f, 0.0120f, Muzzle::Plain,
                     0.0150f, 0.028f, 0.36f, true,  false, 0.36f, false},
    {"Tactical",     Stock::Tactical,    kSynthTan,   kGunMetal, 0.62f, 0.0120f, 0.0105f, Muzzle::Brake,
                     0.0170f, 0.028f, 0.36f, true,  true,  0.36f, false},
    {"Magnum",       Stock::Classic,     kDarkWalnut, kSteel,    0.70f, 0.0120f, 0.0090f, Muzzle::Brake,
                     0.0150f, 0.026f, 0.34f, true,  false, 0.37f, false},
    {"Night Stalker", Stock::Tactical,   kSynthBlack, kGunMetal, 0.60f, 0.0115f, 0.0100f, Muzzle::Suppressor,
                     0.0200f, 0.024f, 0.30f, true,  true,  0.35f, true},
};
// clang-format on

constexpr float kReceiverFront = 0.17f;
// Height of the scope's axis above the bore, shared by buildScope and rifleModel so that the
// reported eye point lines up with the drawn tube.
constexpr float kScopeHeight = 0.058f;
constexpr float kEyeRelief = 0.085f;

// Puts 22% of the scope's length behind z = -0.02: a 0.30 m scope starts at -0.086 and ends at
// 0.214.
float scopeRearZ(const RifleDef& d) { return -0.02f - d.scopeLength * 0.22f; }

// Front end of the barrel with its device: Hunter gives 0.17 + 0.56 = 0.73, Night Stalker 0.17 +
// 0.60 + 0.16 = 0.93.
float muzzleZ(const RifleDef& d) {
    float z = kReceiverFront + d.barrelLength;
    if (d.muzzle == Muzzle::Brake) z += 0.05f;
    if (d.muzzle == Muzzle::Suppressor) z += 0.16f;
    return z;
}

// The assert stops a bad index in debug builds; with NDEBUG it vanishes and the clamp still keeps
// the table access in range, so 8 becomes 7.
int clampModel(int model) {
    assert(model >= 0 && model < kRifleModelCount && "rifleModel: the model must be 0 to 7");
    return std::clamp(model, 0, kRifleModelCount - 1);
}

void buildStock(gen::ShapeBuilder& b, const RifleDef& d) {
    Color wood = d.wood, dark = d.wood * Color(0.6f, 0.6f, 0.6f, 1.0f);
    Color pad{0.08f, 0.08f, 0.08f, 1};
    // Where the stock ends and the pad begins: -0.46 for Hunter.
    float buttEnd = -0.12f - d.buttLength;
    b.beginPart("stock", Vec3(0.0f));
    // Receiver and trigger.
    b.segment(Vec3(0, 0.004f, -0.07f), Vec3(0, 0.004f, kReceiverFront), Vec2(0.032f, 0.036f),
              Vec2(0.030f, 0.034f), d.metal);
    b.segment(Vec3(0, -0.02f, 0.0f), Vec3(0, -0.045f, -0.008f), Vec2(0.006f, 0.01f), Vec2(0.004f, 0.006f),
              kSteel);
    b.segment(Vec3(0, -0.05f, 0.03f), Vec3(0, -0.05f, -0.04f), Vec2(0.008f, 0.006f), Vec2(0.008f, 0.006f),
              d.metal);
    // Fore-end under the barrel.
    float foreEnd = kReceiverFront + std::min(0.22f, d.barrelLength * 0.4f);
    // The fore-end covers 40% of the barrel but at most 0.22 past the receiver: a 0.46 barrel
    // gives 0.184, and one of 0.55 or more hits the cap.
    b.segment(Vec3(0, -0.022f, -0.02f), Vec3(0, -0.016f, foreEnd), Vec2(0.044f, 0.046f), Vec2(0.036f, 0.032f),
              wood);
    switch (d.stock) {
        case Stock::Classic:
        case Stock::MonteCarlo:
            // Wrist and butt in one sweep down and back.
            b.segment(Vec3(0, -0.006f, -0.06f), Vec3(0, -0.04f, -0.16f), Vec2(0.034f, 0.046f),
                      Vec2(0.036f, 0.07f), wood);
            // Starts 1 cm inside the wrist, which ends at -0.16, so no gap shows at the joint.
            b.segment(Vec3(0, -0.036f, -0.15f), Vec3(0, -0.06f, buttEnd), Vec2(0.038f, 0.075f),
                      Vec2(0.042f, 0.13f), wood);
            if (d.stock == Stock::MonteCarlo)
                b.segment(Vec3(0, 0.0f, -0.16f), Vec3(0, 0.0f, buttEnd + 0.05f), Vec2(0.03f, 0.03f),
                          Vec2(0.036f, 0.035f), dark);
            break;
        case Stock::Straight:
            b.segment(Vec3(0, -0.01f, -0.06f), Vec3(0, -0.05f, -0.15f), Vec2(0.036f, 0.05f),
                      Vec2(0.036f, 0.06f), wood);
            b.segment(Vec3(0, -0.03f, -0.14f), Vec3(0, -0.035f, buttEnd), Vec2(0.04f, 0.08f),
                      Vec2(0.044f, 0.12f), wood);
            break;
        case Stock::Tactical:
            // An upright pistol grip and a skeleton butt with a raised cheek rest.
            b.segment(Vec3(0, -0.02f, -0.06f), Vec3(0, -0.12f, -0.1f), Vec2(0.03f, 0.045f),
                      Vec2(0.03f, 0.04f), wood);
            b.segment(Vec3(0, -0.005f, -0.07f), Vec3(0, -0.01f, buttEnd), Vec2(0.036f, 0.03f),
                      Vec2(0.036f, 0.03f), wood);
            b.segment(Vec3(0, -0.09f, -0.16f), Vec3(0, -0.07f, buttEnd), Vec2(0.03f, 0.02f),
                      Vec2(0.034f, 0.03f), wood);
            // buttLength has to stay above 0.10, or the rear end of this rest would pass in front
            // of its start at -0.18.
            b.segment(Vec3(0, 0.02f, -0.18f), Vec3(0, 0.02f, buttEnd + 0.04f), Vec2(0.03f, 0.025f),
                      Vec2(0.03f, 0.025f), dark);
            break;
    }
    // Centred 0.008 behind buttEnd and 0.016 thick, so its front face meets the end of the stock.
    b.box(Vec3(0, d.stock == Stock::Tactical ? -0.04f : -0.06f, buttEnd - 0.008f),
          Vec3(0.044f, d.stock == Stock::Tactical ? 0.11f : 0.13f, 0.016f), pad);
    if (d.magazine) b.box(Vec3(0, -0.065f, 0.07f), Vec3(0.026f, 0.06f, 0.075f), d.metal);
    b.endPart();
}

void buildBarrel(gen::ShapeBuilder& b, const RifleDef& d) {
    float end = kReceiverFront + d.barrelLength;
    b.beginPart("barrel", Vec3(0, 0, kReceiverFront));
    // Starts 1 cm inside the receiver so that no gap opens between them.
    b.frustum(Vec3(0, 0, kReceiverFront - 0.01f), Vec3(0, 0, end), d.barrelRadius, d.muzzleRadius, 8,
              d.metal);
    if (d.muzzle == Muzzle::Brake)
        b.frustum(Vec3(0, 0, end), Vec3(0, 0, end + 0.05f), d.muzzleRadius * 1.5f, d.muzzleRadius * 1.5f, 6,
                  kGunMetal);
    // The suppressor overlaps the barrel by 1 cm, yet its front still lands at end + 0.16, as
    // muzzleZ expects.
    if (d.muzzle == Muzzle::Suppressor)
        b.frustum(Vec3(0, 0, end - 0.01f), Vec3(0, 0, end + 0.16f), 0.02f, 0.02f, 10, kSynthBlack);
    b.endPart();
}

void buildScope(gen::ShapeBuilder& b, const RifleDef& d) {
    float rear = scopeRearZ(d), front = rear + d.scopeLength;
    float y = kScopeHeight;
    float r = d.scopeRadius;
    Color tube = kSynthBlack;
    b.beginPart("scope", Vec3(0, y, (rear + front) * 0.5f));
    // The eyepiece takes 0.055 and the front bell 0.07, so scopeLength must stay above 0.125 to
    // leave a straight tube, and above 0.175 to keep the two rings in order. Scout's 0.24 leaves a
    // tube of 0.115.
    float eyepiece = rear + 0.055f, tubeEnd = front - 0.07f;
    b.frustum(Vec3(0, y, rear), Vec3(0, y, eyepiece), r * 1.5f, r * 1.2f, 10, tube, true, &kLens);
    b.frustum(Vec3(0, y, eyepiece), Vec3(0, y, tubeEnd), r, r, 10, tube, false);
    b.frustum(Vec3(0, y, tubeEnd), Vec3(0, y, front), r, d.objectiveRadius, 10, tube, true, &kLens);
    // Two rings down to the receiver.
    for (float z : {eyepiece + 0.02f, tubeEnd - 0.03f})
        b.box(Vec3(0, (y + 0.02f) * 0.5f, z), Vec3(0.02f, y - 0.02f, 0.016f), kGunMetal);
    float mid = (eyepiece + tubeEnd) * 0.5f;
    // How far the knobs stand out beyond the tube's surface; they start at its axis, so their
    // inner part is hidden.
    float turret = d.turrets ? 0.022f : 0.012f;
    b.frustum(Vec3(0, y, mid), Vec3(0, y + r + turret, mid), r * 0.7f, r * 0.7f, 8, kGunMetal);
    b.frustum(Vec3(0, y, mid), Vec3(r + turret, y, mid), r * 0.7f, r * 0.7f, 8, kGunMetal);
    // The lamp sits at -X, clear of the side turret and the bolt handle at +X.
    if (d.nightScope) {
        // The infrared lamp on the tube's left.
        b.frustum(Vec3(-r - 0.018f, y, mid - 0.02f), Vec3(-r - 0.018f, y, front - 0.01f), 0.012f, 0.014f, 8,
                  tube, true, &kLens);
    }
    b.endPart();
}

void buildBolt(gen::ShapeBuilder& b, const RifleDef& d) {
    // The pivot lies on the bolt's own centre line, so turning the part about Z swings the handle
    // round while the cylinder stays in place.
    Vec3 axis(0, 0.012f, -0.02f);
    b.beginPart("bolt", axis);
    b.frustum(Vec3(0, axis.y, -0.085f), Vec3(0, axis.y, 0.02f), 0.009f, 0.009f, 8, kSteel);
    Vec3 root(0.012f, axis.y, -0.045f), knob(0.058f, axis.y - 0.03f, -0.06f);
    b.segment(root, knob, Vec2(0.008f), Vec2(0.006f), kSteel, Vec3(0, 0, 1));
    b.ellipsoid(knob, Vec3(d.stock == Stock::Tactical ? 0.011f : 0.009f), 0, d.metal);
    b.endPart();
}

void makeRifle(Mesh& mesh, const gen::Json& spec) {
    int model = gen::integer(spec, "model", 0);
    // A bad number in a spec is logged and clamped (9 becomes 7), whereas rifleModel asserts on
    // one passed by code.
    if (model < 0 || model >= kRifleModelCount) {
        log::warn("ASSETS", spec.dump() + ": 'model' must be 0 to 7");
        model = std::clamp(model, 0, kRifleModelCount - 1);
    }
    const RifleDef& d = kRifles[model];
    // Seeded by the model alone, so a "seed" in the spec has no effect here.
    gen::ShapeBuilder b(mesh, uint32_t(model + 1));
    b.setColorJitter(0.03f);
    buildStock(b, d);
    buildBarrel(b, d);
    buildScope(b, d);
    buildBolt(b, d);
}

// Runs during static initialisation and after kRifles, since such objects in one source file are
// initialised in order of definition.
[[maybe_unused]] const bool kRegistered = gen::registerMeshGenerator("rifle", makeRifle);

}  // namespace

// Derives the points from the same constants and helpers as the mesh, without building it, so a
// change to a table row moves both.
RifleModelInfo rifleModel(int model) {
    const RifleDef& d = kRifles[clampModel(model)];
    RifleModelInfo info;
    info.name = d.name;
    info.scopeRear = Vec3(0, kScopeHeight, scopeRearZ(d));
    // For Hunter the scope's rear is at -0.086, which puts the eye at -0.171.
    info.eye = info.scopeRear - Vec3(0, 0, kEyeRelief);
    info.muzzle = Vec3(0, 0, muzzleZ(d));
    info.ejectionPort = Vec3(0.018f, 0.012f, 0.06f);
    // From the muzzle to the back of the pad: 0.12 plus buttLength reaches buttEnd, and 0.016 is
    // the pad. Hunter gives 0.73 + 0.12 + 0.34 + 0.016 = 1.206.
    info.length = muzzleZ(d) + 0.12f + d.buttLength + 0.016f;
    return info;
}

}  // namespace hunt
