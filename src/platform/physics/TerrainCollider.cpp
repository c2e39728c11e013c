/*
 * Turns a square heightmap into a Bullet heightfield, and answers height, closest-point and
 * triangle requests from the same samples. Heights are stored from the grid's corner, whereas
 * Bullet centres its shape, so shapeOffset links the two spaces and the shape methods add or
 * subtract it. All of them split a cell along the same diagonal, and each checks usable() first.
 */
#include "platform/physics/TerrainCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Geometry.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace hunt {

HUNT_REGISTER_COMPONENT(TerrainCollider) {
    t.base<Collider>();
    t.property("heightmap", &TerrainCollider::heightmap, &TerrainCollider::setHeightmap);
}

void TerrainCollider::setHeightmap(const std::shared_ptr<Heightmap>& heightmap) {
    m_heightmap = heightmap;
    // usable() reads m_heightmap, so the assignment has to come first. Heights from 10 to 30 give
    // 20, the level Bullet puts at the shape's origin.
    m_midHeight = usable() ? 0.5f * (heightmap->minHeight() + heightmap->maxHeight()) : 0.0f;
    shapeChanged();
}

bool TerrainCollider::usable() const {
    const Heightmap* h = m_heightmap.get();
    // Two samples a side make the smallest grid with a cell; the code below relies on that when it
    // clamps to last - 1.
    return h && h->resolution >= 2 && h->size > 0.0f &&
           h->heights.size() == size_t(h->resolution) * size_t(h->resolution);
}

namespace {
/// Height at grid coordinates (gx, gz) in cells, on the two triangles of the cell.
float heightOnCells(const Heightmap& h, float gx, float gz) {
    int last = h.resolution - 1;
    gx = std::clamp(gx, 0.0f, float(last));
    gz = std::clamp(gz, 0.0f, float(last));
    // A point on the far edge belongs to the last cell with a fraction of 1, so i + 1 and j + 1
    // stay inside the grid.
    int i = std::min(int(gx), last - 1), j = std::min(int(gz), last - 1);
    float tx = gx - float(i), tz = gz - float(j);
    float h00 = h.at(i, j), h10 = h.at(i + 1, j), h01 = h.at(i, j + 1), h11 = h.at(i + 1, j + 1);
    // The diagonal runs from h10 to h01. With h00 0, h10 2, h01 4, h11 10, tx 0.75 and tz 0.5, the
    // sum 1.25 picks the second triangle: 10 - 1.5 - 4 = 4.5.
    if (tx + tz <= 1.0f) return h00 + (h10 - h00) * tx + (h01 - h00) * tz;
    return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
}
}  // namespace

float TerrainCollider::surfaceHeight(float x, float z) const {
    if (!usable()) return 0.0f;
    float s = m_heightmap->spacing();
    return heightOnCells(*m_heightmap, x / s, z / s);
}

Vec3 TerrainCollider::shapeOffset(const Vec3& scale) const {
    if (!usable()) return Vec3(0.0f);
    return Vec3(m_heightmap->size * 0.5f, m_midHeight, m_heightmap->size * 0.5f) * scale;
}

Collider::Shape TerrainCollider::makeShape(const Vec3& scale) const {
    if (!usable()) {
        log::warn("PHYSICS",
                  object().path() + ": TerrainCollider has no usable heightmap; it collides with nothing");
        return {};
    }
    const Heightmap& h = *m_heightmap;
    // Bullet keeps a pointer to the heights and does not copy them, so the heightmap is returned
    // with the shape to keep them alive.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(h.resolution, h.resolution, h.heights.data(),
                                                             h.minHeight(), h.maxHeight(), 1, false);
    float s = h.spacing();
    // Bullet's samples lie one unit apart, so the spacing goes into the horizontal scale.
    shape->setLocalScaling(btVector3(s * scale.x, scale.y, s * scale.z));
    shape->buildAccelerator();
    return {std::move(shape), m_heightmap};
}

Vec3 TerrainCollider::closestPointInShape(const Vec3& point, const Vec3& scale) const {
    if (!usable()) return point;
    const Heightmap& h = *m_heightmap;
    // Work in grid units: one cell is 1 x 1, heights scaled.
    Vec3 offset = shapeOffset(scale);
    float sx = h.spacing() * std::max(scale.x, 1e-6f), sz = h.spacing() * std::max(scale.z, 1e-6f);
    // From the shape's centre to the grid's corner, where vertex() counts from.
    Vec3 q = point + offset;
    auto vertex = [&](int i, int j) { return Vec3(float(i) * sx, h.at(i, j) * scale.y, float(j) * sz); };

    int last = h.resolution - 1;
    float gx = std::clamp(q.x / sx, 0.0f, float(last)), gz = std::clamp(q.z / sz, 0.0f, float(last));
    // The surface point directly below or above q, or on the edge, is a first candidate that
    // bounds the search.
    Vec3 best(gx * sx, heightOnCells(h, gx, gz) * scale.y, gz * sz);
    float bestSq = glm::dot(q - best, q - best);
    // Nothing nearer than the point straight below (or at the edge) can lie outside this square.
    float reach = std::sqrt(bestSq);
    // With sx 2, q.x 9 and reach 3, cells 3 to 6 are searched. The clamp keeps a point beyond the
    // terrain on its border cells.
    int i0 = std::clamp(int(std::floor((q.x - reach) / sx)), 0, last - 1);
    int i1 = std::clamp(int(std::floor((q.x + reach) / sx)), 0, last - 1);
    int j0 = std::clamp(int(std::floor((q.z - reach) / sz)), 0, last - 1);
    int j1 = std::clamp(int(std::floor((q.z + reach) / sz)), 0, last - 1);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            Vec3 a = vertex(i, j), b = vertex(i, j + 1), c = vertex(i + 1, j), d = vertex(i + 1, j + 1);
            for (Vec3 p :
                 {geometry::closestOnTriangle(q, a, b, c), geometry::closestOnTriangle(q, c, b, d)}) {
                float distSq = glm::dot(q - p, q - p);
                if (distSq < bestSq) {
                    bestSq = distSq;
                    best = p;
                }
            }
        }
    }
    return best - offset;
}

void TerrainCollider::appendShapeTriangles(TriangleList& out, const Vec3& scale) const {
    if (!usable()) return;
    const Heightmap& h = *m_heightmap;
    Vec3 offset = shapeOffset(scale);
    float sx = h.spacing() * scale.x, sz = h.spacing() * scale.z;
    int n = h.resolution;
    // Indices start after the vertices already in `out`, so several colliders can share one list.
    int base = int(out.vertices.size());
    out.vertices.reserve(out.vertices.size() + size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            out.vertices.push_back(Vec3(float(i) * sx, h.at(i, j) * scale.y, float(j) * sz) - offset);
    out.indices.reserve(out.indices.size() + size_t(n - 1) * size_t(n - 1) * 6);
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            int a = base + j * n + i, b = a + n, c = a + 1, d = b + 1;
            // For n 3, base 0 and cell (1, 1) this gives 4 7 5 and 5 7 8, both facing up under a
            // positive scale.
            for (int k : {a, b, c, c, b, d}) out.indices.push_back(k);
        }
    }
}

}  // namespace hunt
