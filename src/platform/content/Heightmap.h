#pragma once
// Heightmap: the ground of a hunting map as a square grid of heights, made by a generator
// ({"heightmap": "hills", "size": 400, "resolution": 129, "height": 25, "seed": 3}). The terrain's
// collider, its drawn mesh and the navigation bake all read the same heights.
//
// The grid spans [0, size] on X and Z in the terrain object's local space; sample i, j sits at
// x = i * size / (resolution - 1), z = j * size / (resolution - 1).

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <vector>

namespace hunt {

class Heightmap : public Asset {
public:
    static constexpr const char* kKind = "heightmap";

    /// Side length in metres.
    float size = 100.0f;
    /// Samples per side (at least 2).
    int resolution = 2;
    /// resolution * resolution heights in metres, row by row along X (index j * resolution + i).
    std::vector<float> heights;

    float at(int i, int j) const { return heights[size_t(j * resolution + i)]; }
    float spacing() const { return size / float(resolution - 1); }
    /// Height at a local point, interpolated between samples; clamped at the edges.
    float sample(float x, float z) const;
    /// Upward surface normal at a local point.
    Vec3 normal(float x, float z) const;
    float minHeight() const;
    float maxHeight() const;
};

}  // namespace hunt
