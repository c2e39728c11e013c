#pragma once
// NavMesh: a loaded Detour navigation mesh and the queries agents and game code ask of it. Points
// off the mesh are looked for within kSearchExtent of it (2 m across, 4 m up and down); farther
// than that a point has no place on the mesh.

#include "platform/core/Math.h"
#include "platform/nav/NavMeshPath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hunt {

struct NavMeshData;

/// A polygon of the mesh (Detour's reference); 0 for none.
using NavPoly = uint32_t;

class NavMesh {
public:
    /// Half-size of the box searched for the mesh around a point, metres.
    static constexpr Vec3 kSearchExtent{2.0f, 4.0f, 2.0f};

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// False, logged, when Detour refuses the data.
    bool load(const NavMeshData& data);
    bool loaded() const;
    int tileCount() const;

    /// The polygon under or nearest to `point` within `extent`, and the nearest point on it.
    NavPoly nearest(const Vec3& point, const Vec3& extent, Vec3& onMesh) const;
    /// A path between two points on the mesh. Complete when it ends on `endPoly`.
    void findPath(NavPoly startPoly, const Vec3& start, NavPoly endPoly, const Vec3& end,
                  NavMeshPath& path) const;
    /// From `from` on `poly` towards `to`, sliding along walls; returns the polygon reached.
    NavPoly moveAlong(NavPoly poly, const Vec3& from, const Vec3& to, Vec3& reached) const;
    /// Height of the mesh surface at `point` on `poly`; false when the point is outside it.
    bool height(NavPoly poly, const Vec3& point, float& y) const;

    /// A path from `from` to `target`, both looked up on the mesh first. True when complete.
    bool calculatePath(const Vec3& from, const Vec3& target, NavMeshPath& path) const;
    /// The nearest point of the mesh within `maxDistance` of `point`.
    bool samplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace hunt
