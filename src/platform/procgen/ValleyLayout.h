#pragma once
// ValleyLayout: the plan of the open valley. A broad floor of meadow runs the length of the map
// from south to north, bending gently; long slopes climb to ridges on the east and the west, and
// low rises close its ends. Trees stand alone or in small groves, a pond lies on the floor.
//
//   {"heightmap": "valley", "size": 400, "resolution": 161, "seed": 3, "waterLevel": 10,
//    "pond": [232, 252, 20], "floorWidth": 150, "meadows": [[200, 120, 40], ...]}
// Positions are in the heightmap's local space; the defaults describe the 400 m ground and scale
// with "size".

#include "platform/core/Math.h"
#include "platform/procgen/GroundPlan.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace hunt::gen {

struct ValleyLayout {
    float size = 400.0f;
    /// Height of the pond's surface in metres.
    float waterLevel = 10.0f;
    Vec2 pondCentre{232.0f, 252.0f};
    float pondRadius = 20.0f;
    /// Metres across the flat floor, from the foot of one slope to the other.
    float floorWidth = 150.0f;
    std::vector<Clearing> meadows;
    /// Width of the rises that close the valley's ends.
    float endWidth = 45.0f;
    float relief = 1.0f;
    uint32_t seed = 3;

    float heightAt(Vec2 p) const;
    /// The floor's middle line: its x at a given z.
    float axisX(float z) const;
    /// 0 on the floor, rising to 1 up the slopes towards the ridges.
    float slopeWeight(Vec2 p) const;
    /// 1 at the valley's north and south ends, falling to 0 at `endWidth` inside them.
    float endWeight(Vec2 p) const;
    float pondDistance(Vec2 p) const;
    float clearingWeight(Vec2 p) const { return circleWeight(meadows, p); }
    /// Lone trees and small groves on the floor, more of them up the slopes.
    float woodland(Vec2 p) const;
    /// Summer grass, gold where it has dried, fresher in the meadows.
    Color groundColour(Vec2 p, float height, const Vec3& normal, float water) const;
};

ValleyLayout valleyLayout(const nlohmann::ordered_json& spec);

}  // namespace hunt::gen
