// Vegetation: "pine", "broadleaf", "bush", "grass", "reeds", and the dead wood "log" and "stump".
// Each stands on its origin (ground at y = 0, a little of the trunk below it for slopes), sized by
// "height" or "size", shaped by "seed", its colours shifted by up to "variation" (a fraction);
// "color" sets a pine's needles, a broadleaf tree's leaves (autumn colours) or a grass tuft's tips.
// A pine's "snow" (0 to 1) lays snow on each tier of its crown.

#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/MeshGenerators.h"
#include "platform/procgen/Palette.h"
#include "platform/procgen/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

namespace {

using namespace palette;

/// A colour for the whole plant: hue and brightness nudged by the seed.
Color plantTint(Random& r, const Color& base, float variation) {
    Vec3 k(1.0f + variation * (2 * r.value() - 1), 1.0f + variation * (2 * r.value() - 1),
           1.0f + variation * 0.6f * (2 * r.value() - 1));
    return Color(glm::clamp(Vec3(base) * k, Vec3(0.0f), Vec3(1.0f)), base.a);
}

void makePine(Mesh& mesh, const Json& spec) {
    float h = std::clamp(number(spec, "height", 12.0f), 0.5f, 60.0f);
    float variation = number(spec, "variation", 0.12f);
    float snow = std::clamp(number(spec, "snow", 0.0f), 0.0f, 1.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    b.setColorJitter(0.05f);

    float trunkR = 0.06f + h * 0.02f;
    b.beginPart("trunk", Vec3(0.0f));
    b.frustum(Vec3(0, -0.4f, 0), Vec3(0, h * 0.5f, 0), trunkR, trunkR * 0.45f, 6, kBark, false);
    b.endPart();

    Color base = color(spec, "color", kPine);
    Color needles = plantTint(r, base, variation);
    // The upper tiers catch more light and are younger, so a little brighter.
    Color light = plantTint(r, base * Color(1.45f, 1.26f, 1.12f, 1.0f), variation);
    int tiers = h > 7.0f ? 4 : 3;
    float bottom = h * 0.16f;
    float span = h - bottom;
    b.beginPart("crown", Vec3(0, bottom, 0));
    for (int t = 0; t < tiers; ++t) {
        float f = float(t) / float(tiers);
        float y0 = bottom + span * f * 0.78f;
        float top = t + 1 == tiers ? h : y0 + span * 0.42f;
        float radius = h * (0.23f - 0.13f * f) * r.range(0.9f, 1.1f);
        Vec3 lean(r.range(-0.04f, 0.04f) * h, 0, r.range(-0.04f, 0.04f) * h);
        Color c = lerp(needles, light, f);
        Color under = c * Color(0.78f, 0.78f, 0.78f, 1.0f);
        float twist = r.range(0.0f, 360.0f);
        b.frustum(Vec3(0, y0, 0) + lean * 0.3f, Vec3(0, top, 0) + lean, radius, 0.0f, 7, c, true, &under,
                  twist);
        if (snow > 0.0f) {
            // Snow lies on the skirt of the tier, the part the tier above leaves in sight, with a
            // rim of needles showing below it.
            Vec3 from = Vec3(0, y0, 0) + lean * 0.3f, to = Vec3(0, top, 0) + lean;
            float f0 = 0.14f, f1 = 0.14f + (t + 1 == tiers ? 0.75f : 0.5f) * snow;
            b.frustum(lerp(from, to, f0), lerp(from, to, f1), radius * (1.0f - f0) * 1.05f,
                      radius * (1.0f - f1) * 1.05f, 7, kSnow, false, nullptr, twist);
        }
    }
    b.endPart();
}

void makeBroadleaf(Mesh& mesh, const Json& spec) {
    float h = std::clamp(number(spec, "height", 9.0f), 0.5f, 50.0f);
    float variation = number(spec, "variation", 0.12f);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    b.setColorJitter(0.05f);

    float trunkR = 0.08f + h * 0.025f;
    float fork = h * 0.45f;
    b.beginPart("trunk", Vec3(0.0f));
    b.frustum(Vec3(0, -0.4f, 0), Vec3(0, fork + h * 0.12f, 0), trunkR, trunkR * 0.6f, 6, kBarkGrey, false);
    float a0 = r.range(0.0f, 2 * kPi);
    Vec3 ends[3];
    for (int k = 0; k < 3; ++k) {
        float a = a0 + float(k) * 2.1f + r.range(-0.3f, 0.3f);
        ends[k] = Vec3(std::cos(a) * h * 0.22f, fork + h * r.range(0.12f, 0.24f), std::sin(a) * h * 0.22f);
        b.segment(Vec3(0, fork - h * 0.03f, 0), ends[k], Vec2(trunkR * 0.9f), Vec2(trunkR * 0.45f),
                  kBarkGrey);
    }
    b.endPart();

    // A lumpy crown: one big mass over the trunk and a smaller one at each branch's end.
    Color leaves = plantTint(r, color(spec, "color", lerp(kLeaf, kLeafYellow, r.value() * 0.35f)), variation);
    Color top = leaves * Color(1.12f, 1.12f, 1.05f, 1.0f);
    Color shade = leaves * Color(0.85f, 0.85f, 0.85f, 1.0f);
    b.beginPart("crown", Vec3(0, fork, 0));
    b.ellipsoid(Vec3(0, h * 0.74f, 0), Vec3(h * 0.24f, h * 0.22f, h * 0.24f), 1, leaves, 0.16f,
                angleAxis(r.range(0.0f, 360.0f), Vec3(0, 1, 0)), &top, &shade);
    for (int k = 0; k < 3; ++k) {
        float s = h * r.range(0.15f, 0.19f);
        Color c = leaves * Color(0.94f, 0.94f, 0.94f, 1.0f);
        // One round lump and two rougher ones keep the tree inside its triangle budget.
        b.ellipsoid(ends[k] + Vec3(0, s * 0.5f, 0), Vec3(s, s * 0.8f, s), k == 0 ? 1 : 0, c, 0.2f,
                    angleAxis(r.range(0.0f, 360.0f), Vec3(0, 1, 0)), &top, &shade);
    }
    b.endPart();
}

void makeBush(Mesh& mesh, const Json& spec) {
    float size = std::clamp(number(spec, "size", 1.2f), 0.1f, 10.0f);
    float variation = number(spec, "variation", 0.12f);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    b.setColorJitter(0.06f);
    Color leaves = plantTint(r, kBush, variation);
    Color top = leaves * Color(1.15f, 1.15f, 1.05f, 1.0f);
    b.beginPart("bush", Vec3(0.0f));
    int lumps = 3;
    for (int k = 0; k < lumps; ++k) {
        float a = float(k) / float(lumps) * 2 * kPi + r.range(-0.5f, 0.5f);
        float d = k == 0 ? 0.0f : size * 0.35f;
        float s = size * (k == 0 ? 0.55f : r.range(0.36f, 0.46f));
        Vec3 c(std::cos(a) * d, s * 0.7f, std::sin(a) * d);
        b.ellipsoid(c, Vec3(s, s * 0.8f, s), 1, leaves, 0.2f, angleAxis(r.range(0.0f, 360.0f), Vec3(0, 1, 0)),
                    &top);
    }
    b.endPart();
}

/// One blade from `root` to `top`, `halfWidth` each side of the root along `side`, shaded from
/// `base` to `tip` and seen from both sides.
void blade(ShapeBuilder& b, const Vec3& root, const Vec3& top, const Vec3& side, float halfWidth,
           const Color& base, const Color& tip) {
    MeshVertex v0{root - side * halfWidth, {}, base, {0, 0}}, v1{root + side * halfWidth, {}, base, {1, 0}},
        v2{top, {}, tip, {0.5f, 1}};
    Vec3 facing = glm::cross(side, top - root);
    b.shadedTriangle(v0, v1, v2, facing);
    b.shadedTriangle(v0, v1, v2, -facing);
}

void makeGrass(Mesh& mesh, const Json& spec) {
    float h = std::clamp(number(spec, "height", 0.5f), 0.05f, 3.0f);
    float variation = number(spec, "variation", 0.15f);
    int blades = std::clamp(integer(spec, "blades", 9), 1, 40);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    Color tip = plantTint(r, color(spec, "color", Color(0.52f, 0.66f, 0.28f, 1.0f)), variation);
    Color base = tip * Color(0.55f, 0.6f, 0.5f, 1.0f);
    b.beginPart("grass", Vec3(0.0f));
    for (int k = 0; k < blades; ++k) {
        float a = r.range(0.0f, 2 * kPi);
        float spread = r.range(0.0f, 0.12f) * h;
        Vec3 root(std::cos(a) * spread, -0.02f, std::sin(a) * spread);
        Vec3 side(-std::sin(a), 0, std::cos(a));
        float lean = r.range(0.1f, 0.4f) * h;
        float bh = h * r.range(0.6f, 1.0f);
        Vec3 top = root + Vec3(std::cos(a) * lean, bh, std::sin(a) * lean);
        blade(b, root, top, side, h * 0.07f, base, tip);
    }
    b.endPart();
}

/// Reeds by the water: tall thin blades in a clump, some stems carrying a brown cattail head.
void makeReeds(Mesh& mesh, const Json& spec) {
    float h = std::clamp(number(spec, "height", 1.8f), 0.2f, 4.0f);
    float variation = number(spec, "variation", 0.15f);
    int blades = std::clamp(integer(spec, "blades", 12), 1, 40);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    Color tip = plantTint(r, color(spec, "color", kReed), variation);
    Color base = tip * Color(0.6f, 0.7f, 0.55f, 1.0f);
    b.beginPart("reeds", Vec3(0.0f));
    for (int k = 0; k < blades; ++k) {
        float a = r.range(0.0f, 2 * kPi);
        float spread = r.range(0.0f, 0.18f) * h;
        Vec3 root(std::cos(a) * spread, -0.05f, std::sin(a) * spread);
        Vec3 side(-std::sin(a), 0, std::cos(a));
        float bh = h * r.range(0.65f, 1.0f);
        Vec3 top = root + Vec3(std::cos(a) * 0.12f * bh, bh, std::sin(a) * 0.12f * bh);
        float w = h * 0.022f;
        blade(b, root, top, side, w, base, tip);
        if (k % 5 == 0) {
            // A cattail a little below the stem's tip.
            Vec3 at = root + (top - root) * 0.8f;
            b.segment(at, at + (top - root) * 0.09f, Vec2(w * 2.0f), Vec2(w * 1.8f), kCattail);
        }
    }
    b.endPart();
}

void makeLog(Mesh& mesh, const Json& spec) {
    float length = std::clamp(number(spec, "length", 4.0f), 0.2f, 30.0f);
    float radius = std::clamp(number(spec, "radius", 0.3f), 0.03f, 3.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    b.setColorJitter(0.06f);
    Color bark = plantTint(r, kBark, number(spec, "variation", 0.1f));
    b.beginPart("log", Vec3(0.0f));
    Vec3 a(-length * 0.5f, radius * 0.85f, 0), c(length * 0.5f, radius * 0.8f, r.range(-0.1f, 0.1f) * length);
    b.frustum(a, c, radius, radius * 0.85f, 7, bark, true, &kWoodCut);
    // A broken-off branch.
    Vec3 at = a + (c - a) * r.range(0.3f, 0.7f);
    b.segment(at, at + Vec3(r.range(-0.3f, 0.3f), radius * 1.8f, radius * 0.7f), Vec2(radius * 0.4f),
              Vec2(radius * 0.2f), bark);
    b.endPart();
}

void makeStump(Mesh& mesh, const Json& spec) {
    float h = std::clamp(number(spec, "height", 0.5f), 0.05f, 5.0f);
    float radius = std::clamp(number(spec, "radius", 0.35f), 0.03f, 3.0f);
    ShapeBuilder b(mesh, seedOf(spec));
    Random& r = b.random();
    b.setColorJitter(0.06f);
    Color bark = plantTint(r, kBark, number(spec, "variation", 0.1f));
    b.beginPart("stump", Vec3(0.0f));
    b.frustum(Vec3(0, -0.2f, 0), Vec3(0, h, 0), radius * 1.15f, radius, 7, bark, true, &kWoodCut);
    for (int k = 0; k < 4; ++k) {
        float a = float(k) * kPi * 0.5f + r.range(-0.4f, 0.4f);
        Vec3 dir(std::cos(a), 0, std::sin(a));
        b.segment(dir * radius * 0.6f + Vec3(0, h * 0.35f, 0), dir * radius * 2.0f + Vec3(0, -0.05f, 0),
                  Vec2(radius * 0.5f), Vec2(radius * 0.15f), bark);
    }
    b.endPart();
}

[[maybe_unused]] const bool kRegistered =
    (registerMeshGenerator("pine", makePine), registerMeshGenerator("broadleaf", makeBroadleaf),
     registerMeshGenerator("bush", makeBush), registerMeshGenerator("grass", makeGrass),
     registerMeshGenerator("reeds", makeReeds), registerMeshGenerator("log", makeLog),
     registerMeshGenerator("stump", makeStump), true);

}  // namespace

}  // namespace hunt::gen
