/*
 * Describes the marsh as functions of a position, computed from the layout that marshLayout reads
 * out of a spec. The river and pool distances drive the rest: heightAt carves the water with them,
 * while woodland, clearingWeight and groundColour use shoreDistance to place trees, reeds and
 * colours. The height generator and the ground plan each parse the spec themselves, and agree
 * because everything follows from the layout's fields. Each noise pattern adds its own offset to
 * the seed, so changing an offset moves that feature alone.
 */
#include "platform/procgen/MarshLayout.h"

#include "platform/core/Log.h"
#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/Noise.h"
#include "platform/procgen/Palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hunt::gen {

namespace {
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    // Clamping t makes points beyond an end measure to that end. The lower bound on the divisor
    // covers two equal points, where t becomes 0 and the distance is taken to a.
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
}  // namespace

float MarshLayout::riverDistance(Vec2 p) const {
    // Without a segment there is no river: the huge distance keeps heightAt from carving and
    // shoreDistance from choosing it.
    if (river.size() < 2) return std::numeric_limits<float>::max();
    float d = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < river.size(); ++i) d = std::min(d, segmentDistance(p, river[i], river[i + 1]));
    // The banks wander a few metres in and out.
    float half = riverWidth * 0.5f * (0.8f + 0.4f * fbm(p / 35.0f, seed + 61u, 2));
    return d - half;
}

float MarshLayout::poolDistance(Vec2 p) const {
    float best = std::numeric_limits<float>::max();
    for (const Clearing& pool : pools) {
        // A ratio, not metres: 8 m from the middle of a 16 m pool is 0.5 before the noise shifts
        // it. The floor on the radius avoids dividing by zero.
        float d = glm::length((p - pool.centre) / std::max(pool.radius, 0.01f));
        best = std::min(best, d + 0.6f * (fbm(p / 14.0f, seed + 71u, 2) - 0.5f));
    }
    return best;
}

float MarshLayout::shoreDistance(Vec2 p) const {
    float pool = std::numeric_limits<float>::max();
    // Measured to the plain circle in metres, without the roughening of poolDistance, so the two
    // shore lines differ slightly.
    for (const Clearing& c : pools) pool = std::min(pool, glm::length(p - c.centre) - c.radius);
    return std::max(0.0f, std::min(riverDistance(p), pool));
}

float MarshLayout::hummock(Vec2 p) const { return smoothstep(0.56f, 0.78f, fbm(p / 75.0f, seed + 5u, 3)); }

float MarshLayout::heightAt(Vec2 p) const {
    float h =
        waterLevel + 0.8f +
        relief * (1.6f * fbm(p / 55.0f, seed, 3) + 0.35f * fbm(p / 9.0f, seed + 1u, 2) + 2.6f * hummock(p));
    // The edge banks are raised before any water is carved, so the river cuts through them where
    // it leaves the map.
    h += edgeWeight(p) * relief * (5.0f + 7.0f * ridged(p / 50.0f, seed + 3u, 3));
    // The river's channel: 2.4 m deep in the middle, banks that climb back over about 8 m.
    float d = riverDistance(p);
    if (d < 8.0f) {
        float half = riverWidth * 0.5f;
        // t runs from 0 in mid-channel to 1 at the bank. With a 26 m river and water at 3, the bed
        // is 0.6 at d = -13 and 1.2 at d = -6.5. Where the banks wander wider than that, the clamp
        // keeps the middle flat.
        float t = std::clamp(1.0f + d / half, 0.0f, 1.0f);
        float bed = d < 0.0f ? waterLevel - 2.4f * (1.0f - t * t) : waterLevel + 0.3f * d;
        h = lerp(bed, h, smoothstep(0.0f, 8.0f, d));
    }
    return carveBasin(h, poolDistance(p), waterLevel, 1.6f);
}

float MarshLayout::clearingWeight(Vec2 p) const {
    // Reeds have full weight within 4 m of a shore and on the water itself, and end at 11 m.
    float reeds = 1.0f - smoothstep(4.0f, 11.0f, shoreDistance(p));
    return std::max(circleWeight(meadows, p), reeds);
}

