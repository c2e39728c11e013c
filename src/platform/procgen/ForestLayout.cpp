/*
 * Turns a forest spec into a layout and answers, for any point of the map, how near the lake, a
 * clearing or the edge it is. The woodland weight combines those three answers with noise, and the
 * ground plan mixes its colours from the same weights. The plan is registered under "forest", so
 * it can be made from a spec alone. The functions depend only on the layout and the point, so
 * equal specs give equal results.
 */
#include "platform/procgen/ForestLayout.h"

#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/GroundPlan.h"
#include "platform/procgen/Noise.h"
#include "platform/procgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

// The radius has a floor so that a lake of radius 0 doesn't divide by zero. Without the noise, a
// 48 m lake reaches 1.3 * 48 = 62.4 m along X and 0.8 * 48 = 38.4 m along Z.
float ForestLayout::lakeDistance(Vec2 p) const {
    // An oval lake, longer east to west, with bays and points a few tens of metres across.
    Vec2 q = (p - lakeCentre) / std::max(lakeRadius, 0.01f);
    float d = glm::length(Vec2(q.x / 1.3f, q.y / 0.8f));
    // Added, not multiplied, so the shore's wobble never reaches far from the lake.
    return d + 0.9f * (fbm(p / 28.0f, seed + 71u, 2) - 0.5f);
}

float ForestLayout::clearingWeight(Vec2 p) const { return circleWeight(clearings, p); }

float ForestLayout::edgeWeight(Vec2 p) const { return edgeBand(p, size, ridgeWidth); }

float ForestLayout::woodland(Vec2 p) const {
    // A noise value of 0.5 gives 0.45 inland and 0.90 at the very edge, before the clamp.
    float patches = fbm(p / 70.0f, seed + 11u, 3) * 1.6f - 0.35f + 0.45f * edgeWeight(p);
    float open = 1.0f - clearingWeight(p);
    // Stays 0 up to 1.15, past the waterline at 1, which keeps a treeless strip around the lake.
    float shore = smoothstep(1.15f, 1.7f, lakeDistance(p));
    return clamp01(patches) * open * shore;
}

ForestLayout forestLayout(const nlohmann::ordered_json& spec) {
    ForestLayout layout;
    layout.size = std::max(number(spec, "size", 400.0f), 1.0f);
    // Only the defaults are scaled; at size 800 the default lake radius becomes 96.
    float k = layout.size / 400.0f;
    layout.seed = seedOf(spec, 7);
    layout.waterLevel = number(spec, "waterLevel", 4.0f);
    layout.relief = number(spec, "relief", 1.0f);
    layout.ridgeWidth = number(spec, "ridgeWidth", 70.0f * k);
    Clearing lake = circle(spec, "lake", {Vec2(265.0f, 255.0f) * k, 48.0f * k});
    layout.lakeCentre = lake.centre;
    layout.lakeRadius = lake.radius;
    // The main clearing lies before the southern start; smaller ones are spread around the lake.
    std::vector<Clearing> defaults = {{{165, 150}, 34}, {{105, 285}, 26}, {{300, 115}, 28},
                                      {{205, 325}, 22}, {{85, 165}, 18},  {{330, 200}, 18}};
    for (Clearing& c : defaults) c = {c.centre * k, c.radius * k};
    layout.clearings = circles(spec, "clearings", std::move(defaults));
    return layout;
}

namespace {

/// Meadow grass, darker under the trees and brighter in the clearings.
class ForestPlan final : public GroundPlan {
public:
    ForestPlan(ForestLayout layout, uint32_t paintSeed) : m_layout(std::move(layout)), m_seed(paintSeed) {}
    float waterHeight() const override { return m_layout.waterLevel; }
    float woodland(Vec2 p) const override { return m_layout.woodland(p); }
    float clearingWeight(Vec2 p) const override { return m_layout.clearingWeight(p); }
    Color groundColour(Vec2 p, float height, const Vec3& normal, float water) const override {
        using namespace palette;
        Color c = lerp(kGrass, kGrassLush, fbm(p / 30.0f, m_seed, 3) * 1.8f - 0.5f);
        c = lerp(c, kGrassDry, smoothstep(0.55f, 0.75f, fbm(p / 85.0f, m_seed + 5u, 2)) * 0.7f);
        // Order matters, since each blend covers part of the ones before it; slope and shore come
        // last and so apply over every ground type.
        c = lerp(c, kForestFloor, m_layout.woodland(p) * 0.75f);
        c = lerp(c, kMeadow, m_layout.clearingWeight(p) * 0.8f);
        return slopeAndShore(c, height, normal, water);
    }

private:
    ForestLayout m_layout;
    uint32_t m_seed;
};

[[maybe_unused]] const bool kRegistered = registerGroundPlan(
    "forest",
    [](const nlohmann::ordered_json& spec) { return forestPlan(forestLayout(spec), seedOf(spec, 1)); });

}  // namespace

std::unique_ptr<GroundPlan> forestPlan(const ForestLayout& layout, uint32_t paintSeed) {
    // The plan takes its own copy of the layout, so the caller's may go away.
    return std::make_unique<ForestPlan>(layout, paintSeed);
}

}  // namespace hunt::gen
