/*
 * Turns a scene's colliders into a tiled Detour mesh and stores it on disk. Colliders are gathered
 * into one triangle list; bakeNavMesh checks the settings, marks the walkable triangles, sorts
 * them into tiles and runs Recast on each tile that has some. The result carries a hash of the
 * triangles and settings, so a caller can compare it with navInputHash of the current scene.
 * Writing and reading go through the same field order, so the two functions must change together.
 * Outputs of baking and reading are assigned only on success.
 */
#include "platform/nav/NavMeshBake.h"

#include "platform/content/ContentPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

namespace hunt {

// [SECTION] What is walkable

namespace {
// Walks the object tree depth first. A hidden object, an agent or an excluded tag ends the walk
// there, so everything below is left out too. The layer test skips just the object's own
// colliders, and its children are still visited.
void collectFrom(const SceneObject& o, const NavMeshSurface& surface, TriangleList& out) {
    if (!o.activeInHierarchy() || o.getComponent<NavMeshAgent>()) return;
    for (const std::string& tag : surface.excludeTags)
        if (o.compareTag(tag)) return;
    if (surface.includeLayers & layers::mask(o.layer())) {
        for (Collider* c : o.getComponents<Collider>()) {
            if (!c->enabled()) continue;
            // What a dynamic body carries moves about; it is no ground to walk on.
            if (Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic()) continue;
            c->appendTriangles(out);
        }
    }
    for (auto& child : o.children()) collectFrom(*child, surface, out);
}
}  // namespace

// Appends to `out` without clearing it, so pass an empty list for a fresh bake.
void collectNavGeometry(Scene& scene, const NavMeshSurface& surface, TriangleList& out) {
    for (auto& root : scene.roots()) collectFrom(*root, surface, out);
}

// Hashes raw bytes in list order, so the same triangles collected in another order give another
// hash. NavBakeSettings goes in whole: its members are all four bytes wide, which leaves no
// padding with undefined content. Keep that true when adding fields.
uint64_t navInputHash(const TriangleList& geometry, const NavBakeSettings& settings) {
    // FNV-1a, 64 bits: enough to tell an edited scene from the one that was baked.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    // Raising this number changes every hash, which makes meshes baked by older rules count as out
    // of date.
    const uint32_t version = 1;
    mix(&version, sizeof version);
    mix(&settings, sizeof settings);
    mix(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vec3));
    mix(geometry.indices.data(), geometry.indices.size() * sizeof(int));
    return h;
}

// [SECTION] Baking

namespace {

// Passes Recast's errors to the log and drops its progress and warning messages; timers are off.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) log::error("NAV", "Recast: " + std::string(message, size_t(length)));
    }
};

// One deleter for all the Recast types, so each early return in bakeTile frees what was built so
// far with the matching Recast function.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Detour's query filter passes a polygon only if it shares a flag with the filter, so a polygon
// with flags 0 can't be walked.
constexpr unsigned short kWalkFlag = 1;

/// One tile's Detour data from the triangles that reach into it; empty when nothing is walkable.
std::vector<unsigned char> bakeTile(BakeContext& ctx, const rcConfig& base, const TriangleList& geometry,
                                    const std::vector<int>& tris, const std::vector<unsigned char>& areas,
                                    int tx, int tz, const NavBakeSettings& s) {
    // The tile's box is widened by the border on each side in x and z, while y keeps the whole
    // scene's range. With 0.4 m cells, 64 cells a tile and a border of 5, tile 1 runs from 23.6 to
    // 53.2 m past the origin: 29.6 m, the 74 cells of cfg.width.
    rcConfig cfg = base;
    const float tileWidth = float(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] = base.bmin[0] + float(tx) * tileWidth - float(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] = base.bmin[2] + float(tz) * tileWidth - float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = base.bmin[0] + float(tx + 1) * tileWidth + float(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] = base.bmin[2] + float(tz + 1) * tileWidth + float(cfg.borderSize) * cfg.cs;

    // The tile's indices point into the vertex list of the whole scene, so all vertices are
    // passed.
    const float* verts = reinterpret_cast<const float*>(geometry.vertices.data());
    const int nverts = int(geometry.vertices.size());
    const int ntris = int(tris.size() / 3);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return {};
    // This filter goes first because it makes low obstacles walkable again and would undo what the
    // ledge filter removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return {};
    // The compact field holds its own copy of the open space, so the voxels can go before the
    // memory-hungry steps.
    solid.reset();
    // Shrinks the ground by the agent's radius, so a path can treat the agent as a point. It must
    // precede the regions, which are built from what is left, and the distance field must precede
    // them as well.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return {};
    // No contours means no walkable region in this tile, which is an ordinary outcome; bakeNavMesh
    // leaves the tile out and goes on.
    if (contours->nconts == 0) return {};
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return {};
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return {};
    if (polys->npolys == 0) return {};
    // Polygons store vertex indices in 16 bits, and 0xffff is reserved as the mark of an unused
    // corner.
    if (polys->nverts >= 0xffff) {
        log::error("NAV", "a tile has too many vertices for Detour; lower tileSize");
        return {};
    }
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own square and
    // neighbouring tiles meet edge to edge.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    // Detour allocated the buffer, so it is copied into a vector and given back through dtFree,
    // not delete.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

// Runs before the cell sizes are used as divisors. A NaN in a checked field fails its comparison
// and is refused too.
bool settingsUsable(const NavBakeSettings& s) {
    bool ok = s.cellSize > 0.01f && s.cellHeight > 0.01f && s.agentRadius >= 0.0f && s.agentHeight > 0.0f &&
              s.agentClimb >= 0.0f && s.agentSlope > 0.0f && s.agentSlope < 90.0f && s.tileSize >= 16 &&
              s.tileSize <= 1024;
    if (!ok)
        log::error("NAV",
                   "NavMeshSurface settings out of range: cell sizes above 0.01, agent height above 0, "
                   "slope between 0 and 90, tileSize from 16 to 1024");
    return ok;
}

}  // namespace