float MarshLayout::woodland(Vec2 p) const {
    // A noise value of 0.5 gives -0.15, bare ground, away from hummocks and edges, but 0.55 on a
    // full hummock.
    float groves = fbm(p / (55.0f * size / 400.0f), seed + 11u, 3) * 1.6f - 0.95f + 0.7f * hummock(p) +
                   0.45f * edgeWeight(p);
    float dry = smoothstep(5.0f, 14.0f, shoreDistance(p));
    return clamp01(groves) * dry * (1.0f - circleWeight(meadows, p));
}

MarshLayout marshLayout(const nlohmann::ordered_json& spec) {
    MarshLayout layout;
    // At least 1 m, so the scale k and the divisions by size never meet zero.
    layout.size = std::max(number(spec, "size", 400.0f), 1.0f);
    float k = layout.size / 400.0f;
    layout.seed = seedOf(spec, 5);
    layout.waterLevel = number(spec, "waterLevel", 3.0f);
    layout.relief = number(spec, "relief", 1.0f);
    layout.ridgeWidth = number(spec, "ridgeWidth", 45.0f * k);
    layout.riverWidth = number(spec, "riverWidth", 26.0f * k);
    // The ends lie outside the map, at -20 and 420 of 400, so the channel runs out through both
    // edges.
    layout.river = {{345, -20}, {322, 70}, {338, 150}, {312, 235}, {330, 320}, {318, 420}};
    for (Vec2& v : layout.river) v *= k;
    if (spec.is_object() && spec.contains("river")) {
        const auto& list = spec["river"];
        std::vector<Vec2> points;
        // The river is taken whole or not at all, since dropping one bad point would change its
        // course. Points gather in a separate list so the default survives a failure.
        bool good = list.is_array() && list.size() >= 2;
        for (size_t i = 0; good && i < list.size(); ++i) {
            const auto& v = list[i];
            good = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
            if (good) points.emplace_back(v[0].get<float>(), v[1].get<float>());
        }
        if (good)
            layout.river = std::move(points);
        else
            log::warn("ASSETS",
                      spec.dump() + ": 'river' should be two or more [x, z] points; using the default");
    }
    std::vector<Clearing> pools = {
        {{150, 118}, 16}, {{92, 248}, 13}, {{222, 302}, 18}, {{248, 168}, 11}, {{70, 110}, 9}};
    std::vector<Clearing> meadows = {{{185, 205}, 30}, {{120, 175}, 22}, {{250, 95}, 24}, {{150, 320}, 20}};
    // Only the defaults are scaled; circles given in the spec are used as written.
    for (Clearing& c : pools) c = {c.centre * k, c.radius * k};
    for (Clearing& c : meadows) c = {c.centre * k, c.radius * k};
    layout.pools = circles(spec, "pools", std::move(pools));
    layout.meadows = circles(spec, "meadows", std::move(meadows));
    return layout;
}

Color MarshLayout::groundColour(Vec2 p, float height, const Vec3& normal, float water) const {
    using namespace palette;
    Color c = lerp(kWetGrass, kGrassLush, fbm(p / 24.0f, seed + 4u, 3) * 1.8f - 0.5f);
    c = lerp(c, kBog, smoothstep(0.58f, 0.72f, fbm(p / 30.0f, seed + 8u, 3)) * 0.8f);
    c = lerp(c, kForestFloor, woodland(p) * 0.6f);
    c = lerp(c, kReedBed, (1.0f - smoothstep(3.0f, 9.0f, shoreDistance(p))) * 0.55f);
    c = lerp(c, kDirt, smoothstep(0.88f, 0.76f, normal.y));
    // Dark mud along every shore and under the water.
    c = lerp(c, kMud, smoothstep(water + 0.7f, water + 0.15f, height));
    return lerp(c, kMud * Color(0.8f, 0.8f, 0.8f, 1.0f), smoothstep(water - 0.2f, water - 1.0f, height));
}

namespace {
// Initialising this constant is what puts the marsh in the plan table; its value isn't read.
[[maybe_unused]] const bool kRegistered = registerLayoutPlan("marsh", &marshLayout);
}  // namespace

}  // namespace hunt::gen
