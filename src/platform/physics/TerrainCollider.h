#pragma once
// TerrainCollider: the ground of a map from a heightmap asset. The grid spans [0, size] on the
// object's X and Z (see Heightmap.h); each grid cell is two triangles split along the diagonal from
// (i, j + 1) to (i + 1, j), the same split the navigation bake uses. Static only: a Rigidbody on
// the object is not simulated.

#include "platform/content/Heightmap.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace hunt {

class TerrainCollider : public Collider {
public:
    /// Heightmaps are shared assets and taken as fixed: to change the ground, set a new one.
    const std::shared_ptr<Heightmap>& heightmap() const { return m_heightmap; }
    void setHeightmap(const std::shared_ptr<Heightmap>& heightmap);

    /// Height of the collision surface at an object-space point (x, z), clamped at the edges.
    float surfaceHeight(float x, float z) const;

    bool isConvex() const override { return false; }
    Shape makeShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3& scale) const override;
    Vec3 closestPointInShape(const Vec3& point, const Vec3& scale) const override;
    void appendShapeTriangles(TriangleList& out, const Vec3& scale) const override;

private:
    bool usable() const;
    std::shared_ptr<Heightmap> m_heightmap;
    /// Halfway between the lowest and the highest sample, where Bullet centres its heightfield.
    float m_midHeight = 0.0f;
};

}  // namespace hunt
