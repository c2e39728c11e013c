#pragma once
// ScatterPlacement: where a hunting ground's plants and stones go. Points are drawn from the rule's
// own seed over a heightmap, then kept or dropped by height above the water, slope, the open ground
// and the woodland of the ground's plan (GroundPlan.h), and the room other scattered things already
// take. The same rules on the same ground always give the same places.

#include "platform/content/Heightmap.h"
#include "platform/procgen/ForestLayout.h"
#include "platform/procgen/GroundPlan.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace hunt::gen {

struct ScatterRules {
    /// Places wanted; fewer come out when the ground has no room for them.
    int count = 100;
    uint32_t seed = 1;
    float minScale = 0.8f, maxScale = 1.2f;
    /// -1: only in the open, 0: anywhere, 1: only in the woods (chance follows the woodland).
    float woodland = 1.0f;
    /// May stand in a clearing (grass, flowers); trees and bushes do not.
    bool inClearings = false;
    /// Metres of ground above the water level, at least; below 0 lets it stand in shallow water.
    float waterMargin = 0.8f;
    /// Steepest ground, degrees.
    float maxSlope = 32.0f;
    /// Metres kept free around each place (times its scale); 0 takes no room and needs none.
    float spacing = 3.0f;
    /// Metres from the map's edge.
    float edgeMargin = 3.0f;
    /// Metres sunk into the ground (times the scale), so roots do not float on slopes.
    float sink = 0.1f;
    /// Metres above the water level it stays within (reeds along a shore); 0: no limit.
    float shoreBand = 0.0f;
};

struct ScatterPlace {
    /// In the heightmap's space, on the ground.
    Vec3 position{0.0f};
    /// Degrees about Y.
    float rotationY = 0.0f;
    float scale = 1.0f;
};

/// The ground's height at (x, z) on its triangles, split as the terrain mesh and its collider split
/// each cell (from (i + 1, j) to (i, j + 1)); Heightmap::sample blends the four corners instead.
float groundHeight(const Heightmap& ground, float x, float z);

/// Room taken on the ground by what was scattered or placed before: circles on a coarse grid.
class ScatterOccupancy {
public:
    bool isFree(Vec2 p, float radius) const;
    void add(Vec2 p, float radius);
    size_t size() const { return m_count; }

private:
    static constexpr float kCell = 8.0f;
    struct Circle {
        Vec2 centre;
        float radius;
    };
    static int64_t key(int x, int z) { return (int64_t(x) << 32) ^ int64_t(uint32_t(z)); }
    std::unordered_map<int64_t, std::vector<Circle>> m_cells;
    float m_largest = 0.0f;
    size_t m_count = 0;
};

/// The places for one rule set. `plan` steers water, woodland and open ground; with none, there is
/// no water and the whole ground counts as half wooded. Kept places are added to `occupancy` when
/// their spacing is above 0.
std::vector<ScatterPlace> scatterPlaces(const Heightmap& ground, const GroundPlan* plan,
                                        const ScatterRules& rules, ScatterOccupancy& occupancy);
/// The same over a forest's layout.
std::vector<ScatterPlace> scatterPlaces(const Heightmap& ground, const std::optional<ForestLayout>& layout,
                                        const ScatterRules& rules, ScatterOccupancy& occupancy);

}  // namespace hunt::gen
