#include "platform/procgen/ForestLayout.h"

#include "platform/core/Log.h"
#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/Noise.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

float ForestLayout::lakeDistance(Vec2 p) const {
    // An oval lake, longer east to west, with bays and points a few tens of metres across.
    Vec2 q = (p - lakeCentre) / std::max(lakeRadius, 0.01f);
    float d = glm::length(Vec2(q.x / 1.3f, q.y / 0.8f));
    // Added, not multiplied, so the shore's wobble never reaches far from the lake.
    return d + 0.9f * (fbm(p / 28.0f, seed + 71u, 2) - 0.5f);
}

float ForestLayout::clearingWeight(Vec2 p) const {
    float w = 0.0f;
    for (const Clearing& c : clearings) {
        float d = glm::length(p - c.centre);
        w = std::max(w, smoothstep(c.radius * 1.25f, c.radius * 0.55f, d));
    }
    return w;
}

float ForestLayout::edgeWeight(Vec2 p) const {
    // Each edge raises its own band; combined so the corners round off instead of creasing.
    float w = 1.0f;
    for (float d : {p.x, p.y, size - p.x, size - p.y}) w *= 1.0f - smoothstep(ridgeWidth, 0.0f, d);
    return 1.0f - w;
}

float ForestLayout::woodland(Vec2 p) const {
    float patches = fbm(p / 70.0f, seed + 11u, 3) * 1.6f - 0.35f + 0.45f * edgeWeight(p);
    float open = 1.0f - clearingWeight(p);
    float shore = smoothstep(1.15f, 1.7f, lakeDistance(p));
    return clamp01(patches) * open * shore;
}

ForestLayout forestLayout(const nlohmann::ordered_json& spec) {
    ForestLayout layout;
    layout.size = std::max(number(spec, "size", 400.0f), 1.0f);
    float k = layout.size / 400.0f;
    layout.seed = seedOf(spec, 7);
    layout.waterLevel = number(spec, "waterLevel", 4.0f);
    layout.relief = number(spec, "relief", 1.0f);
    layout.ridgeWidth = number(spec, "ridgeWidth", 70.0f * k);
    layout.lakeCentre = Vec2(265.0f, 255.0f) * k;
    layout.lakeRadius = 48.0f * k;
    if (spec.is_object() && spec.contains("lake")) {
        const auto& l = spec["lake"];
        if (l.is_array() && l.size() == 3 && l[0].is_number() && l[1].is_number() && l[2].is_number()) {
            layout.lakeCentre = Vec2(l[0].get<float>(), l[1].get<float>());
            layout.lakeRadius = l[2].get<float>();
        } else {
            log::warn("ASSETS", spec.dump() + ": 'lake' should be [x, z, radius]; using the default");
        }
    }
    // The main clearing lies before the southern start; smaller ones are spread around the lake.
    static const Clearing kDefaults[] = {{{165, 150}, 34}, {{105, 285}, 26}, {{300, 115}, 28},
                                         {{205, 325}, 22}, {{85, 165}, 18},  {{330, 200}, 18}};
    bool custom = false;
    if (spec.is_object() && spec.contains("clearings")) {
        const auto& list = spec["clearings"];
        if (list.is_array()) {
            custom = true;
            for (const auto& c : list) {
                if (c.is_array() && c.size() == 3 && c[0].is_number() && c[1].is_number() && c[2].is_number())
                    layout.clearings.push_back({{c[0].get<float>(), c[1].get<float>()}, c[2].get<float>()});
                else
                    log::warn("ASSETS", spec.dump() + ": a clearing should be [x, z, radius]; skipped");
            }
        } else {
            log::warn("ASSETS", spec.dump() + ": 'clearings' should be a list; using the default");
        }
    }
    if (!custom)
        for (const Clearing& c : kDefaults) layout.clearings.push_back({c.centre * k, c.radius * k});
    return layout;
}

}  // namespace hunt::gen
