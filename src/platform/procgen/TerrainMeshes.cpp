// Ground meshes: "terrain" (the drawn ground of a heightmap, coloured by slope, height and the
// ground's plan, GroundPlan.h) and "water" (a flat surface for the lake).
//
//   {"mesh": "terrain", "heightmap": {...heightmap spec...}, "chunks": 4, "chunk": [1, 2],
//    "waterLevel": 4}
// The whole terrain has a part "chunk_I_J" per chunk; with "chunk" only that chunk is made, so a
// scene can give each chunk its own object and let the renderer skip those out of view. Vertices
// stay in the heightmap's space either way.

#include "platform/content/Heightmap.h"
#include "platform/core/Log.h"
#include "platform/procgen/GeneratorParams.h"
#include "platform/procgen/GroundPlan.h"
#include "platform/procgen/MeshGenerators.h"
#include "platform/procgen/Noise.h"
#include "platform/procgen/Palette.h"
#include "platform/procgen/ShapeBuilder.h"
#include "platform/render/MeshLod.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hunt::gen {

namespace {

using namespace palette;

struct GroundPainter {
    const Heightmap& map;
    /// The ground's plan; null: plain grassy hills.
    const GroundPlan* plan;
    float waterLevel;
    uint32_t seed;

    Color colourAt(Vec2 p, float h, const Vec3& n) const {
        Color c;
        float shade = GroundPlan::kFacetShade;
        if (plan) {
            c = plan->groundColour(p, h, n, waterLevel);
            shade = plan->facetShade(p, h, n, waterLevel);
        } else {
            c = lerp(kGrass, kGrassLush, fbm(p / 30.0f, seed, 3) * 1.8f - 0.5f);
            c = lerp(c, kGrassDry, smoothstep(0.55f, 0.75f, fbm(p / 85.0f, seed + 5u, 2)) * 0.7f);
            c = slopeAndShore(c, h, n, waterLevel);
        }
        // Each facet a shade lighter or darker, for the low-poly look.
        int ix = int(std::floor(p.x * 4.0f)), iz = int(std::floor(p.y * 4.0f));
        float k = 1.0f + shade * (2.0f * hashUnit(ix, iz, seed + 9u) - 1.0f);
        return Color(glm::clamp(Vec3(c) * k, Vec3(0.0f), Vec3(1.0f)), 1.0f);
    }
};

/// One chunk's cells, `step` samples a cell (the last cell of a row may be shorter, so a chunk
/// covers the same ground at every step). A coarse chunk keeps every sample along its own edges,
/// its edge cells fanned about their middle, so it meets a neighbour drawn at any step without a
/// slit. A `skirt` deeper than 0 hangs a strip of that many metres from each edge.
void addChunk(ShapeBuilder& b, const GroundPainter& painter, int i0, int i1, int j0, int j1, int step,
              float skirt) {
    const Heightmap& map = painter.map;
    float s = map.spacing();
    auto corner = [&](int i, int j) {
        i = std::min(i, map.resolution - 1);
        j = std::min(j, map.resolution - 1);
        return Vec3(float(i) * s, map.at(i, j), float(j) * s);
    };
    auto face = [&](const Vec3& a, const Vec3& c1, const Vec3& c2) {
        Vec3 n = glm::normalize(glm::cross(c1 - a, c2 - a));
        if (n.y < 0) n = -n;
        Vec3 mid = (a + c1 + c2) / 3.0f;
        b.triangle(a, c1, c2, painter.colourAt(Vec2(mid.x, mid.z), mid.y, n), Vec3(0, 1, 0));
    };
    std::vector<Vec3> rim;
    for (int j = j0; j < j1; j += step) {
        int jn = std::min(j + step, j1);
        for (int i = i0; i < i1; i += step) {
            int in = std::min(i + step, i1);
            Vec3 p00 = corner(i, j), p10 = corner(in, j), p01 = corner(i, jn), p11 = corner(in, jn);
            bool edge = i == i0 || in == i1 || j == j0 || jn == j1;
            if (step == 1 || !edge) {
                // Split along (i + 1, j) - (i, j + 1), as the terrain's collider and the navigation
                // bake do, so feet stand exactly on the drawn ground.
                face(p00, p10, p01);
                face(p10, p11, p01);
                continue;
            }
            // Round the cell: every sample along a side on the chunk's edge, the corners elsewhere.
            rim.clear();
            for (int k = i; k < in; k += j == j0 ? 1 : in - i) rim.push_back(corner(k, j));
            for (int k = j; k < jn; k += in == i1 ? 1 : jn - j) rim.push_back(corner(in, k));
            for (int k = in; k > i; k -= jn == j1 ? 1 : in - i) rim.push_back(corner(k, jn));
            for (int k = jn; k > j; k -= i == i0 ? 1 : jn - j) rim.push_back(corner(i, k));
            Vec3 mid = (p00 + p10 + p01 + p11) * 0.25f;
            for (size_t k = 0; k < rim.size(); ++k) face(mid, rim[k], rim[(k + 1) % rim.size()]);
        }
    }
    if (skirt <= 0.0f) return;
    const Vec3 down(0.0f, skirt, 0.0f);
    auto strip = [&](const Vec3& p, const Vec3& q, const Vec3& outward) {
        Vec3 mid = (p + q) * 0.5f;
        Color c = painter.colourAt(Vec2(mid.x, mid.z), mid.y, Vec3(0, 1, 0));
        b.quad(p, q, q - down, p - down, Color(Vec3(c) * 0.8f, 1.0f), outward);
    };
    for (int i = i0; i < i1; i += step) {
        int in = std::min(i + step, i1);
        strip(corner(i, j0), corner(in, j0), Vec3(0, 0, -1));
        strip(corner(i, j1), corner(in, j1), Vec3(0, 0, 1));
    }
    for (int j = j0; j < j1; j += step) {
        int jn = std::min(j + step, j1);
        strip(corner(i0, j), corner(i0, jn), Vec3(-1, 0, 0));
        strip(corner(i1, j), corner(i1, jn), Vec3(1, 0, 0));
    }
}

void makeTerrain(Mesh& mesh, const Json& spec) {
    Json mapSpec = spec.is_object() && spec.contains("heightmap") ? spec["heightmap"] : Json("hills");
    std::shared_ptr<Heightmap> map;
    try {
        map = std::dynamic_pointer_cast<Heightmap>(AssetLibrary::get("heightmap", mapSpec));
    } catch (const std::exception& e) {
        log::warn("ASSETS", spec.dump() + ": " + e.what() + "; using flat hills");
    }
    if (!map) map = std::dynamic_pointer_cast<Heightmap>(AssetLibrary::get("heightmap", "hills"));

    std::unique_ptr<GroundPlan> plan = groundPlan(mapSpec);
    float water = number(spec, "waterLevel", plan ? plan->waterHeight() : -1e6f);
    GroundPainter painter{*map, plan.get(), water, seedOf(mapSpec, 1)};

    int chunks = std::clamp(integer(spec, "chunks", 4), 1, 16);
    int step = std::clamp(integer(spec, "step", 1), 1, 16);
    float skirt = std::clamp(number(spec, "skirt", 0.0f), 0.0f, 50.0f);
    int cells = map->resolution - 1;
    auto edge = [&](int k) { return cells * k / chunks; };

    ShapeBuilder b(mesh, seedOf(spec));
    int onlyI = -1, onlyJ = -1;
    if (spec.is_object() && spec.contains("chunk")) {
        const Json& c = spec["chunk"];
        if (c.is_array() && c.size() == 2 && c[0].is_number_integer() && c[1].is_number_integer() &&
            c[0].get<int>() >= 0 && c[0].get<int>() < chunks && c[1].get<int>() >= 0 &&
            c[1].get<int>() < chunks) {
            onlyI = c[0].get<int>();
            onlyJ = c[1].get<int>();
        } else {
            log::warn("ASSETS", spec.dump() + ": 'chunk' should be [i, j] below 'chunks'; making them all");
        }
    }
    for (int cj = 0; cj < chunks; ++cj) {
        for (int ci = 0; ci < chunks; ++ci) {
            if (onlyI >= 0 && (ci != onlyI || cj != onlyJ)) continue;
            int i0 = edge(ci), i1 = ci + 1 == chunks ? cells : edge(ci + 1);
            int j0 = edge(cj), j1 = cj + 1 == chunks ? cells : edge(cj + 1);
            float s = map->spacing();
            Vec3 pivot(float(i0 + i1) * 0.5f * s, 0.0f, float(j0 + j1) * 0.5f * s);
            pivot.y = map->sample(pivot.x, pivot.z);
            b.beginPart("chunk_" + std::to_string(ci) + "_" + std::to_string(cj), pivot);
            addChunk(b, painter, i0, i1, j0, j1, step, skirt);
            b.endPart();
        }
    }
}

/// {"mesh": "water", "size": 120, "length": 80, "resolution": 8, "color": [r, g, b, a]}: a flat
/// surface at height 0, centred on the origin, facing up.
void makeWater(Mesh& mesh, const Json& spec) {
    float width = std::max(number(spec, "size", 100.0f), 0.01f);
    float length = std::max(number(spec, "length", width), 0.01f);
    int n = std::clamp(integer(spec, "resolution", 8), 1, 128);
    Color col = color(spec, "color", kWater);
    ShapeBuilder b(mesh, seedOf(spec));
    b.beginPart("water", Vec3(0.0f));
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            float x0 = -width * 0.5f + width * float(i) / float(n),
                  x1 = -width * 0.5f + width * float(i + 1) / float(n);
            float z0 = -length * 0.5f + length * float(j) / float(n),
                  z1 = -length * 0.5f + length * float(j + 1) / float(n);
            b.quad(Vec3(x0, 0, z0), Vec3(x1, 0, z0), Vec3(x1, 0, z1), Vec3(x0, 0, z1), col, Vec3(0, 1, 0));
        }
    }
    b.endPart();
}

/// Far chunks: every second, then every fourth sample inside, every one along the edges.
Json coarserTerrain(const Json& spec, int level) {
    if (level > 2 || integer(spec, "step", 1) != 1) return nullptr;
    Json coarser = spec;
    coarser["step"] = 1 << level;
    return coarser;
}

[[maybe_unused]] const bool kRegistered =
    (registerMeshGenerator("terrain", makeTerrain), registerMeshGenerator("water", makeWater),
     render::registerCoarserMesh("terrain", coarserTerrain), true);

}  // namespace

}  // namespace hunt::gen
