#include "platform/core/Transform.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <cmath>
#include <cstring>

namespace hunt {

// The early return relies on refresh asking the parent for its matrix first, so that a child does
// not become up to date under a dirty parent.
void Transform::markDirty() {
    if (m_dirty) return;  // children of a dirty transform are dirty already
    m_dirty = true;
    // The watcher hears of the change from clean to dirty, not of each move: several moves with no
    // refresh between them give one call.
    if (m_watcher) m_watcher->transformMoved(*this);
    for (auto& child : m_owner->children()) child->transform().markDirty();
}

bool Transform::refuse(const char* what) {
    // One flag serves position, rotation and scale, so after a refused position a refused scale on
    // the same object is not logged.
    if (!m_refusedOnce) {
        m_refusedOnce = true;
        log::warn("TRANSFORM", m_owner->path() + ": " + what +
                                   " that is not a finite number was refused (said once for this object)");
    }
    return false;
}

void Transform::setLocalPosition(const Vec3& p) {
    // A refused value leaves the old one in place. A NaN stored here would spread into the world
    // matrix of every descendant.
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
    m_turnKept = false;
    invalidate();
}

void Transform::setLocalScale(const Vec3& s) {
    if (!accept(isFinite(s), "a scale")) return;
    m_localScale = s;
    m_turnKept = false;
    invalidate();
}

namespace {

// The matrix products of glm (translate, rotate, scale, parent times local), four lanes at a time.
// Each lane does glm's own operations in glm's order, so every value, down to the sign of a zero,
// is the one glm would give: only faster, as a moved object derives its matrix once per move.
using Lanes = float __attribute__((vector_size(16)));

Lanes lanes(const Vec4& v) {
    Lanes l;
    // Copied because Lanes needs 16-byte alignment, which a Vec4 need not have.
    std::memcpy(&l, &v, sizeof l);
    return l;
}

/// Column `b` of a product: a[0] * b.x + a[1] * b.y + a[2] * b.z + a[3] * b.w.
Lanes combine(const Lanes (&a)[4], const Vec4& b) {
    return a[0] * b.x + a[1] * b.y + a[2] * b.z + a[3] * b.w;
}

void store(Mat4& m, int column, const Lanes& l) { std::memcpy(&m[column], &l, sizeof l); }

Mat4 multiply(const Mat4& a, const Mat4& b) {
    const Lanes columns[4] = {lanes(a[0]), lanes(a[1]), lanes(a[2]), lanes(a[3])};
    Mat4 r;
    // glm stores matrices by column, so column i of the result is a applied to column i of b.
    for (int i = 0; i < 4; ++i) store(r, i, combine(columns, b[i]));
    return r;
}

const Lanes kUnit[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

/// The last column of glm::translate(Mat4(1), p), which is also that of the composed matrix.
Lanes translationColumn(const Vec3& p) { return kUnit[0] * p.x + kUnit[1] * p.y + kUnit[2] * p.z + kUnit[3]; }

/// glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), s).
Mat4 compose(const Vec3& p, const Quat& q, const Vec3& s) {
    const Lanes(&unit)[4] = kUnit;
    Lanes translation[4] = {unit[0], unit[1], unit[2], translationColumn(p)};
    const Mat4 rotation = glm::mat4_cast(q);
    Lanes turned[4];
    for (int i = 0; i < 4; ++i) turned[i] = combine(translation, rotation[i]);
    Mat4 scaling;
    store(scaling, 0, unit[0] * s.x);
    store(scaling, 1, unit[1] * s.y);
    store(scaling, 2, unit[2] * s.z);
    store(scaling, 3, unit[3]);
    Mat4 r;
    for (int i = 0; i < 4; ++i) store(r, i, combine(turned, scaling[i]));
    return r;
}

}  // namespace

// The rotation and scale columns of the composed matrix take the position in only through the signs
// of the zero products it adds to them: a root moved without turning, scaling or crossing an axis
// keeps them, bit for bit.
void Transform::refresh() const {
    Transform* p = parent();
    if (!p && m_turnKept) {
        const Lanes column = translationColumn(m_localPosition);
        const Vec4& last = m_localToWorld[3];
        if ((column[0] < 0) == (last.x < 0) && (column[1] < 0) == (last.y < 0) &&
            (column[2] < 0) == (last.z < 0)) {
            store(m_localToWorld, 3, column);
            m_dirty = false;
            return;
        }
    }
    Mat4 local = compose(m_localPosition, m_localRotation, m_localScale);
    if (p) {
        m_localToWorld = multiply(p->localToWorld(), local);
        m_worldRotation = glm::normalize(p->rotation() * m_localRotation);
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
    }
    m_turnKept = !p;
    m_dirty = false;
}

// Inverts on each call without caching, so a loop over many points should keep the result.
Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    // Multiplies axis by axis and ignores rotations in between: a parent of (2, 1, 1) and a child
    // of (3, 1, 1) give (6, 1, 1) even if the child is turned.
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
        // World rotation is parent times local, so local is the inverse of the parent times q.
        // With the parent at 90 degrees and q at 120 about the same axis, local is 30.
        setLocalRotation(glm::inverse(parentTransform->rotation()) * q);
    } else {
        setLocalRotation(q);
    }
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(direction) < 1e-6f) return;
    setRotation(lookRotation(direction, worldUp));
}

void Transform::translate(const Vec3& delta, bool inWorld) {
    // A local delta is turned but not scaled, so its length is in world units.
    setPosition(position() + (inWorld ? delta : rotation() * delta));
}

void Transform::rotate(const Vec3& degrees, bool inWorld) {
    Quat r = quatFromEuler(degrees);
    if (inWorld) {
        // Multiplying on the left turns about the world axes, on the right about the object's own.
        setRotation(r * rotation());
    } else {
        setLocalRotation(m_localRotation * r);
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = angleAxis(degrees, axis);
    // The offset from the point is turned, then the object itself by the same angle. Around (1, 0,
    // 0), 180 degrees about y takes (3, 0, 0) to (-1, 0, 0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }

Transform* Transform::parent() const {
    // The tree is held by the objects alone; a transform asks its owner and so cannot disagree
    // with it.
    SceneObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    m_owner->setParent(newParent ? &newParent->object() : nullptr, keepWorld);
}

int Transform::childCount() const { return int(m_owner->children().size()); }

// An index out of range throws std::out_of_range, and so does a negative one, which turns into a
// huge size_t.
Transform& Transform::child(int index) const { return m_owner->children().at(size_t(index))->transform(); }

Transform* Transform::find(std::string_view path) const {
    SceneObject* o = m_owner->find(path);
    return o ? &o->transform() : nullptr;
}

}  // namespace hunt
