/*
 * Maps each vertex to a grid cell, averages the positions that share a cell, then walks the index
 * list again and rebuilds the triangles whose corners lie in three different cells. The source
 * mesh is only read. The result is either a new, finished mesh or null, so a caller needs to be
 * ready to keep the full mesh.
 */
#include "platform/render/MeshSimplify.h"

#include "platform/content/Mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace hunt::render {

std::shared_ptr<Mesh> simplifyMesh(const Mesh& mesh, int cellsAcross) {
    if (mesh.indices.size() < 3 || cellsAcross < 1) return nullptr;
    Vec3 lo = mesh.boundsMin, hi = mesh.boundsMax;
    if (mesh.vertices.size() && lo == hi)
        for (const MeshVertex& v : mesh.vertices)
            lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    Vec3 extent = hi - lo;
    float cell = std::max({extent.x, extent.y, extent.z}) / float(cellsAcross);
    if (cell <= 0.0f) return nullptr;

    // Each vertex's cell, and each cell's mean position.
    auto cellOf = [&](const Vec3& p) {
        // With an extent of 8 and 4 cells across, a cell is 2 wide: x = 3 above the low corner
        // gives index 1, and x = 8 gives index 4.
        Vec3 c = glm::floor((p - lo) / cell);
        return (int64_t(c.x) * 73856093) ^ (int64_t(c.y) * 19349663) ^ (int64_t(c.z) * 83492791);
    };
    std::unordered_map<int64_t, std::pair<Vec3, int>> sums;
    std::vector<int64_t> vertexCell(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        vertexCell[i] = cellOf(mesh.vertices[i].position);
        auto& s = sums[vertexCell[i]];
        s.first += mesh.vertices[i].position;
        ++s.second;
    }
    auto mean = [&](size_t v) {
        const auto& s = sums[vertexCell[v]];
        return s.first / float(s.second);
    };

    auto out = std::make_shared<Mesh>();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (vertexCell[a] == vertexCell[b] || vertexCell[b] == vertexCell[c] ||
            vertexCell[a] == vertexCell[c])
            continue;
        Vec3 pa = mean(a), pb = mean(b), pc = mean(c);
        // Means of three different cells can still lie on one line, and such a sliver has no
        // usable normal.
        if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-8f) continue;
        out->addTriangle(pa, pb, pc, mesh.vertices[a].color);
    }
    // Of 100 triangles, 66 kept pass (594 against 600) and 67 do not (603).
    if (out->indices.empty() || out->indices.size() * 3 > mesh.indices.size() * 2) return nullptr;
    out->finish();
    return out;
}

}  // namespace hunt::render
