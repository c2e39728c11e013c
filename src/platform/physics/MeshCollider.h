#pragma once
// MeshCollider: the triangles of a mesh asset as a static collider (rocks, cliffs, buildings).
// Static only: a Rigidbody on the object is not simulated. Its triangles are hit from either side.

#include "platform/content/Mesh.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace hunt {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void setMesh(const std::shared_ptr<Mesh>& mesh);

    bool isConvex() const override { return false; }
    Shape makeShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3&) const override { return Vec3(0.0f); }
    Vec3 closestPointInShape(const Vec3& point, const Vec3& scale) const override;
    void appendShapeTriangles(TriangleList& out, const Vec3& scale) const override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace hunt
