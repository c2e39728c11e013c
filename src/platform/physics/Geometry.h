#pragma once
// Small geometric helpers shared by the colliders' nearest-point queries and their triangle lists.

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace hunt::geometry {

/// The point of segment [a, b] nearest to `p`.
Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
/// The point of triangle (a, b, c) nearest to `p`.
Vec3 closestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);

/// Triangles come out facing outwards: (b - a) x (c - a) points out of the shape, as the navigation
/// bake expects of walkable tops.

/// Appends an axis-aligned box around `center` with half extents `half`.
void appendBox(TriangleList& out, const Vec3& center, const Vec3& half);
/// Appends an upright prism of `sides` sides standing for a sphere or capsule along `axis` (0, 1, 2):
/// a coarse stand-in, enough for an obstacle in the navigation bake.
void appendPrism(TriangleList& out, const Vec3& center, float radius, float halfLength, int axis,
                 int sides = 8);

}  // namespace hunt::geometry
