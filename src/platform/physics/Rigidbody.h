#pragma once
// Rigidbody: makes the first collider of its object a simulated body. A dynamic body (the default)
// falls under gravity, takes forces and contacts, and drives its object's transform after each
// physics step. A kinematic body is moved by game code through its transform and pushes dynamic
// bodies out of its way. Colliders on other objects below a body move with it. A switched-off
// Rigidbody is as good as none: its colliders are static. Box, sphere and capsule colliders can be
// simulated; terrain and mesh colliders always stay static.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;

namespace hunt {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           ///< newtons, applied over the next physics step
    Acceleration,    ///< metres per second squared over the next step, whatever the mass
    Impulse,         ///< newton-seconds, at once
    VelocityChange,  ///< metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms. Default 1.
    float mass() const { return m_mass; }
    void setMass(float mass);
    /// Moved by its transform only; forces and gravity do nothing. Default false.
    bool isKinematic() const { return m_isKinematic; }
    void setIsKinematic(bool kinematic);
    /// Default true.
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use);
    /// Linear damping: about the fraction of speed lost per second is 1 - e^-drag. Default 0.
    float drag() const { return m_drag; }
    void setDrag(float drag);
    /// Angular damping, the same way. Default 0.05.
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);

    /// World velocity, metres per second (zero while the body is not simulated).
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    /// World angular velocity, radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);

    /// Pushes a dynamic body through its centre; nothing for kinematic bodies.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// True when the body is simulated by Bullet (it has a collider and is dynamic).
    bool isSimulated() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void changed();
    void applyMaterial();

    float m_mass = 1.0f;
    bool m_isKinematic = false;
    bool m_useGravity = true;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    /// Set by the world while one of this object's colliders is the body.
    btRigidBody* m_body = nullptr;
    PhysicsWorld* m_world = nullptr;
};

}  // namespace hunt
