/*
 * Loads baked tiles into Detour and answers lookups, path searches and short moves on the result.
 * load builds a mesh and its query object aside and installs both only once every step has
 * succeeded. A point is first turned into a polygon by nearest, and that polygon is what findPath,
 * moveAlong and height need; calculatePath and samplePosition do the lookup themselves. Path
 * searches write to buffers shared through Impl, so even const calls on one NavMesh must not
 * overlap across threads.
 */
#include "platform/nav/NavMesh.h"

#include "platform/core/Log.h"
#include "platform/nav/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <cstring>
#include <type_traits>

namespace hunt {

// The header spells the type as uint32_t to keep Detour out of it; a Detour built with 64-bit
// references stops the build here.
static_assert(std::is_same_v<NavPoly, dtPolyRef>, "NavPoly must be Detour's polygon reference");

namespace {
// A longer route is cut to its first 1024 polygons; its last one is then not the end polygon, so
// findPath reports it as Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxSearchNodes = 4096;

struct NavMeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
}  // namespace

struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
    // Keeps a raw pointer to the mesh, so it is declared after it and destroyed before it.
    std::unique_ptr<dtNavMeshQuery, NavMeshFree> query;
    // Left at Detour's defaults: a polygon whose flags are all zero is never found or crossed.
    dtQueryFilter filter;
    // Scratch for path searches, kept to spare an allocation per search.
    mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    mutable std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
};

NavMesh::NavMesh() : m_impl(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::load(const NavMeshData& data) {
    auto mesh = std::unique_ptr<dtNavMesh, NavMeshFree>(dtAllocNavMesh());
    dtNavMeshParams params{};
    std::memcpy(params.orig, &data.origin.x, sizeof params.orig);
    params.tileWidth = data.tileWidth;
    params.tileHeight = data.tileWidth;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolys;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        log::error("NAV", "Detour refused the navigation mesh parameters");
        return false;
    }
    for (const auto& tile : data.tiles) {
        // Detour links tiles in place and, with DT_TILE_FREE_DATA, frees them itself, so each
        // needs its own dtAlloc copy.
        auto* copy = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data(), tile.size());
        if (dtStatusFailed(mesh->addTile(copy, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // A refused tile still belongs to the caller.
            dtFree(copy);
            log::error("NAV", "Detour refused a tile of the navigation mesh");
            return false;
        }
    }
    auto query = std::unique_ptr<dtNavMeshQuery, NavMeshFree>(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
        log::error("NAV", "Detour could not set up its queries");
        return false;
    }
    // Reached only on full success, so a failed load leaves the earlier mesh in use. Moving the
    // owner keeps the address the query was given.
    m_impl->mesh = std::move(mesh);
    m_impl->query = std::move(query);
    return true;
}

bool NavMesh::loaded() const { return m_impl->query != nullptr; }

int NavMesh::tileCount() const {
    if (!m_impl->mesh) return 0;
    int count = 0;
    const dtNavMesh& mesh = *m_impl->mesh;
    // getMaxTiles is the capacity; a slot without a header is empty.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

NavPoly NavMesh::nearest(const Vec3& point, const Vec3& extent, Vec3& onMesh) const {
    if (!loaded()) return 0;
    dtPolyRef ref = 0;
    float nearestPoint[3];
    // Detour also reports success when the box holds no polygon, leaving the reference 0.
    if (dtStatusFailed(
            m_impl->query->findNearestPoly(&point.x, &extent.x, &m_impl->filter, &ref, nearestPoint)) ||
        !ref)
        return 0;
    onMesh = Vec3(nearestPoint[0], nearestPoint[1], nearestPoint[2]);
    return ref;
}

void NavMesh::findPath(NavPoly startPoly, const Vec3& start, NavPoly endPoly, const Vec3& end,
                       NavMeshPath& path) const {
    path.clear();
    if (!loaded() || !startPoly || !endPoly) return;
    Impl& impl = *m_impl;
    int polyCount = 0;
    dtStatus status = impl.query->findPath(startPoly, endPoly, &start.x, &end.x, &impl.filter,
                                           impl.polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return;
    bool complete =
        !dtStatusDetail(status, DT_PARTIAL_RESULT) && impl.polys[size_t(polyCount - 1)] == endPoly;
    // A partial path ends at the point of its last polygon nearest to the target.
    Vec3 goal = end;
    if (!complete)
        impl.query->closestPointOnPoly(impl.polys[size_t(polyCount - 1)], &end.x, &goal.x, nullptr);
    int cornerCount = 0;
    status = impl.query->findStraightPath(&start.x, &goal.x, impl.polys.data(), polyCount,
                                          impl.corners.data(), nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return;
    path.corners.reserve(size_t(cornerCount));
    // Corners are packed x, y, z: corner 2 is floats 6 to 8.
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(impl.corners[size_t(i) * 3], impl.corners[size_t(i) * 3 + 1],
                                  impl.corners[size_t(i) * 3 + 2]);
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
}

NavPoly NavMesh::moveAlong(NavPoly poly, const Vec3& from, const Vec3& to, Vec3& reached) const {
    // Set first, so a failed move leaves the caller where it stood.
    reached = from;
    if (!loaded() || !poly) return poly;
    dtPolyRef visited[16];
    int visitedCount = 0;
    float result[3];
    if (dtStatusFailed(m_impl->query->moveAlongSurface(poly, &from.x, &to.x, &m_impl->filter, result, visited,
                                                       &visitedCount, 16)) ||
        visitedCount == 0)
        return poly;
    // Detour does not fit this point to the surface height; height() on the returned polygon does.
    reached = Vec3(result[0], result[1], result[2]);
    return visited[visitedCount - 1];
}

bool NavMesh::height(NavPoly poly, const Vec3& point, float& y) const {
    return loaded() && poly && dtStatusSucceed(m_impl->query->getPolyHeight(poly, &point.x, &y));
}

bool NavMesh::calculatePath(const Vec3& from, const Vec3& target, NavMeshPath& path) const {
    path.clear();
    Vec3 start, end;
    NavPoly startPoly = nearest(from, kSearchExtent, start);
    NavPoly endPoly = nearest(target, kSearchExtent, end);
    if (!startPoly || !endPoly) return false;
    findPath(startPoly, start, endPoly, end, path);
    // A Partial path returns false, yet its corners are filled in and usable.
    return path.status == NavMeshPathStatus::Complete;
}

bool NavMesh::samplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    // Written as a negation so that NaN is refused too.
    if (!(maxDistance > 0.0f)) return false;
    Vec3 onMesh;
    if (!nearest(point, Vec3(maxDistance), onMesh)) return false;
    float distance = glm::length(onMesh - point);
    // The search box reaches past the radius at its corners: with maxDistance 1, an offset of
    // (0.9, 0, 0.9) is inside the box but 1.27 away.
    if (distance > maxDistance) return false;
    hit.position = onMesh;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

}  // namespace hunt
