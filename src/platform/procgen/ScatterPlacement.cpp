/*
 * Draws random candidate points over a heightmap and keeps those that pass the tests for water,
 * slope, plan and room, until enough are kept or the tries run out. Kept circles go into the
 * caller's occupancy, so rule sets run one after another on the same occupancy avoid each other,
 * and their order decides who gets the room first.
 */
#include "platform/procgen/ScatterPlacement.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace hunt::gen {

// Points off the map take the height of the nearest edge. The cell index stops at resolution - 2
// so that i + 1 stays a valid sample; on the far edge tx or tz is then 1.
float groundHeight(const Heightmap& ground, float x, float z) {
    float s = ground.spacing();
    float fx = std::clamp(x / s, 0.0f, float(ground.resolution - 1));
    float fz = std::clamp(z / s, 0.0f, float(ground.resolution - 1));
    int i = std::min(int(fx), ground.resolution - 2), j = std::min(int(fz), ground.resolution - 2);
    float tx = fx - float(i), tz = fz - float(j);
    if (tx + tz <= 1.0f)
        return ground.at(i, j) + (ground.at(i + 1, j) - ground.at(i, j)) * tx +
               (ground.at(i, j + 1) - ground.at(i, j)) * tz;
    float h11 = ground.at(i + 1, j + 1);
    // Measured back from the far corner. On the diagonal, where tx + tz = 1, both formulas give
    // h10 * tx + h01 * tz, so the two triangles meet without a step.
    return h11 + (ground.at(i, j + 1) - h11) * (1 - tx) + (ground.at(i + 1, j) - h11) * (1 - tz);
}

bool ScatterOccupancy::isFree(Vec2 p, float radius) const {
    // A circle is filed only under the cell of its centre, so the search widens by the largest
    // radius added so far. With radius 1.5, largest 2 and p.x = 7 it spans 3.5 to 10.5, cells 0
    // and 1.
    float reach = radius + m_largest;
    int x0 = int(std::floor((p.x - reach) / kCell)), x1 = int(std::floor((p.x + reach) / kCell));
    int z0 = int(std::floor((p.y - reach) / kCell)), z1 = int(std::floor((p.y + reach) / kCell));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            auto it = m_cells.find(key(x, z));
            if (it == m_cells.end()) continue;
            for (const Circle& c : it->second) {
                float d = radius + c.radius;
                Vec2 v = p - c.centre;
                if (glm::dot(v, v) < d * d) return false;
            }
        }
    }
    return true;
}

void ScatterOccupancy::add(Vec2 p, float radius) {
    m_cells[key(int(std::floor(p.x / kCell)), int(std::floor(p.y / kCell)))].push_back({p, radius});
    m_largest = std::max(m_largest, radius);
    ++m_count;
}

std::vector<ScatterPlace> scatterPlaces(const Heightmap& ground, const std::optional<ForestLayout>& layout,
                                        const ScatterRules& rules, ScatterOccupancy& occupancy) {
    std::unique_ptr<GroundPlan> plan = layout ? forestPlan(*layout) : nullptr;
    return scatterPlaces(ground, plan.get(), rules, occupancy);
}

std::vector<ScatterPlace> scatterPlaces(const Heightmap& ground, const GroundPlan* plan,
                                        const ScatterRules& rules, ScatterOccupancy& occupancy) {
    std::vector<ScatterPlace> out;
    if (rules.count <= 0) return out;
    Random random(rules.seed);
    float water = plan ? plan->waterHeight() : -1e9f;
    // The y of a unit normal is the cosine of the slope, so 32 degrees means at least about 0.85.
    float minUp = std::cos(std::clamp(rules.maxSlope, 0.0f, 90.0f) * kDegToRad);
    float lo = std::max(rules.edgeMargin, 0.0f), hi = std::max(ground.size - rules.edgeMargin, lo);
    // Enough tries that sparse rules still find their places; bounded so full ground ends the search.
    int tries = rules.count * 12;
    out.reserve(size_t(rules.count));
    for (int t = 0; t < tries && int(out.size()) < rules.count; ++t) {
        Vec2 p(random.range(lo, hi), random.range(lo, hi));
        float chance = random.value();
        float scale = random.range(rules.minScale, rules.maxScale);
        float yaw = random.range(0.0f, 360.0f);

        float h = groundHeight(ground, p.x, p.y);
        if (h < water + rules.waterMargin) continue;
        if (rules.shoreBand > 0 && h > water + rules.shoreBand) continue;
        if (ground.normal(p.x, p.y).y < minUp) continue;
        float wood = 0.5f;
        if (plan) {
            if (!rules.inClearings && plan->clearingWeight(p) > 0.25f) continue;
            wood = plan->woodland(p);
        }
        // With woodland 1 and wood 0.3 the chance is 0.3; with woodland -0.5 and wood 0.8 it is
        // 0.6.
        float keep =
            rules.woodland >= 0 ? lerp(1.0f, wood, rules.woodland) : lerp(1.0f, 1.0f - wood, -rules.woodland);
        if (chance > keep) continue;
        // Half the spacing each: two places of scale 1 and spacing 3 end up at least 3 m apart.
        float radius = rules.spacing * 0.5f * scale;
        if (radius > 0 && !occupancy.isFree(p, radius)) continue;
        if (radius > 0) occupancy.add(p, radius);
        out.push_back({Vec3(p.x, h - rules.sink * scale, p.y), yaw, scale});
    }
    return out;
}

}  // namespace hunt::gen
