// Props: "rock", an old steel "drum", the rifle's "cartridge" case and its flying "bullet", the
// "impact_mark" decal and the "blob_shadow" under an animal.

#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/MeshGenerators.h"
#include "platform/procgen/Palette.h"
#include "platform/procgen/ShapeBuilder.h"

#include <algorithm>

namespace hunt::gen {

namespace {

using namespace palette;

/// {"mesh": "rock", "size": 1.5, "seed": 3, "top": [r, g, b]}: a weathered boulder, partly sunk,
/// moss on top (or the colour "top" gives: snow). The same size and seed give the same shape.
void makeRock(Mesh& mesh, const Json& spec) {
    float size = std::clamp(number(spec, "size", 1.5f), 0.05f, 40.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    b.setColorJitter(0.08f);
    Color stone = lerp(kRock, kRockDark, r.value());
    Color moss = lerp(kMoss, stone, r.range(0.2f, 0.8f));
    moss = color(spec, "top", moss);
    Vec3 radii = Vec3(r.range(0.45f, 0.55f), r.range(0.3f, 0.4f), r.range(0.35f, 0.5f)) * size;
    b.beginPart("rock", Vec3(0.0f));
    b.ellipsoid(Vec3(0, radii.y * 0.55f, 0), radii, 1, stone, 0.22f,
                angleAxis(r.range(0.0f, 360.0f), Vec3(0, 1, 0)), &moss);
    b.endPart();
}

/// {"mesh": "drum", "size": 1, "seed": 1, "color": [r, g, b]}: a steel drum left in the woods, about
/// 0.9 m tall standing on its base, rust breaking through its paint; "size" scales it.
void makeDrum(Mesh& mesh, const Json& spec) {
    float scale = std::clamp(number(spec, "size", 1.0f), 0.1f, 10.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    const Color rust{0.45f, 0.24f, 0.12f, 1.0f};
    const Color paint =
        lerp(color(spec, "color", Color(0.22f, 0.3f, 0.22f, 1.0f)), rust, r.range(0.2f, 0.5f));
    b.setColorJitter(0.12f);
    const float radius = 0.29f * scale, height = 0.88f * scale;
    auto at = [&](float y) { return Vec3(0, y * height, 0); };
    b.beginPart("drum", Vec3(0.0f));
    b.frustum(at(0.0f), at(1.0f), radius, radius, 14, paint, true, &rust);
    // The rims and the two rolling hoops stand out from the shell.
    for (float y : {0.0f, 0.33f, 0.67f, 0.97f})
        b.frustum(at(y), at(y + 0.03f), radius * 1.04f, radius * 1.04f, 14, rust, false);
    b.endPart();
}

/// {"mesh": "cartridge"}: an empty brass case, about 6.5 cm long, along +Z (mouth forward).
void makeCartridge(Mesh& mesh, const Json& spec) {
    float scale = std::clamp(number(spec, "size", 1.0f), 0.1f, 10.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    auto at = [&](float z) { return Vec3(0, 0, z * scale); };
    float r = 0.006f * scale;
    b.beginPart("case", Vec3(0.0f));
    b.frustum(at(-0.033f), at(-0.030f), r * 1.02f, r * 1.02f, 8, kBrassDark, true);
    b.frustum(at(-0.030f), at(0.020f), r * 0.98f, r * 0.92f, 8, kBrass, false);
    b.frustum(at(0.020f), at(0.025f), r * 0.92f, r * 0.6f, 8, kBrass, false);
    b.frustum(at(0.025f), at(0.033f), r * 0.6f, r * 0.6f, 8, kBrass, true, &kBrassDark);
    b.endPart();
}

/// {"mesh": "bullet", "size": 1}: a copper-jacketed bullet in flight, about 3 cm long, along +Z
/// (tip forward); "size" scales it (the bullet camera shows it larger than life).
void makeBullet(Mesh& mesh, const Json& spec) {
    float scale = std::clamp(number(spec, "size", 1.0f), 0.1f, 20.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    auto at = [&](float z) { return Vec3(0, 0, z * scale); };
    const Color copper{0.72f, 0.42f, 0.24f, 1.0f}, lead{0.42f, 0.42f, 0.45f, 1.0f};
    float r = 0.0039f * scale;
    b.beginPart("bullet", Vec3(0.0f));
    b.frustum(at(-0.015f), at(-0.012f), r * 0.85f, r, 10, copper, true);
    b.frustum(at(-0.012f), at(0.002f), r, r, 10, copper, false);
    b.frustum(at(0.002f), at(0.011f), r, r * 0.55f, 10, copper, false);
    b.frustum(at(0.011f), at(0.015f), r * 0.55f, r * 0.15f, 10, lead, true, &lead);
    b.endPart();
}

/// {"mesh": "impact_mark", "size": 0.12, "color": [r, g, b, a], "seed": 1}: a ragged dark spot in
/// the XY plane facing +Z, a hair in front of it, for an effect turned to look along a hit normal.
void makeImpactMark(Mesh& mesh, const Json& spec) {
    float size = std::clamp(number(spec, "size", 0.12f), 0.005f, 5.0f);
    Color inner = color(spec, "color", Color(0.08f, 0.07f, 0.06f, 0.9f));
    Color outer(inner.r, inner.g, inner.b, 0.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    b.beginPart("mark", Vec3(0.0f));
    b.fan(Vec3(0, 0, 0.004f), Vec3(0, 0, 1), size * 0.5f, 10, inner, outer, 0.35f);
    b.endPart();
}

/// {"mesh": "blob_shadow", "size": 1.0, "length": 1.6}: a soft dark disc on the ground (XZ plane,
/// facing up), `size` across and `length` long along Z.
void makeBlobShadow(Mesh& mesh, const Json& spec) {
    float size = std::clamp(number(spec, "size", 1.0f), 0.01f, 50.0f);
    float length = std::clamp(number(spec, "length", size), 0.01f, 50.0f);
    float darkness = number(spec, "darkness", 0.45f);
    ShapeBuilder b(mesh, seedOf(spec));
    b.beginPart("shadow", Vec3(0.0f));
    b.fan(Vec3(0, 0.02f, 0), Vec3(0, 1, 0), size * 0.5f, 16, Color(0, 0, 0, darkness), Color(0, 0, 0, 0),
          0.0f, length / size);
    b.endPart();
}

[[maybe_unused]] const bool kRegistered =
    (registerMeshGenerator("rock", makeRock), registerMeshGenerator("drum", makeDrum),
     registerMeshGenerator("cartridge", makeCartridge), registerMeshGenerator("bullet", makeBullet),
     registerMeshGenerator("impact_mark", makeImpactMark),
     registerMeshGenerator("blob_shadow", makeBlobShadow), true);

}  // namespace

}  // namespace hunt::gen
