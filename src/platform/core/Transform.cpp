#include "platform/core/Transform.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <cmath>

namespace hunt {

void Transform::markDirty() {
    if (m_dirty) return;  // children of a dirty transform are dirty already
    m_dirty = true;
    if (m_watcher) m_watcher->transformMoved(*this);
    for (auto& child : m_owner->children()) child->transform().markDirty();
}

bool Transform::accept(bool ok, const char* what) {
    if (ok) return true;
    if (!m_refusedOnce) {
        m_refusedOnce = true;
        log::warn("TRANSFORM", m_owner->path() + ": " + what +
                                   " that is not a finite number was refused (said once for this object)");
    }
    return false;
}

void Transform::setLocalPosition(const Vec3& p) {
    if (!accept(isFinite(p), "a position")) return;
    m_localPosition = p;
    invalidate();
}

void Transform::setLocalRotation(const Quat& q) {
    // glm makes a quaternion of length 0 the identity; it is as meaningless as a NaN.
    const float length = glm::length(q);
    if (!accept(std::isfinite(length) && length > 1e-20f, "a rotation")) return;
    const Quat unit = q / length;
    m_localRotation = unit;
    invalidate();
}

void Transform::setLocalScale(const Vec3& s) {
    if (!accept(isFinite(s), "a scale")) return;
    m_localScale = s;
    invalidate();
}

const Mat4& Transform::localToWorld() const {
    if (m_dirty) {
        Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                     glm::scale(Mat4(1.0f), m_localScale);
        if (Transform* p = parent()) {
            m_localToWorld = p->localToWorld() * local;
            m_worldRotation = glm::normalize(p->rotation() * m_localRotation);
        } else {
            m_localToWorld = local;
            m_worldRotation = m_localRotation;
        }
        m_dirty = false;
    }
    return m_localToWorld;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    localToWorld();
    return m_worldRotation;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->m_localScale;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    if (Transform* parentTransform = parent()) {
        setLocalPosition(Vec3(parentTransform->worldToLocal() * Vec4(p, 1.0f)));
    } else {
        setLocalPosition(p);
    }
}

void Transform::setRotation(const Quat& q) {
    if (Transform* parentTransform = parent()) {
        setLocalRotation(glm::inverse(parentTransform->rotation()) * q);
    } else {
        setLocalRotation(q);
    }
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f) return;
    setRotation(lookRotation(direction, worldUp));
}

void Transform::translate(const Vec3& delta, bool inWorld) {
    setPosition(position() + (inWorld ? delta : rotation() * delta));
}

void Transform::rotate(const Vec3& degrees, bool inWorld) {
    Quat r = quatFromEuler(degrees);
    if (inWorld) {
        setRotation(r * rotation());
    } else {
        setLocalRotation(m_localRotation * r);
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = angleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }

Transform* Transform::parent() const {
    SceneObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    m_owner->setParent(newParent ? &newParent->object() : nullptr, keepWorld);
}

int Transform::childCount() const { return int(m_owner->children().size()); }

Transform& Transform::child(int index) const { return m_owner->children().at(size_t(index))->transform(); }

Transform* Transform::find(std::string_view path) const {
    SceneObject* o = m_owner->find(path);
    return o ? &o->transform() : nullptr;
}

}  // namespace hunt
