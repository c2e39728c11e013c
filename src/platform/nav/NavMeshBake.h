#pragma once
// NavMeshBake: from a scene's walkable geometry to a Detour navigation mesh (with Recast), and the
// .nav file it is kept in. Used by tools/navbake at build time and by NavMeshWorld at load.
//
// The mesh is made of square tiles of `tileSize` cells, each baked on its own from the triangles
// that reach into it. The file holds a hash of what it was baked from (the triangles and the
// settings), so a scene edited since the build is recognised (NavMeshWorld.h says what follows).

#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace hunt {

class Scene;

/// A baked mesh: Detour's parameters and tile data, and the hash of the bake's input.
struct NavMeshData {
    uint64_t inputHash = 0;
    Vec3 origin{0.0f};
    /// Side of one tile, metres.
    float tileWidth = 0.0f;
    int maxTiles = 0;
    int maxPolys = 0;
    /// Detour tile data, one entry a tile that has walkable polygons.
    std::vector<std::vector<unsigned char>> tiles;
};

/// The walkable geometry of the scene's shown objects, in world space (see NavMeshSurface.h).
void collectNavGeometry(Scene& scene, const NavMeshSurface& surface, TriangleList& out);
/// The hash a bake of `geometry` with `settings` would carry.
uint64_t navInputHash(const TriangleList& geometry, const NavBakeSettings& settings);
/// Bakes `geometry`. False, with a log line, when nothing is walkable or Recast fails.
bool bakeNavMesh(const TriangleList& geometry, const NavBakeSettings& settings, NavMeshData& out);

/// Where the build keeps the mesh of a scene: generated/scenes/<stem of the scene's file>.nav.
std::filesystem::path navFileFor(const Scene& scene);
std::filesystem::path navFileFor(const std::filesystem::path& sceneFile);
/// Written to a temporary file beside `path`, then moved into place. False, logged, on failure.
bool writeNavFile(const std::filesystem::path& path, const NavMeshData& data);
/// False (quietly when the file is missing, with a log line when it is damaged).
bool readNavFile(const std::filesystem::path& path, NavMeshData& data);

}  // namespace hunt