bool bakeNavMesh(const TriangleList& geometry, const NavBakeSettings& s, NavMeshData& out) {
    if (!settingsUsable(s)) return false;
    if (geometry.indices.size() < 3) {
        log::warn("NAV", "nothing to bake: the scene has no walkable geometry");
        return false;
    }
    // Starts inside out, so the first vertex sets both corners.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : geometry.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounding goes to the cautious side: height and radius up, climb down. A radius of 0.5 m on
    // 0.4 m cells is 1.25 cells and becomes 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells: with 0.4 m cells, 64 cells cover about 10 square metres. Smaller
    // islands that don't touch the tile's border are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border lets erosion and region building see past the tile's edge; without it the edge
    // would be eroded like a wall and the tiles would not join.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    // Room above the highest point for an agent standing there.
    cfg.bmax[1] += s.agentHeight;

    const float tileWidth = float(cfg.tileSize) * cfg.cs;
    // A scene with no extent along an axis still gets one tile there.
    const int tilesX = std::max(1, int(std::ceil((hi.x - lo.x) / tileWidth)));
    const int tilesZ = std::max(1, int(std::ceil((hi.z - lo.z) / tileWidth)));
    // Detour needs a power of two. A scene of 100 by 60 m with 25.6 m tiles takes 4 by 3 = 12
    // tiles, so 4 bits and room for 16.
    int tileBits = 0;
    while ((1 << tileBits) < tilesX * tilesZ) ++tileBits;
    if (tileBits > 14) {
        log::error("NAV", "the scene needs " + std::to_string(tilesX * tilesZ) +
                              " tiles, more than Detour can hold; raise tileSize or cellSize");
        return false;
    }

    // Each tile takes the triangles that reach into it or its border.
    const int triangleCount = int(geometry.indices.size() / 3);
    // Zero is Recast's null area, and triangles steeper than the slope limit keep it. They are
    // still rasterized, so they block the way as walls.
    std::vector<unsigned char> areas(size_t(triangleCount), 0);
    BakeContext ctx;
    rcMarkWalkableTriangles(
        &ctx, cfg.walkableSlopeAngle, reinterpret_cast<const float*>(geometry.vertices.data()),
        int(geometry.vertices.size()), geometry.indices.data(), triangleCount, areas.data());
    for (int t = 0; t < triangleCount; ++t) {
        const int* idx = &geometry.indices[size_t(t) * 3];
        float top = std::max({geometry.vertices[size_t(idx[0])].y, geometry.vertices[size_t(idx[1])].y,
                              geometry.vertices[size_t(idx[2])].y});
        // The highest corner decides: with water at 2 m, corners at 1, 1.5 and 1.9 are ruled out,
        // but one corner at 2.1 keeps a shore triangle walkable.
        if (top < s.waterLevel) areas[size_t(t)] = RC_NULL_AREA;
    }
    std::vector<std::vector<int>> tileTris(size_t(tilesX * tilesZ));
    std::vector<std::vector<unsigned char>> tileAreas(tileTris.size());
    const float border = float(cfg.borderSize) * cfg.cs;
    for (int t = 0; t < triangleCount; ++t) {
        const int* idx = &geometry.indices[size_t(t) * 3];
        const Vec3 &a = geometry.vertices[size_t(idx[0])], &b = geometry.vertices[size_t(idx[1])],
                   &c = geometry.vertices[size_t(idx[2])];
        // Widened by the border to match bakeTile's box. With 25.6 m tiles and a 2 m border, a
        // triangle from 20 to 25 m becomes 18 to 27 and goes to tiles 0 and 1.
        float minX = std::min({a.x, b.x, c.x}) - border - lo.x,
              maxX = std::max({a.x, b.x, c.x}) + border - lo.x;
        float minZ = std::min({a.z, b.z, c.z}) - border - lo.z,
              maxZ = std::max({a.z, b.z, c.z}) + border - lo.z;
        // The clamp is needed since the border pushes triangles at the scene's rim past the first
        // or last tile.
        int x0 = std::clamp(int(std::floor(minX / tileWidth)), 0, tilesX - 1);
        int x1 = std::clamp(int(std::floor(maxX / tileWidth)), 0, tilesX - 1);
        int z0 = std::clamp(int(std::floor(minZ / tileWidth)), 0, tilesZ - 1);
        int z1 = std::clamp(int(std::floor(maxZ / tileWidth)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                auto& list = tileTris[size_t(z * tilesX + x)];
                list.insert(list.end(), idx, idx + 3);
                // One area for every three indices added above; rcRasterizeTriangles pairs the two
                // lists by position.
                tileAreas[size_t(z * tilesX + x)].push_back(areas[size_t(t)]);
            }
        }
    }

    NavMeshData data;
    data.inputHash = navInputHash(geometry, s);
    data.origin = lo;
    data.tileWidth = tileWidth;
    data.maxTiles = 1 << tileBits;
    // Tile and polygon numbers share 22 bits of Detour's 32-bit reference. 4 tile bits leave 18,
    // or 262144 polygons a tile; the limit of 14 leaves 8, or 256.
    data.maxPolys = 1 << (22 - tileBits);
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            size_t i = size_t(z * tilesX + x);
            if (tileTris[i].empty()) continue;
            std::vector<unsigned char> tile =
                bakeTile(ctx, cfg, geometry, tileTris[i], tileAreas[i], x, z, s);
            if (!tile.empty()) data.tiles.push_back(std::move(tile));
        }
    }
    if (data.tiles.empty()) {
        log::warn("NAV", "nothing walkable in the scene: every surface is too steep, too low or too small");
        return false;
    }
    out = std::move(data);
    return true;
}

