/*
 * Turns a "mountain" spec into a plan that answers questions about single points: height, woodland
 * density, ground colour and facet shade. mountainLayout fills the fields first; the queries are
 * const and read only those fields and their arguments, so they can come in any order. heightAt
 * adds noise and edge ridges to a tilted floor, then cuts the tarn's basin. groundColour and
 * facetShade both go through uncoveredAt, so colour and brightness agree on where snow lies.
 */
#include "platform/procgen/MountainLayout.h"

#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/Noise.h"
#include "platform/procgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

float MountainLayout::tarnDistance(Vec2 p) const {
    // The floor on the radius prevents a division by zero. Noise then shifts the distance by up to
    // 0.25 either way, so the shoreline at 1 falls between 0.75 and 1.25 radii from the centre.
    Vec2 q = (p - tarnCentre) / std::max(tarnRadius, 0.01f);
    return glm::length(q) + 0.5f * (fbm(p / 20.0f, seed + 71u, 2) - 0.5f);
}

float MountainLayout::clearingWeight(Vec2 p) const { return circleWeight(meadows, p); }

float MountainLayout::heightAt(Vec2 p) const {
    float k = size / 400.0f;
    float broad = 18.0f * fbm(p / (140.0f * k), seed, 3);
    float detail = 6.0f * fbm(p / (42.0f * k), seed + 1u, 3) + 1.4f * fbm(p / (11.0f * k), seed + 2u, 2);
    float open = clearingWeight(p);
    // The valley floor climbs gently towards the peaks in the north.
    float h = 28.0f + 14.0f * (p.y / size) + relief * (broad + detail * (1.0f - 0.8f * open));
    float north = smoothstep(0.4f * size, size, p.y);
    h += edgeWeight(p) * relief * (26.0f + 40.0f * ridged(p / (70.0f * k), seed + 3u, 4)) *
         (1.0f + 0.9f * north);
    // The basin is cut last, so it works on the finished height, ridges included.
    return carveBasin(h, tarnDistance(p), waterLevel, 3.0f);
}

float MountainLayout::woodland(Vec2 p) const {
    // Once clamped below, noise under about 0.26 gives no trees and noise over about 0.85 gives
    // full cover.
    float patches = fbm(p / (60.0f * size / 400.0f), seed + 11u, 3) * 1.7f - 0.45f;
    float belowCrest = 1.0f - smoothstep(0.15f, 0.7f, edgeWeight(p));
    float open = 1.0f - clearingWeight(p);
    float shore = smoothstep(1.2f, 1.8f, tarnDistance(p));
    return clamp01(patches) * belowCrest * open * shore;
}

MountainLayout mountainLayout(const nlohmann::ordered_json& spec) {
    MountainLayout layout;
    layout.size = std::max(number(spec, "size", 400.0f), 1.0f);
    float k = layout.size / 400.0f;
    layout.seed = seedOf(spec, 11);
    layout.waterLevel = number(spec, "waterLevel", 36.0f);
    layout.relief = number(spec, "relief", 1.0f);
    layout.ridgeWidth = number(spec, "ridgeWidth", 90.0f * k);
    // Only the fallbacks are multiplied by k: at size 800 the default tarn lies at (240, 190) with
    // radius 52.
    Clearing tarn = circle(spec, "tarn", {Vec2(120.0f, 95.0f) * k, 26.0f * k});
    layout.tarnCentre = tarn.centre;
    layout.tarnRadius = tarn.radius;
    std::vector<Clearing> defaults = {{{200, 150}, 45}, {{135, 200}, 28}, {{275, 225}, 32}, {{210, 290}, 28}};
    for (Clearing& c : defaults) c = {c.centre * k, c.radius * k};
    layout.meadows = circles(spec, "meadows", std::move(defaults));
    return layout;
}

namespace {
/// What shows through the snow at a spot, each a share from 0 to 1.
struct Uncovered {
    float bare, rock, crag, gravel, mud;
};

Uncovered uncoveredAt(const MountainLayout& m, Vec2 p, float height, const Vec3& normal, float water) {
    Uncovered u;
    u.bare = smoothstep(0.66f, 0.8f, fbm(p / 38.0f, m.seed + 8u, 3)) *
             (1.0f - smoothstep(55.0f, 75.0f, height)) * 0.65f;
    // The edges run downwards: rock starts below a normal.y of 0.80 and is full at 0.66, slopes of
    // roughly 37 to 49 degrees.
    u.rock = smoothstep(0.80f, 0.66f, normal.y);
    u.crag = smoothstep(0.60f, 0.45f, normal.y);
    // Dark gravel along the tarn's shore, mud under its water.
    u.gravel = smoothstep(water + 0.8f, water + 0.2f, height);
    u.mud = smoothstep(water - 0.2f, water - 1.2f, height);
    return u;
}
}  // namespace

Color MountainLayout::groundColour(Vec2 p, float height, const Vec3& normal, float water) const {
    using namespace palette;
    Color c = lerp(kSnow, kSnowShade, fbm(p / 26.0f, seed + 4u, 3) * 1.6f - 0.4f);
    c = lerp(c, kSnowTrodden, woodland(p) * 0.45f);
    Uncovered u = uncoveredAt(*this, p, height, normal, water);
    // Each layer covers the ones before it, so the order decides which wins: mud goes over gravel,
    // gravel over rock.
    c = lerp(c, lerp(kDirt, kRockDark, 0.45f), u.bare);
    c = lerp(c, kRock, u.rock);
    c = lerp(c, kRockDark, u.crag);
    c = lerp(c, kRockDark, u.gravel);
    return lerp(c, kMud, u.mud);
}

float MountainLayout::facetShade(Vec2 p, float height, const Vec3& normal, float water) const {
    Uncovered u = uncoveredAt(*this, p, height, normal, water);
    // A product, so a single full cover is enough to bring snow to 0 and give plain kFacetShade.
    float snow = (1.0f - u.bare) * (1.0f - u.rock) * (1.0f - u.crag) * (1.0f - u.gravel) * (1.0f - u.mud);
    return lerp(GroundPlan::kFacetShade, 0.015f, snow);
}

namespace {
[[maybe_unused]] const bool kRegistered = registerLayoutPlan("mountain", &mountainLayout);
}  // namespace

}  // namespace hunt::gen
