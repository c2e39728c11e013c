#pragma once
// Collider: the base of every collision shape a scene object can carry (box, sphere, capsule,
// terrain, mesh). A collider takes part in queries and contacts while it is switched on and its
// object is shown; its tag and layer are its object's, and its shape follows the object's world
// position, rotation and lossy scale. Without a Rigidbody it is static: it stays where its object
// is, and moves with it when game code moves the object.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <vector>

class btCollisionShape;

namespace hunt {

class PhysicsWorld;
class Rigidbody;

/// Triangles in world space, three indices into `vertices` each (navigation bake, debug views).
struct TriangleList {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

class Collider : public Component {
public:
    ~Collider() override;

    /// The point of the collider nearest to `point` (world space). A point inside a box, sphere or
    /// capsule is its own nearest point; terrain and meshes answer with a point of their surface.
    Vec3 closestPoint(const Vec3& point) const;
    /// True when `point` lies inside (or on) a box, sphere or capsule. Always false for terrain and
    /// meshes, which have no inside.
    bool containsPoint(const Vec3& point) const;
    /// The rigid body this collider moves with: on its object or the nearest ancestor, if any.
    Rigidbody* attachedRigidbody() const;
    /// Appends the shape's triangles in world space.
    void appendTriangles(TriangleList& out) const;
    /// Box, sphere and capsule are convex; terrain and mesh colliders are not.
    virtual bool isConvex() const { return true; }

    void onEnable() override;
    void onDisable() override;

    // ---- The shape in its own frame, for the physics world ----------------------------------------
    // The frame sits at the object's world position plus `shapeOffset` (turned by the object's
    // rotation), turned like the object; the object's lossy scale is baked into the shape.

    struct Shape {
        std::unique_ptr<btCollisionShape> shape;
        /// Whatever the shape reads from (a heightmap, a shared triangle tree) while it lives.
        std::shared_ptr<const void> keepAlive;
    };
    /// Null (with a log line) when the collider has nothing to collide with (a terrain without heights).
    virtual Shape makeShape(const Vec3& scale) const = 0;
    virtual Vec3 shapeOffset(const Vec3& scale) const = 0;
    virtual Vec3 closestPointInShape(const Vec3& point, const Vec3& scale) const = 0;
    virtual void appendShapeTriangles(TriangleList& out, const Vec3& scale) const = 0;

    /// World position and rotation of the shape's frame, and the scale baked into the shape.
    void shapeFrame(Vec3& position, Quat& rotation, Vec3& scale) const;

protected:
    /// Called by setters of fields that change the shape: the world rebuilds it before its next
    /// query or step.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    /// Position in the world's list of colliders, -1 when not in a world.
    int m_slot = -1;
};

}  // namespace hunt
