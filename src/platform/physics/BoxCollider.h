#pragma once
// BoxCollider: a box around `center` in the object's space.

#include "platform/physics/Collider.h"

namespace hunt {

class BoxCollider : public Collider {
public:
    /// Centre of the box in the object's space, metres (before the object's scale). Default 0.
    const Vec3& center() const { return m_center; }
    void setCenter(const Vec3& center);
    /// Full edge lengths in the object's space, metres. Default 1 x 1 x 1.
    const Vec3& size() const { return m_size; }
    void setSize(const Vec3& size);

    Shape makeShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3& scale) const override { return m_center * scale; }
    Vec3 closestPointInShape(const Vec3& point, const Vec3& scale) const override;
    void appendShapeTriangles(TriangleList& out, const Vec3& scale) const override;

private:
    Vec3 m_center{0.0f};
    Vec3 m_size{1.0f};
};

}  // namespace hunt
