/*
 * Gives Collider its capsule, handled as a segment along one axis with a radius around it. The
 * shape, nearest point and triangles all take their dimensions from scaled, so they agree on how
 * scale and the lower limits apply.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Geometry.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

namespace hunt {

HUNT_REGISTER_COMPONENT(CapsuleCollider) {
    t.base<Collider>();
    t.property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter);
    t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    t.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    t.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

void CapsuleCollider::setCenter(const Vec3& center) {
    m_center = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    m_radius = std::max(radius, 0.0f);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    m_height = std::max(height, 0.0f);
    shapeChanged();
}

// The value indexes vector components in scaled and closestPointInShape, so it must stay within 0
// to 2.
void CapsuleCollider::setDirection(int direction) {
    if (direction < 0 || direction > 2) {
        log::warn("PHYSICS", "CapsuleCollider direction " + std::to_string(direction) +
                                 " is not 0 (X), 1 (Y) or 2 (Z); using Y");
        direction = 1;
    }
    m_direction = direction;
    shapeChanged();
}

void CapsuleCollider::scaled(const Vec3& scale, float& radius, float& halfSegment) const {
    float along = scale[m_direction];
    // The cross-section stays round under uneven scale: the larger of the two other axes sets the
    // radius.
    float across = std::max(scale[(m_direction + 1) % 3], scale[(m_direction + 2) % 3]);
    radius = std::max(m_radius * across, 1e-4f);
    // The defaults at scale 1 give 1 - 0.5 = 0.5. At scale (3, 1, 1) the radius grows to 1.5, and
    // 1 - 1.5 is held at 0, which leaves a sphere.
    halfSegment = std::max(m_height * along * 0.5f - radius, 0.0f);
}

Collider::Shape CapsuleCollider::makeShape(const Vec3& scale) const {
    float r, half;
    scaled(scale, r, half);
    std::unique_ptr<btCollisionShape> shape;
    // Bullet's capsule takes the distance between the cap centres, not the whole height, hence
    // twice the half segment.
    if (m_direction == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
    else if (m_direction == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    else
        shape = std::make_unique<btCapsuleShape>(r, 2.0f * half);
    return {std::move(shape), nullptr};
}

Vec3 CapsuleCollider::closestPointInShape(const Vec3& point, const Vec3& scale) const {
    float r, half;
    scaled(scale, r, half);
    Vec3 axis(0.0f);
    axis[m_direction] = half;
    Vec3 onSegment = geometry::closestOnSegment(point, -axis, axis);
    Vec3 out = point - onSegment;
    float d = glm::length(out);
    // The radius is at least 1e-4, so a point on the segment itself (d = 0) returns here and never
    // reaches the division.
    return d <= r ? point : onSegment + out * (r / d);
}

void CapsuleCollider::appendShapeTriangles(TriangleList& out, const Vec3& scale) const {
    float r, half;
    scaled(scale, r, half);
    // Half the segment plus one cap is half the whole length, 1.0 with the defaults.
    geometry::appendPrism(out, Vec3(0.0f), r, half + r, m_direction);
}

}  // namespace hunt
