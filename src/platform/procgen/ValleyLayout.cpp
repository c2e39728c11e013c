/*
 * Turns a JSON spec into a valley plan and answers, for a ground point, its height, tree density
 * and colour. The plan is filled once by valleyLayout, registered under the name "valley"; after
 * that the methods only read it, so they can be called in any order. Height, woodland and colour
 * share the slope and clearing weights, so trees, tints and landforms follow the same outlines.
 */
#include "platform/procgen/ValleyLayout.h"

#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/Noise.h"
#include "platform/procgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

float ValleyLayout::axisX(float z) const {
    // The line sways by 7% of the size about the middle: at size 400, x stays within 28 m of 200.
    return size * 0.5f + size * 0.07f * std::sin(z / size * 4.0f + 0.6f);
}

float ValleyLayout::slopeWeight(Vec2 p) const {
    // Noise of 0.5 makes the factor 1: a floorWidth of 150 gives a half width of 75, and at size
    // 400 the slope is complete 120 m further out.
    float half = floorWidth * 0.5f * (0.85f + 0.3f * fbm(Vec2(p.y / 60.0f, 0.5f), seed + 21u, 2));
    return smoothstep(half, half + size * 0.3f, std::abs(p.x - axisX(p.y)));
}

float ValleyLayout::endWeight(Vec2 p) const {
    float d = std::min(p.y, size - p.y);
    // The edges run from high to low, so the weight falls as the distance from the nearer end
    // grows.
    return smoothstep(endWidth, 0.0f, d);
}

float ValleyLayout::pondDistance(Vec2 p) const {
    Vec2 q = (p - pondCentre) / std::max(pondRadius, 0.01f);
    // An oval whose shore lies near 1: a radius of 20 reaches 24 m along x and 17 m along z,
    // before noise makes it ragged.
    return glm::length(Vec2(q.x / 1.2f, q.y / 0.85f)) + 0.5f * (fbm(p / 16.0f, seed + 71u, 2) - 0.5f);
}

float ValleyLayout::heightAt(Vec2 p) const {
    // Stretches the noise with the map, so at size 800 a 60 m feature becomes 120 m.
    float k = size / 400.0f;
    float open = clearingWeight(p);
    float floor = waterLevel + 4.0f + 0.012f * p.y +
                  relief * (1.0f - 0.6f * open) *
                      (2.4f * fbm(p / (60.0f * k), seed, 3) + 0.5f * fbm(p / (14.0f * k), seed + 1u, 2));
    float s = slopeWeight(p);
    // The power keeps the slope's foot gentle: halfway up, at s = 0.5, the first term gives about
    // 18 of its 48 m.
    float h =
        floor + relief * (48.0f * std::pow(s, 1.4f) + 14.0f * s * ridged(p / (60.0f * k), seed + 3u, 4));
    h += endWeight(p) * relief * (7.0f + 6.0f * ridged(p / (45.0f * k), seed + 4u, 3));
    // Comes last, so the basin is cut from the height with slopes and end rises already in it.
    return carveBasin(h, pondDistance(p), waterLevel, 2.2f);
}

float ValleyLayout::woodland(Vec2 p) const {
    float k = size / 400.0f;
    // Positive only where the noise passes about 0.47, which leaves gaps between the lone trees.
    float lone = fbm(p / (38.0f * k), seed + 11u, 3) * 1.8f - 0.85f;
    float groves = slopeWeight(p) * (fbm(p / (50.0f * k), seed + 12u, 3) * 1.6f - 0.3f);
    float shore = smoothstep(1.2f, 1.8f, pondDistance(p));
    return clamp01(std::max(lone, groves)) * (1.0f - clearingWeight(p)) * shore;
}

ValleyLayout valleyLayout(const nlohmann::ordered_json& spec) {
    ValleyLayout layout;
    // At least 1, because the size is a divisor in axisX and scales the noise divisors.
    layout.size = std::max(number(spec, "size", 400.0f), 1.0f);
    float k = layout.size / 400.0f;
    layout.seed = seedOf(spec, 3);
    layout.waterLevel = number(spec, "waterLevel", 10.0f);
    layout.relief = number(spec, "relief", 1.0f);
    layout.floorWidth = number(spec, "floorWidth", 150.0f * k);
    layout.endWidth = number(spec, "endWidth", 45.0f * k);
    Clearing pond = circle(spec, "pond", {Vec2(232.0f, 252.0f) * k, 20.0f * k});
    layout.pondCentre = pond.centre;
    layout.pondRadius = pond.radius;
    std::vector<Clearing> meadows = {{{200, 120}, 40}, {{185, 205}, 34}, {{215, 320}, 36}};
    // Only these built-in meadows are scaled here; they must be in map units before they serve as
    // the default.
    for (Clearing& c : meadows) c = {c.centre * k, c.radius * k};
    layout.meadows = circles(spec, "meadows", std::move(meadows));
    return layout;
}

Color ValleyLayout::groundColour(Vec2 p, float height, const Vec3& normal, float water) const {
    using namespace palette;
    Color c = lerp(kGrass, kGrassLush, fbm(p / 28.0f, seed + 4u, 3) * 1.6f - 0.5f);
    c = lerp(c, kHay,
             smoothstep(0.4f, 0.7f, fbm(p / 70.0f, seed + 5u, 2)) * (0.55f + 0.35f * slopeWeight(p)));
    // Later layers tint earlier ones; woodland is at most 1, so the forest floor covers no more
    // than half.
    c = lerp(c, kForestFloor, woodland(p) * 0.5f);
    c = lerp(c, kMeadow, clearingWeight(p) * 0.45f);
    return slopeAndShore(c, height, normal, water);
}

namespace {
[[maybe_unused]] const bool kRegistered = registerLayoutPlan("valley", &valleyLayout);
}  // namespace

}  // namespace hunt::gen
