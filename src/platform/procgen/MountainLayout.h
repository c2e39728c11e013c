#pragma once
// MountainLayout: the plan of the snowy mountain ground. A high valley of rolling snowfields and
// conifer woods climbs towards the peaks along the north; ridges close it in on every side, steep
// and bare of trees towards their crests. A small tarn lies in a basin in the south-west.
//
//   {"heightmap": "mountain", "size": 400, "resolution": 161, "seed": 11, "waterLevel": 36,
//    "tarn": [120, 95, 26], "meadows": [[200, 150, 36], ...], "relief": 1}
// Positions are in the heightmap's local space; the defaults describe the 400 m ground and scale
// with "size".

#include "platform/core/Math.h"
#include "platform/procgen/GroundPlan.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace hunt::gen {

struct MountainLayout {
    float size = 400.0f;
    /// Height of the tarn's surface in metres.
    float waterLevel = 36.0f;
    Vec2 tarnCentre{120.0f, 95.0f};
    float tarnRadius = 26.0f;
    /// Open snowfields, gentler than the ground around them and free of trees.
    std::vector<Clearing> meadows;
    /// Width of the band along the edges where the ridges rise.
    float ridgeWidth = 90.0f;
    /// Scales the slopes' height (1: the standard ground).
    float relief = 1.0f;
    uint32_t seed = 11;

    /// The ground's height at `p` before it is sampled into the grid.
    float heightAt(Vec2 p) const;
    /// Distance from the tarn's middle over its roughened radius: below 1 lies under water.
    float tarnDistance(Vec2 p) const;
    /// The snowfields: 1 at their middle.
    float clearingWeight(Vec2 p) const;
    float edgeWeight(Vec2 p) const { return edgeBand(p, size, ridgeWidth); }
    /// Conifer woods in patches over the lower slopes, thinning out towards the crests.
    float woodland(Vec2 p) const;
    /// Snow over everything the slope lets it lie on: blue in the hollows, trodden under the
    /// trees, blown off in patches on the lower ground; grey rock on the crags.
    Color groundColour(Vec2 p, float height, const Vec3& normal, float water) const;
    /// Fresh snow lies soft: its facets stray far less in brightness than rock and earth do.
    float facetShade(Vec2 p, float height, const Vec3& normal, float water) const;
};

MountainLayout mountainLayout(const nlohmann::ordered_json& spec);

}  // namespace hunt::gen
