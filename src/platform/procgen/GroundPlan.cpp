/*
 * Keeps the table that leads from a heightmap name to its ground plan, and holds the spec readers
 * and blending shapes the layouts build on. Makers are added by registerGroundPlan and run by
 * groundPlan, which hands them the whole spec. The weights run from 0 to 1, so callers can
 * multiply them or blend with them directly.
 */
#include "platform/procgen/GroundPlan.h"

#include "platform/core/Log.h"
#include "platform/procgen/Noise.h"
#include "platform/procgen/Palette.h"

#include <algorithm>
#include <map>

namespace hunt::gen {

namespace {
// The table is a local static so that it exists at its first use, even when another source file's
// static initialiser registers a plan before this file's own statics are set up.
std::map<std::string, GroundPlanMaker>& makers() {
    static std::map<std::string, GroundPlanMaker> table;
    return table;
}
}  // namespace

bool registerGroundPlan(const std::string& name, GroundPlanMaker make) {
    makers()[name] = std::move(make);
    return true;
}

std::unique_ptr<GroundPlan> groundPlan(const nlohmann::ordered_json& heightmapSpec) {
    if (!heightmapSpec.is_object() || !heightmapSpec.contains("heightmap") ||
        !heightmapSpec["heightmap"].is_string())
        return nullptr;
    auto it = makers().find(heightmapSpec["heightmap"].get<std::string>());
    return it == makers().end() ? nullptr : it->second(heightmapSpec);
}

namespace {
bool isCircle(const nlohmann::ordered_json& c) {
    return c.is_array() && c.size() == 3 && c[0].is_number() && c[1].is_number() && c[2].is_number();
}
Clearing toCircle(const nlohmann::ordered_json& c) {
    return {{c[0].get<float>(), c[1].get<float>()}, c[2].get<float>()};
}
}  // namespace

Clearing circle(const nlohmann::ordered_json& spec, const char* key, Clearing fallback) {
    if (!spec.is_object() || !spec.contains(key)) return fallback;
    if (isCircle(spec[key])) return toCircle(spec[key]);
    log::warn("ASSETS", spec.dump() + ": '" + key + "' should be [x, z, radius]; using the default");
    return fallback;
}

// Defaults come back only when the key is absent or its value isn't a list. An empty list, or one
// with nothing but malformed entries, gives no circles.
std::vector<Clearing> circles(const nlohmann::ordered_json& spec, const char* key,
                              std::vector<Clearing> defaults) {
    if (!spec.is_object() || !spec.contains(key)) return defaults;
    const auto& list = spec[key];
    if (!list.is_array()) {
        log::warn("ASSETS", spec.dump() + ": '" + key + "' should be a list; using the default");
        return defaults;
    }
    std::vector<Clearing> out;
    for (const auto& c : list) {
        if (isCircle(c))
            out.push_back(toCircle(c));
        else
            log::warn("ASSETS",
                      spec.dump() + ": an entry of '" + key + "' should be [x, z, radius]; skipped");
    }
    return out;
}

float circleWeight(const std::vector<Clearing>& patches, Vec2 p) {
    float w = 0.0f;
    for (const Clearing& c : patches) {
        float d = glm::length(p - c.centre);
        // Full weight up to 0.55 of the radius and none from 1.25 of it: a 20 m patch fades
        // between 11 m and 25 m. Taking the maximum keeps overlapping patches from adding up past
        // 1.
        w = std::max(w, smoothstep(c.radius * 1.25f, c.radius * 0.55f, d));
    }
    return w;
}

float edgeBand(Vec2 p, float size, float width) {
    // Each edge raises its own band; combined so the corners round off instead of creasing.
    float w = 1.0f;
    for (float d : {p.x, p.y, size - p.x, size - p.y}) w *= 1.0f - smoothstep(width, 0.0f, d);
    return 1.0f - w;
}

float carveBasin(float h, float d, float water, float depth) {
    // Inside the shore the basin replaces the ground entirely. With water at 3 and depth 1.6, the
    // bed is 1.4 at d = 0 and 1.8 at d = 0.5; at d = 1.5 the result is halfway between h and a
    // bank at 4.5.
    float basin = d < 1.0f ? water - depth * (1.0f - d * d) : water + 3.0f * (d - 1.0f);
    float w = 1.0f - smoothstep(1.0f, 2.0f, d);
    return h + (basin - h) * w;
}

Color slopeAndShore(Color c, float height, const Vec3& normal, float water) {
    using namespace palette;
    // Later blends cover earlier ones, so sand and mud win over dirt and rock on a steep shore.
    // Dirt is complete at 0.78, before rock starts at 0.76.
    c = lerp(c, kDirt, smoothstep(0.90f, 0.78f, normal.y));
    c = lerp(c, kRock, smoothstep(0.76f, 0.64f, normal.y));
    c = lerp(c, kSand, smoothstep(water + 0.6f, water + 0.2f, height));
    c = lerp(c, kMud, smoothstep(water - 0.2f, water - 1.2f, height));
    return c;
}

}  // namespace hunt::gen
