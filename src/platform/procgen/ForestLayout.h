#pragma once
// ForestLayout: the plan of a forest map that its heightmap, its ground colours and its tree
// placement all follow: the lake (a basin whose ground lies below the water level), the clearings
// (flatter open ground) and the ridges along the edges that close the map in.
//
// It is read from the forest heightmap's spec, so everything made from the same spec agrees:
//   {"heightmap": "forest", "size": 400, "resolution": 161, "seed": 7, "waterLevel": 4,
//    "lake": [265, 255, 48], "clearings": [[170, 160, 32], ...], "relief": 1}
// Positions are in the heightmap's local space ([0, size] on X and Z); the defaults describe the
// 400 m hunting ground and scale with "size".

#include "platform/core/Math.h"
#include "platform/procgen/GroundPlan.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace hunt::gen {

struct ForestLayout {
    float size = 400.0f;
    /// Height of the lake's surface in metres.
    float waterLevel = 4.0f;
    Vec2 lakeCentre{265.0f, 255.0f};
    /// Radius of the lake's shore line (its outline is roughened by noise).
    float lakeRadius = 48.0f;
    std::vector<Clearing> clearings;
    /// Width of the band along the edges where the ground rises into ridges.
    float ridgeWidth = 70.0f;
    /// Scales the hills' height (1: the standard ground).
    float relief = 1.0f;
    uint32_t seed = 7;

    /// Distance from the lake's centre over its roughened radius: below 1 lies under water.
    float lakeDistance(Vec2 p) const;
    /// 1 at a clearing's centre, falling to 0 past its radius.
    float clearingWeight(Vec2 p) const;
    /// 1 at the map's edge, falling to 0 at `ridgeWidth` inside it.
    float edgeWeight(Vec2 p) const;
    /// How wooded the ground is, 0 to 1: patches of forest, thicker towards the edges, none in the
    /// clearings, the lake or on its shore. Tree placement and the forest floor's colour follow it.
    float woodland(Vec2 p) const;
};

/// The layout a forest heightmap spec describes, with defaults for what it leaves out.
ForestLayout forestLayout(const nlohmann::ordered_json& spec);

/// The forest's plan (GroundPlan.h); `paintSeed` varies the ground's colours.
std::unique_ptr<GroundPlan> forestPlan(const ForestLayout& layout, uint32_t paintSeed = 1);

}  // namespace hunt::gen
