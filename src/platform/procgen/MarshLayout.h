#pragma once
// MarshLayout: the plan of the marsh by the river. Low wet ground barely above the water, with
// pools, reed beds along every shore and groves of alder on the drier hummocks; a slow river
// winds down the east side, and low banks close the map in.
//
//   {"heightmap": "marsh", "size": 400, "resolution": 161, "seed": 5, "waterLevel": 3,
//    "river": [[345, -10], [320, 90], ...], "riverWidth": 26, "pools": [[150, 120, 16], ...],
//    "meadows": [[190, 210, 30], ...]}
// Positions are in the heightmap's local space; the defaults describe the 400 m ground and scale
// with "size".

#include "platform/core/Math.h"
#include "platform/procgen/GroundPlan.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace hunt::gen {

struct MarshLayout {
    float size = 400.0f;
    /// Height of the river's and the pools' surface in metres.
    float waterLevel = 3.0f;
    /// The river's centre line, from one edge of the map to another.
    std::vector<Vec2> river;
    /// Metres from bank to bank (its banks wander by a few metres).
    float riverWidth = 26.0f;
    std::vector<Clearing> pools;
    /// Open wet meadows.
    std::vector<Clearing> meadows;
    /// Width of the band along the edges where the banks rise.
    float ridgeWidth = 45.0f;
    float relief = 1.0f;
    uint32_t seed = 5;

    float heightAt(Vec2 p) const;
    /// Metres from `p` to the river's bank: below 0 in the river.
    float riverDistance(Vec2 p) const;
    /// The nearest pool's distance from its middle over its roughened radius: below 1 under water.
    float poolDistance(Vec2 p) const;
    /// Metres to the nearest shore of the river or a pool, roughly; 0 on the water.
    float shoreDistance(Vec2 p) const;
    float edgeWeight(Vec2 p) const { return edgeBand(p, size, ridgeWidth); }
    /// Open ground: the meadows and the reed beds along every shore.
    float clearingWeight(Vec2 p) const;
    /// Alder groves on the hummocks, thicker on the banks at the edges; none by the water.
    float woodland(Vec2 p) const;
    /// Lush wet grass, boggy dark patches, pale reed beds by the water and mud at its edge.
    Color groundColour(Vec2 p, float height, const Vec3& normal, float water) const;

private:
    /// 0 to 1: where the drier hummocks rise.
    float hummock(Vec2 p) const;
};

MarshLayout marshLayout(const nlohmann::ordered_json& spec);

}  // namespace hunt::gen
