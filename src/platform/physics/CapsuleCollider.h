#pragma once
// CapsuleCollider: a capsule around `center`, its length along one of the object's axes.

#include "platform/physics/Collider.h"

namespace hunt {

class CapsuleCollider : public Collider {
public:
    /// Centre in the object's space, metres. Default 0.
    const Vec3& center() const { return m_center; }
    void setCenter(const Vec3& center);
    /// Radius of the rounded ends, metres. Default 0.5.
    float radius() const { return m_radius; }
    void setRadius(float radius);
    /// Whole length end to end, caps included, metres; never less than twice the radius. Default 2.
    float height() const { return m_height; }
    void setHeight(float height);
    /// The axis of its length: 0 = X, 1 = Y (default), 2 = Z.
    int direction() const { return m_direction; }
    void setDirection(int direction);

    Shape makeShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3& scale) const override { return m_center * scale; }
    Vec3 closestPointInShape(const Vec3& point, const Vec3& scale) const override;
    void appendShapeTriangles(TriangleList& out, const Vec3& scale) const override;

private:
    /// Radius and half the length of the inner segment, scale applied.
    void scaled(const Vec3& scale, float& radius, float& halfSegment) const;
    Vec3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace hunt
