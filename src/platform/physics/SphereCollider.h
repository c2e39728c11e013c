#pragma once
// SphereCollider: a sphere around `center` in the object's space. Under a non-uniform scale it
// grows with the largest axis, staying a sphere.

#include "platform/physics/Collider.h"

namespace hunt {

class SphereCollider : public Collider {
public:
    /// Centre in the object's space, metres. Default 0.
    const Vec3& center() const { return m_center; }
    void setCenter(const Vec3& center);
    /// Radius in metres before the object's scale. Default 0.5.
    float radius() const { return m_radius; }
    void setRadius(float radius);

    Shape makeShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3& scale) const override { return m_center * scale; }
    Vec3 closestPointInShape(const Vec3& point, const Vec3& scale) const override;
    void appendShapeTriangles(TriangleList& out, const Vec3& scale) const override;

private:
    float scaledRadius(const Vec3& scale) const;
    Vec3 m_center{0.0f};
    float m_radius = 0.5f;
};

}  // namespace hunt
