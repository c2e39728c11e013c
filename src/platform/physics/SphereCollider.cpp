/*
 * Supplies a sphere to the collider base as a Bullet shape, a closest point and triangles, all
 * sized by scaledRadius so that they agree.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/Geometry.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace hunt {

HUNT_REGISTER_COMPONENT(SphereCollider) {
    t.base<Collider>();
    t.property("center", &SphereCollider::center, &SphereCollider::setCenter);
    t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

void SphereCollider::setCenter(const Vec3& center) {
    m_center = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    m_radius = std::max(radius, 0.0f);
    shapeChanged();
}

float SphereCollider::scaledRadius(const Vec3& scale) const {
    // The floor keeps the radius above zero: 0.5 under scale (1, 3, 2) gives 1.5, while radius 0
    // gives 0.0001.
    return std::max(m_radius * std::max({scale.x, scale.y, scale.z}), 1e-4f);
}

Collider::Shape SphereCollider::makeShape(const Vec3& scale) const {
    return {std::make_unique<btSphereShape>(scaledRadius(scale)), nullptr};
}

Vec3 SphereCollider::closestPointInShape(const Vec3& point, const Vec3& scale) const {
    float r = scaledRadius(scale);
    float d = glm::length(point);
    // `point` is relative to the sphere's centre. Outside, d exceeds a positive r, so the division
    // cannot be by zero: r 2 and (4, 0, 0) give (2, 0, 0).
    return d <= r ? point : point * (r / d);
}

void SphereCollider::appendShapeTriangles(TriangleList& out, const Vec3& scale) const {
    float r = scaledRadius(scale);
    geometry::appendPrism(out, Vec3(0.0f), r, r, 1);
}

}  // namespace hunt
