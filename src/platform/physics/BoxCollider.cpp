/*
 * Gives Collider its box. The setters store a value and then report it through shapeChanged, while
 * the shape methods work in a frame centred on the box, because shapeOffset already carries the
 * centre.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Geometry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace hunt {

HUNT_REGISTER_COMPONENT(BoxCollider) {
    t.base<Collider>();
    t.property("center", &BoxCollider::center, &BoxCollider::setCenter);
    t.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

void BoxCollider::setCenter(const Vec3& center) {
    m_center = center;
    shapeChanged();
}

void BoxCollider::setSize(const Vec3& size) {
    m_size = glm::abs(size);
    shapeChanged();
}

Collider::Shape BoxCollider::makeShape(const Vec3& scale) const {
    // The floor keeps a flat box, such as size (1, 0, 1), from getting a zero half extent.
    Vec3 half = glm::max(m_size * scale * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(physics_detail::toBt(half));
    // Bullet keeps the margin inside the box; a small box needs a smaller one to keep its shape.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.05 gives a margin of 0.0125; from 0.16 up the cap holds.
    box->setMargin(std::min(0.04f, smallest * 0.25f));
    return {std::move(box), nullptr};
}

Vec3 BoxCollider::closestPointInShape(const Vec3& point, const Vec3& scale) const {
    Vec3 half = m_size * scale * 0.5f;
    // A point inside comes back unchanged, which containsPoint relies on.
    return glm::clamp(point, -half, half);
}

void BoxCollider::appendShapeTriangles(TriangleList& out, const Vec3& scale) const {
    geometry::appendBox(out, Vec3(0.0f), m_size * scale * 0.5f);
}

}  // namespace hunt
