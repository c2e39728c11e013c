#pragma once
// Transform: an object's place in the hierarchy and in the world. Local values are stored; world
// values are derived from the parents and cached until something above changes.

#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>

namespace hunt {

class SceneObject;
class Transform;

/// Told when a watched transform's world placement may have changed (its own values, a parent's,
/// its parent). Called from inside the change: take note, change nothing.
class TransformWatcher {
public:
    virtual void transformMoved(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *m_owner; }

    /// One watcher at most (the physics world that holds the object's colliders); null for none.
    /// It hears of the first change after it last read localToWorld(), not of every one. `key` is
    /// the watcher's own note of what this transform is to it (handed back by watchKey()), so it
    /// needs no lookup when told.
    void setWatcher(TransformWatcher* watcher, void* key = nullptr) {
        m_watcher = watcher;
        m_watchKey = watcher ? key : nullptr;
    }
    TransformWatcher* watcher() const { return m_watcher; }
    void* watchKey() const { return m_watchKey; }

    // Local values, relative to the parent.
    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    /// Every setter refuses a value that is not finite (and a rotation of length 0), keeping the old
    /// one and logging once per object: whatever went wrong upstream, no NaN reaches a transform.
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World values.
    Vec3 position() const { return Vec3(localToWorld()[3]); }
    Quat rotation() const {
        localToWorld();
        return m_worldRotation;
    }
    /// The world scale, ignoring any skew the parents' rotations would cause.
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    const Mat4& localToWorld() const {
        if (m_dirty) refresh();
        return m_localToWorld;
    }
    Mat4 worldToLocal() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    /// Turns the object so that its forward points at `target` (world position).
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void translate(const Vec3& delta, bool inWorld = false);
    /// Rotates by Euler angles (degrees) about the local axes, or the world axes when `inWorld`.
    void rotate(const Vec3& degrees, bool inWorld = false);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy, forwarded to the object.
    Transform* parent() const;
    /// Reparents the object; `keepWorld` keeps its world placement, else its local values stay.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const;
    Transform& child(int index) const;
    /// The descendant at a relative path ("Body/Head"), or null.
    Transform* find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Scene;
    void markDirty();
    /// Derives the world values from the local ones and the parent's.
    void refresh() const;
    /// False, after logging the first time, when `ok` is false.
    bool accept(bool ok, const char* what) { return ok || refuse(what); }
    bool refuse(const char* what);
    /// Marks this transform and everything below it as needing new world values.
    void invalidate() {
        m_dirty = false;
        markDirty();
    }

    SceneObject* m_owner;
    TransformWatcher* m_watcher = nullptr;
    void* m_watchKey = nullptr;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    mutable Mat4 m_localToWorld{1.0f};
    mutable Quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_dirty = true;
    /// m_localToWorld is a root's, made from the present local rotation and scale.
    mutable bool m_turnKept = false;
    bool m_refusedOnce = false;
};

}  // namespace hunt
