/*
 * Keeps a body's settings and passes velocities, forces and torques to the Bullet body that
 * PhysicsWorld places in m_body. The mass, damping and gravity setters store the value, then ask
 * the world to refresh an existing body; enabling, disabling and the kinematic switch go through
 * bodyChanged instead. Calls that set motion are dropped, not queued, while the body is not
 * simulated.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace hunt {

using physics_detail::toBt;
using physics_detail::toVec;

HUNT_REGISTER_COMPONENT(Rigidbody) {
    t.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
    t.property("drag", &Rigidbody::drag, &Rigidbody::setDrag);
    t.property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag);
    t.property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity);
    t.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic);
    t.state("velocity", &Rigidbody::velocity);
    t.state("angularVelocity", &Rigidbody::angularVelocity);
    t.state("isSimulated", &Rigidbody::isSimulated);
}

Rigidbody::~Rigidbody() = default;

namespace {
PhysicsWorld* worldOf(Rigidbody& body) {
    // Fields are set on templates and on objects still being built, before any world exists.
    if (!body.awoken()) return nullptr;
    Scene* scene = body.object().scene();
    return scene ? scene->findSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

void Rigidbody::setMass(float mass) {
    m_mass = std::max(mass, 0.0f);
    applyMaterial();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // Setting the same value again must not make the world process a body change.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    changed();
}

void Rigidbody::setUseGravity(bool use) {
    m_useGravity = use;
    applyMaterial();
}

void Rigidbody::setDrag(float drag) {
    m_drag = std::max(drag, 0.0f);
    applyMaterial();
}

void Rigidbody::setAngularDrag(float drag) {
    m_angularDrag = std::max(drag, 0.0f);
    applyMaterial();
}

void Rigidbody::changed() {
    if (PhysicsWorld* world = worldOf(*this)) world->bodyChanged(*this);
}

void Rigidbody::applyMaterial() {
    // Without a Bullet body there is nothing to refresh, so only the stored field changes.
    if (PhysicsWorld* world = worldOf(*this); world && m_body) world->bodySettingsChanged(*this);
}

void Rigidbody::onEnable() { changed(); }
void Rigidbody::onDisable() { changed(); }

bool Rigidbody::isSimulated() const { return m_body && !m_isKinematic; }

Vec3 Rigidbody::velocity() const { return m_body ? toVec(m_body->getLinearVelocity()) : Vec3(0.0f); }

void Rigidbody::setVelocity(const Vec3& velocity) {
    if (!isSimulated() || !isFinite(velocity)) return;
    m_body->setLinearVelocity(toBt(velocity));
    // Bullet does not move a sleeping body even if its velocity is set, so it has to be woken.
    m_body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return m_body ? toVec(m_body->getAngularVelocity()) : Vec3(0.0f); }

void Rigidbody::setAngularVelocity(const Vec3& velocity) {
    if (!isSimulated() || !isFinite(velocity)) return;
    m_body->setAngularVelocity(toBt(velocity));
    m_body->activate(true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    // Bullet turns a non-finite push into a NaN placement at the next step.
    if (!isSimulated() || !isFinite(force)) return;
    // setMass accepts 0, which would turn the mass-scaled modes below into no push at all.
    float mass = std::max(m_mass, 1e-3f);
    switch (mode) {
        case ForceMode::Force:
            m_body->applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: 5 m/s² on 2 kg
            // becomes 10 N.
            m_body->applyCentralForce(toBt(force * mass));
            break;
        case ForceMode::Impulse:
            m_body->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            m_body->applyCentralImpulse(toBt(force * mass));
            break;
    }
    m_body->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!isSimulated() || !isFinite(torque)) return;
    btVector3 t = toBt(torque);
    // Acceleration and velocity change ignore the body's inertia, as their forces ignore mass.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Bullet keeps the inertia as a diagonal along the body's own axes, so it can only be
        // applied in body space.
        btVector3 inertia = m_body->getLocalInertia();
        btMatrix3x3 basis = m_body->getWorldTransform().getBasis();
        // A vector times a rotation matrix applies the transpose, which here turns world into body
        // space.
        btVector3 local = t * basis;
        // Scales each axis, then turns back to world space: 2 rad/s² about an axis of inertia 3
        // needs a torque of 6.
        t = basis * (local * inertia);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        m_body->applyTorque(t);
    else
        m_body->applyTorqueImpulse(t);
    m_body->activate(true);
}

}  // namespace hunt