// [SECTION] The .nav file

namespace {
constexpr char kMagic[4] = {'H', 'N', 'A', 'V'};
// Raise this when the field order or a field's size changes, so that readNavFile refuses older
// files.
constexpr uint32_t kFormat = 1;
}  // namespace

// Folder and extension are dropped: "levels/forest.json" gives "forest.nav".
std::filesystem::path navFileFor(const std::filesystem::path& sceneFile) {
    return content::generatedDir() / "scenes" / (sceneFile.stem().string() + ".nav");
}

std::filesystem::path navFileFor(const Scene& scene) {
    return navFileFor(std::filesystem::path(scene.file().empty() ? scene.name() : scene.file()));
}

bool writeNavFile(const std::filesystem::path& path, const NavMeshData& data) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // The block closes the stream before the rename below. A failed open or write leaves the
        // stream in a failed state, so the one test after the flush covers them all.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        auto put = [&out](const void* p, size_t n) {
            out.write(static_cast<const char*>(p), std::streamsize(n));
        };
        uint32_t tileCount = uint32_t(data.tiles.size());
        put(kMagic, sizeof kMagic);
        put(&kFormat, sizeof kFormat);
        put(&data.inputHash, sizeof data.inputHash);
        put(&data.origin, sizeof data.origin);
        put(&data.tileWidth, sizeof data.tileWidth);
        put(&data.maxTiles, sizeof data.maxTiles);
        put(&data.maxPolys, sizeof data.maxPolys);
        put(&tileCount, sizeof tileCount);
        for (auto& tile : data.tiles) {
            uint32_t size = uint32_t(tile.size());
            put(&size, sizeof size);
            put(tile.data(), tile.size());
        }
        out.flush();
        if (!out) {
            log::error("NAV", "cannot write " + temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        log::error("NAV", "cannot move " + temporary.string() + " into place: " + error.message());
        return false;
    }
    return true;
}

// Fills a local copy and moves it to `data` at the end, so a bad file leaves the caller's data as
// it was.
bool readNavFile(const std::filesystem::path& path, NavMeshData& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    auto get = [&in](void* p, size_t n) { return bool(in.read(static_cast<char*>(p), std::streamsize(n))); };
    char magic[4];
    uint32_t format = 0, tileCount = 0;
    NavMeshData read;
    // The chain stops at the first short read or mismatch, so no later field is judged on bytes
    // that were not read. A negative maxTiles counts as 0.
    bool ok = get(magic, sizeof magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
              get(&format, sizeof format) && format == kFormat &&
              get(&read.inputHash, sizeof read.inputHash) && get(&read.origin, sizeof read.origin) &&
              get(&read.tileWidth, sizeof read.tileWidth) && get(&read.maxTiles, sizeof read.maxTiles) &&
              get(&read.maxPolys, sizeof read.maxPolys) && get(&tileCount, sizeof tileCount) &&
              tileCount <= uint32_t(std::max(read.maxTiles, 0));
    for (uint32_t i = 0; ok && i < tileCount; ++i) {
        uint32_t size = 0;
        // The size is checked before memory is allocated for it: a damaged length of 256 MiB or
        // more is refused.
        ok = get(&size, sizeof size) && size > 0 && size < (256u << 20);
        if (!ok) break;
        std::vector<unsigned char> tile(size);
        ok = get(tile.data(), size);
        read.tiles.push_back(std::move(tile));
    }
    if (!ok) {
        log::warn("NAV", path.string() + " is damaged or from another version; baking instead");
        return false;
    }
    data = std::move(read);
    return true;
}

}  // namespace hunt
