#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Collision.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

namespace hunt {

using physics_detail::toBt;
using physics_detail::toQuat;
using physics_detail::toVec;

// [SECTION] Entries: one Bullet object per collider

namespace {

/// The fields a move reads come first, together in the entry's first cache lines: a sync right
/// after the world's objects moved (before a shot) finds little of them in cache.
struct alignas(64) Entry {
    /// The collider's transform, and the next entry of an object that carries several colliders.
    const Transform* transform = nullptr;
    Entry* nextOfTransform = nullptr;
    /// A btRigidBody when this collider is the shape of a Rigidbody, else a static object. Null when
    /// the collider has no usable shape.
    std::unique_ptr<btCollisionObject> object;
    /// The collider's place in the world's list (its m_slot).
    int slot = -1;
    /// Already in the sync's list (during a sync).
    bool due = false;
    bool shapeDirty = false;
    bool dynamic = false;
    Vec3 builtScale{1.0f};
    /// The collider's shapeOffset at builtScale: its fields change only through a rebuild.
    Vec3 builtOffset{0.0f};
    /// The transform's world matrix when last pushed to Bullet or read back.
    Mat4 synced{0.0f};
    /// The rotation and shape offset last pushed and what they made, Bullet's basis and the offset
    /// turned: most moves keep the rotation. Bits are compared (the sign of a zero counts), and no
    /// rotation of a transform has length 0, so the first push makes them.
    struct Turn {
        Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        Vec3 offset{0.0f};
        Vec3 turned{0.0f};
        btMatrix3x3 basis;
    } turn;
    Collider* collider = nullptr;
    Collider::Shape shape;
    Rigidbody* body = nullptr;
    /// Dynamic bodies only: velocity before the step, for the approach speed of new contacts.
    Vec3 velocityBefore{0.0f};
};

Entry* entryOf(const btCollisionObject* object) { return static_cast<Entry*>(object->getUserPointer()); }

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

/// toBt(position + rotation * offset, rotation).
btTransform placedFrame(Entry::Turn& turn, const Vec3& position, const Quat& rotation, const Vec3& offset) {
    if (!(sameBits(turn.rotation.x, rotation.x) && sameBits(turn.rotation.y, rotation.y) &&
          sameBits(turn.rotation.z, rotation.z) && sameBits(turn.rotation.w, rotation.w) &&
          sameBits(turn.offset.x, offset.x) && sameBits(turn.offset.y, offset.y) &&
          sameBits(turn.offset.z, offset.z)))
        turn = {rotation, offset, rotation * offset, btMatrix3x3(toBt(rotation))};
    return btTransform(turn.basis, toBt(position + turn.turned));
}

/// a != b as glm has it (a zero equals a negative zero, a NaN nothing), four lanes at a time.
bool differ(const Mat4& a, const Mat4& b) {
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int __attribute__((vector_size(16)));
    Mask unequal = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        Lanes x, y;
        std::memcpy(&x, &a[i], sizeof x);
        std::memcpy(&y, &b[i], sizeof y);
        unequal |= x != y;
    }
    return (unequal[0] | unequal[1] | unequal[2] | unequal[3]) != 0;
}

bool sameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::max(glm::abs(a), glm::abs(b)) * 1e-5f + 1e-7f));
}

/// The collider that carries `body`: the first convex collider of the body's object in the world.
Collider* bodyCollider(const Rigidbody& body) {
    for (auto& c : body.object().components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider && collider->isConvex() && collider->isActiveAndEnabled()) return collider;
    }
    return nullptr;
}

bool inMask(const Collider& collider, LayerMask mask) {
    return (mask & layers::mask(collider.object().layer())) != 0;
}

/// Static colliders are kept out of Bullet's simulation so that its step stops refreshing their
/// bounds (the sync refreshes a static collider's bounds when it moves). Bullet skips a pair in which
/// neither object is in the simulation; a static collider still counts as in it for its pairs.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        auto awake = [](const btCollisionObject* o) { return o->isActive() || o->isStaticObject(); };
        if (!awake(a) && !awake(b)) return false;
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

/// Bullet's pools hold 4096 contact manifolds and 4096 pair algorithms by default, 4 MB written
/// through when the world is made; a hunt has a few touching pairs at a time, and past its pools
/// Bullet allocates each one on its own.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl final : TransformWatcher {
    btDefaultCollisionConfiguration configuration{poolSizes()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<Entry>> entries;
    /// The first entries of the transforms that told of a move since the last sync (one may tell
    /// again after a read, so some come twice); whatever moved is under them, so the sync looks at
    /// nothing else. The entries themselves are read in the sync, all fetched at once, rather than
    /// one by one in the game code that moves things.
    std::vector<Entry*> moved;
    /// The sync's working list: the entries under `moved`, each once. Both keep their room.
    std::vector<Entry*> due;
    /// Pairs touching after the last step, smaller entry first.
    std::set<std::pair<const Entry*, const Entry*>> touching;
    int simulated = 0;
    /// Some collider's shape fields changed since the last sync.
    bool shapesDirty = false;

    Impl() {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Static colliders move only when game code moves them; the sync updates those alone.
        world.setForceUpdateAllAabbs(false);
    }

    void transformMoved(Transform& transform) override;
    void watch(Entry& e);
    void unwatch(Entry& e);
    void build(Entry& e);
    void destroy(Entry& e);
    void rebuildSubtree(SceneObject& root);
    void push(Entry& e);
    void sync();
    void readBack();
    void dispatchContacts();
};

// [SECTION] Watching the colliders' objects

// Each entry syncs by reading its transform's world matrix, after which the transform tells of its
// next change; so every entry whose object moved is under `moved` when the next sync comes. Each
// transform's watch key is the first of its entries.
void PhysicsWorld::Impl::transformMoved(Transform& transform) {
    auto* first = static_cast<Entry*>(transform.watchKey());
    if (!first) return;
    __builtin_prefetch(first, 1);
    moved.push_back(first);
}

void PhysicsWorld::Impl::watch(Entry& e) {
    Transform& t = e.collider->transform();
    e.transform = &t;
    e.nextOfTransform = nullptr;
    auto* first = t.watcher() == this ? static_cast<Entry*>(t.watchKey()) : nullptr;
    if (!first) {
        t.setWatcher(this, &e);
        return;
    }
    Entry* last = first;
    while (last->nextOfTransform) last = last->nextOfTransform;
    last->nextOfTransform = &e;
}

void PhysicsWorld::Impl::unwatch(Entry& e) {
    Transform& t = e.collider->transform();
    auto* first = t.watcher() == this ? static_cast<Entry*>(t.watchKey()) : nullptr;
    if (first == &e) {
        // A move the transform told of is still the next entry's to sync.
        if (e.nextOfTransform) {
            t.setWatcher(this, e.nextOfTransform);
            std::replace(moved.begin(), moved.end(), &e, e.nextOfTransform);
        } else {
            t.setWatcher(nullptr);
            std::erase(moved, &e);
        }
    } else {
        Entry* before = first;
        while (before && before->nextOfTransform != &e) before = before->nextOfTransform;
        if (before) before->nextOfTransform = e.nextOfTransform;
    }
    e.nextOfTransform = nullptr;
}

// [SECTION] Building and moving the Bullet objects

void PhysicsWorld::Impl::build(Entry& e) {
    Collider& c = *e.collider;
    Vec3 position, scale;
    Quat rotation;
    c.shapeFrame(position, rotation, scale);
    e.shape = c.makeShape(scale);
    e.builtScale = scale;
    e.builtOffset = c.shapeOffset(scale);
    e.shapeDirty = false;
    e.synced = c.transform().localToWorld();
    e.body = nullptr;
    e.dynamic = false;
    if (!e.shape.shape) return;
    btTransform frame = toBt(position, rotation);

    Rigidbody* owner = c.attachedRigidbody();
    if (owner && &owner->object() == &c.object() && bodyCollider(*owner) == &c) {
        e.body = owner;
        e.dynamic = !owner->isKinematic();
        float mass = e.dynamic ? std::max(owner->mass(), 1e-3f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (e.dynamic) e.shape.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.shape.get(), inertia);
        info.m_startWorldTransform = frame;
        auto body = std::make_unique<btRigidBody>(info);
        if (e.dynamic) {
            if (!owner->useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setDamping(1.0f - std::exp(-std::max(owner->drag(), 0.0f)),
                             1.0f - std::exp(-std::max(owner->angularDrag(), 0.0f)));
            // Small fast bodies (cartridge cases) would pass through thin ground without it.
            btVector3 lo, hi;
            e.shape.shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 extent = hi - lo;
            float smallest = std::min({extent.x(), extent.y(), extent.z()});
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.4f);
        } else {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserPointer(&e);
        world.addRigidBody(body.get());
        owner->m_body = body.get();
        e.object = std::move(body);
        ++simulated;
        return;
    }

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.shape.get());
    object->setWorldTransform(frame);
    object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    object->setUserPointer(&e);
    object->setActivationState(DISABLE_SIMULATION);
    // Colliders below a dynamic body ride along with it and must not push it.
    if (owner && owner->m_body && !owner->isKinematic()) object->setIgnoreCollisionCheck(owner->m_body, true);
    world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    e.object = std::move(object);
}

void PhysicsWorld::Impl::destroy(Entry& e) {
    if (!e.object) return;
    if (auto* body = btRigidBody::upcast(e.object.get())) {
        world.removeRigidBody(body);
        if (e.body && e.body->m_body == body) e.body->m_body = nullptr;
        --simulated;
    } else {
        world.removeCollisionObject(e.object.get());
    }
    e.object.reset();
    e.shape = {};
    e.body = nullptr;
    e.dynamic = false;
}

void PhysicsWorld::Impl::rebuildSubtree(SceneObject& root) {
    std::vector<Entry*> affected;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        for (auto& c : o.components())
            if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->m_slot >= 0)
                affected.push_back(entries[size_t(collider->m_slot)].get());
        for (auto& child : o.children()) self(self, *child);
    };
    collect(collect, root);
    for (Entry* e : affected) destroy(*e);
    // Bodies first: the colliders that ride on a body must know it to ignore it.
    auto carriesBody = [](const Entry* e) {
        Rigidbody* owner = e->collider->attachedRigidbody();
        return owner && bodyCollider(*owner) == e->collider;
    };
    std::stable_partition(affected.begin(), affected.end(), carriesBody);
    for (Entry* e : affected) build(*e);
}

void PhysicsWorld::Impl::push(Entry& e) {
    const Transform& t = *e.transform;
    const Vec3 scale = glm::abs(t.lossyScale());
    if (e.shapeDirty || (scale != e.builtScale && !sameScale(scale, e.builtScale))) {
        auto* oldBody = e.object ? btRigidBody::upcast(e.object.get()) : nullptr;
        btVector3 linear = oldBody ? oldBody->getLinearVelocity() : btVector3(0, 0, 0);
        btVector3 angular = oldBody ? oldBody->getAngularVelocity() : btVector3(0, 0, 0);
        bool wasBody = oldBody != nullptr;
        if (wasBody) {
            // Colliders below hold the old body in their ignore lists.
            SceneObject& owner = e.collider->object();
            rebuildSubtree(owner);
        } else {
            destroy(e);
            build(e);
        }
        if (auto* body = e.object ? btRigidBody::upcast(e.object.get()) : nullptr; body && e.dynamic) {
            body->setLinearVelocity(linear);
            body->setAngularVelocity(angular);
        }
        return;
    }
    e.synced = t.localToWorld();
    if (!e.object) return;
    // Collider::shapeFrame, with the offset of the built shape when the scale is the built one.
    const Vec3 offset = scale == e.builtScale ? e.builtOffset : e.collider->shapeOffset(scale);
    const btTransform frame = placedFrame(e.turn, t.position(), t.rotation(), offset);
    e.object->setWorldTransform(frame);
    if (e.dynamic) {
        // Game code placed a simulated body: it goes there, keeping its velocity.
        auto* body = btRigidBody::upcast(e.object.get());
        body->setInterpolationWorldTransform(frame);
        body->activate(true);
    }
    world.updateSingleAabb(e.object.get());
}

void PhysicsWorld::Impl::sync() {
    // Nothing has moved since the last look: the common case between two queries.
    if (moved.empty() && !shapesDirty) return;
    if (shapesDirty) {
        for (auto& e : entries)
            if (e->shapeDirty) push(*e);
        shapesDirty = false;
    }
    for (Entry* first : moved) {
        for (Entry* e = first; e; e = e->nextOfTransform) {
            if (e->due) continue;
            e->due = true;
            due.push_back(e);
            if (btCollisionObject* o = e->object.get()) {
                const auto* bytes = reinterpret_cast<const char*>(o);
                for (size_t at = 0; at < sizeof(btCollisionObject); at += 64)
                    __builtin_prefetch(bytes + at, 1);
                __builtin_prefetch(e->shape.shape.get());
            }
        }
    }
    moved.clear();
    for (Entry* e : due) {
        e->due = false;
        if (e->object) __builtin_prefetch(e->object->getBroadphaseHandle(), 1);
    }
    // In the order of the entries, as Bullet's broadphase is sensitive to the order of its updates.
    auto bySlot = [](const Entry* a, const Entry* b) { return a->slot < b->slot; };
    if (!std::is_sorted(due.begin(), due.end(), bySlot)) std::sort(due.begin(), due.end(), bySlot);
    for (Entry* e : due)
        if (differ(e->transform->localToWorld(), e->synced)) push(*e);
    due.clear();
}

void PhysicsWorld::Impl::readBack() {
    for (auto& e : entries) {
        if (!e->dynamic || !e->object || !e->object->isActive()) continue;
        const btTransform& frame = e->object->getWorldTransform();
        Quat rotation = toQuat(frame.getRotation());
        Transform& t = e->collider->transform();
        if (!isFinite(rotation) || !isFinite(toVec(frame.getOrigin()))) {
            // Forces too large for the solver: the body stops where its object last stood.
            log::warn("PHYSICS",
                      e->collider->object().path() +
                          ": the simulation lost the body (forces too large); it is put back at rest");
            if (btRigidBody* body = btRigidBody::upcast(e->object.get())) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->clearForces();
            }
            push(*e);
            continue;
        }
        t.setRotation(rotation);
        t.setPosition(toVec(frame.getOrigin()) - rotation * e->collider->shapeOffset(e->builtScale));
        e->synced = t.localToWorld();
    }
    // The colliders below these bodies moved too: they are under `moved` for the next sync.
}

// [SECTION] Contacts

void PhysicsWorld::Impl::dispatchContacts() {
    struct Event {
        Ref<Collider> a, b;
        Vec3 point, normalOnB;  // normal points from b towards a
        float speed;
    };
    std::set<std::pair<const Entry*, const Entry*>> now;
    std::vector<Event> events;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const Entry* a = entryOf(m->getBody0());
        const Entry* b = entryOf(m->getBody1());
        if (!a || !b) continue;
        auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        int deepest = 0;
        for (int p = 1; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        const btManifoldPoint& point = m->getContactPoint(deepest);
        bool wasTouching = touching.count(key) != 0;
        // A new pair must really touch; a pair already touching stays so while Bullet keeps its points.
        if (!wasTouching && point.getDistance() > 0.005f) continue;
        now.insert(key);
        if (wasTouching) continue;
        auto velocityOf = [](const Entry* e) {
            if (e->dynamic) return e->velocityBefore;
            if (auto* body = btRigidBody::upcast(e->object.get())) return toVec(body->getLinearVelocity());
            return Vec3(0.0f);
        };
        Vec3 normal = toVec(point.m_normalWorldOnB);
        float speed = std::fabs(glm::dot(velocityOf(b) - velocityOf(a), normal));
        Vec3 where = (toVec(point.getPositionWorldOnA()) + toVec(point.getPositionWorldOnB())) * 0.5f;
        events.push_back({a->collider, b->collider, where, normal, speed});
    }
    touching = std::move(now);

    // Handlers may switch colliders off or move things; everything they need is copied above.
    auto deliver = [](Collider* self, Collider* other, const Vec3& point, const Vec3& normal, float speed) {
        Collision collision;
        collision.other = &other->object();
        collision.otherCollider = other;
        collision.point = point;
        collision.normal = normal;
        collision.relativeSpeed = speed;
        std::vector<Ref<Component>> receivers;
        for (auto& c : self->object().components())
            if (c->awoken()) receivers.emplace_back(c.get());
        for (auto& r : receivers)
            if (Component* c = r.get(); c && self->object().activeInHierarchy())
                c->onCollisionEnter(collision);
    };
    for (Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (a && b) deliver(a, b, e.point, e.normalOnB, e.speed);
        a = e.a.get();
        b = e.b.get();
        if (a && b) deliver(b, a, e.point, -e.normalOnB, e.speed);
    }
}

// [SECTION] The world

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders leave when their objects go, before the scene's systems; any left are let go here.
    for (auto& e : m_impl->entries) {
        m_impl->destroy(*e);
        e->collider->transform().setWatcher(nullptr);
        e->collider->m_world = nullptr;
        e->collider->m_slot = -1;
    }
}

Vec3 PhysicsWorld::gravity() const { return toVec(m_impl->world.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& gravity) { m_impl->world.setGravity(toBt(gravity)); }

size_t PhysicsWorld::colliderCount() const { return m_impl->entries.size(); }

void PhysicsWorld::add(Collider& collider) {
    if (collider.m_world == this) return;
    assert(!collider.m_world && "PhysicsWorld::add: the collider belongs to another scene's world");
    auto entry = std::make_unique<Entry>();
    entry->collider = &collider;
    collider.m_world = this;
    collider.m_slot = int(m_impl->entries.size());
    entry->slot = collider.m_slot;
    Entry& e = *entry;
    m_impl->entries.push_back(std::move(entry));
    m_impl->watch(e);
    if (Rigidbody* owner = collider.attachedRigidbody())
        m_impl->rebuildSubtree(owner->object());
    else
        m_impl->build(e);
}

void PhysicsWorld::remove(Collider& collider) {
    if (collider.m_world != this || collider.m_slot < 0) return;
    auto& entries = m_impl->entries;
    size_t slot = size_t(collider.m_slot);
    Entry* e = entries[slot].get();
    bool wasBody = e->body != nullptr;
    for (auto it = m_impl->touching.begin(); it != m_impl->touching.end();)
        it = (it->first == e || it->second == e) ? m_impl->touching.erase(it) : std::next(it);
    m_impl->destroy(*e);
    m_impl->unwatch(*e);
    if (slot + 1 != entries.size()) {
        entries[slot] = std::move(entries.back());
        entries[slot]->slot = int(slot);
        entries[slot]->collider->m_slot = int(slot);
    }
    entries.pop_back();
    collider.m_world = nullptr;
    collider.m_slot = -1;
    // Another collider of the object may carry the body now; those below drop the old body.
    if (wasBody) {
        Rigidbody* owner = collider.attachedRigidbody();
        m_impl->rebuildSubtree(owner ? owner->object() : collider.object());
    }
}

void PhysicsWorld::shapeChanged(Collider& collider) {
    if (collider.m_world != this || collider.m_slot < 0) return;
    m_impl->entries[size_t(collider.m_slot)]->shapeDirty = true;
    m_impl->shapesDirty = true;
}

void PhysicsWorld::bodyChanged(Rigidbody& body) { m_impl->rebuildSubtree(body.object()); }

void PhysicsWorld::bodySettingsChanged(Rigidbody& owner) {
    btRigidBody* body = owner.m_body;
    if (!body || owner.isKinematic()) return;
    float mass = std::max(owner.mass(), 1e-3f);
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    body->setDamping(1.0f - std::exp(-std::max(owner.drag(), 0.0f)),
                     1.0f - std::exp(-std::max(owner.angularDrag(), 0.0f)));
    int flags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(owner.useGravity() ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(owner.useGravity() ? m_impl->world.getGravity() : btVector3(0, 0, 0));
    body->activate(true);
}

void PhysicsWorld::syncTransforms() { m_impl->sync(); }

void PhysicsWorld::step(float seconds) {
    Impl& impl = *m_impl;
    impl.sync();
    if (impl.simulated == 0) {
        impl.touching.clear();
        return;
    }
    for (auto& e : impl.entries)
        if (e->dynamic) e->velocityBefore = toVec(btRigidBody::upcast(e->object.get())->getLinearVelocity());
    impl.world.stepSimulation(seconds, 0, seconds);
    impl.readBack();
    impl.dispatchContacts();
}

void PhysicsWorld::onPhase(FramePhase phase, float deltaTime) {
    if (phase == FramePhase::FixedStep) step(deltaTime);
}

// [SECTION] Queries

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const Vec3& origin, LayerMask mask)
        : ClosestRayResultCallback(from, to), origin(origin), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || !inMask(*e->collider, mask)) return false;
        if (!e->dynamic && outside(proxy)) return true;
        return !(e->collider->isConvex() && e->collider->containsPoint(origin));
    }
    /// The origin lies well outside the bounds the sync gave Bullet for the collider's frame, so not
    /// inside the collider. (A simulated body's bounds are Bullet's own, from before its last move.)
    bool outside(const btBroadphaseProxy* proxy) const {
        const Vec3 lo = toVec(proxy->m_aabbMin) - slack, hi = toVec(proxy->m_aabbMax) + slack;
        return glm::any(glm::lessThan(origin, lo)) || glm::any(glm::greaterThan(origin, hi));
    }
    Vec3 origin;
    LayerMask mask;
    /// Far more than the rounding of the bounds and of containsPoint's test at the origin's place.
    float slack = 0.01f + 1e-5f * std::max({std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)});
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Vec3& origin, float radius,
                  LayerMask mask)
        : ClosestConvexResultCallback(from, to), origin(origin), radius(radius), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || !inMask(*e->collider, mask)) return false;
        return glm::length(e->collider->closestPoint(origin) - origin) > radius;
    }
    Vec3 origin;
    float radius;
    LayerMask mask;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, LayerMask mask) : probe(probe), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && inMask(*e->collider, mask);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 1e-4f) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = entryOf(other)->collider;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    LayerMask mask;
    std::vector<Collider*> found;
};

/// Sweeps a character's capsule: static and kinematic colliders only, and only surfaces the capsule
/// moves into.
struct CapsuleSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    CapsuleSweepCallback(const btVector3& from, const btVector3& to, const Vec3& direction, LayerMask mask)
        : ClosestConvexResultCallback(from, to), direction(direction), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && !e->dynamic && inMask(*e->collider, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (glm::dot(toVec(normal), direction) > -1e-4f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    Vec3 direction;
    LayerMask mask;
};

struct ContactsCallback : btCollisionWorld::ContactResultCallback {
    ContactsCallback(const btCollisionObject* probe, LayerMask mask) : probe(probe), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && !e->dynamic && inMask(*e->collider, mask);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 1e-4f) return 0;
        // Bullet's normal points from the second object towards the first.
        const bool probeFirst = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? b->getCollisionObject() : a->getCollisionObject();
        Vec3 normal = toVec(point.m_normalWorldOnB) * (probeFirst ? 1.0f : -1.0f);
        Vec3 where = toVec(probeFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        ShapeContact contact{entryOf(other)->collider, normal, std::max(0.0f, -point.getDistance()), where};
        auto same = [&](const ShapeContact& c) { return c.collider == contact.collider; };
        auto it = std::find_if(found.begin(), found.end(), same);
        if (it == found.end())
            found.push_back(contact);
        else if (contact.depth > it->depth)
            *it = contact;
        return 0;
    }
    const btCollisionObject* probe;
    LayerMask mask;
    std::vector<ShapeContact> found;
};

/// A Bullet capsule (its length along its local Y) and where it stands.
struct CapsuleProbe {
    explicit CapsuleProbe(const Capsule& c)
        : shape(std::max(c.radius, 1e-4f), glm::length(c.b - c.a)), frame(frameOf(c)) {}
    static btTransform frameOf(const Capsule& c) {
        Vec3 axis = c.b - c.a;
        float length = glm::length(axis);
        return toBt((c.a + c.b) * 0.5f, length > 1e-6f ? upTo(axis / length) : Quat(1, 0, 0, 0));
    }
    /// The shortest turn from +Y to `dir` (a unit vector).
    static Quat upTo(const Vec3& dir) {
        Vec3 axis = glm::cross(Vec3(0, 1, 0), dir);
        float s = glm::length(axis);
        if (s < 1e-6f) return dir.y > 0.0f ? Quat(1, 0, 0, 0) : Quat(0, 1, 0, 0);
        return glm::angleAxis(std::atan2(s, dir.y), axis / s);
    }
    btCapsuleShape shape;
    btTransform frame;
};

void fillHit(RaycastHit& hit, const btCollisionObject* object, const btVector3& point,
             const btVector3& normal, float distance) {
    Collider* c = entryOf(object)->collider;
    hit.collider = c;
    hit.object = &c->object();
    hit.rigidbody = c->attachedRigidbody();
    hit.point = toVec(point);
    Vec3 n = toVec(normal);
    float length = glm::length(n);
    hit.normal = length > 1e-12f ? n / length : Vec3(0, 1, 0);
    hit.distance = distance;
}

bool usableDirection(const Vec3& direction, Vec3& unit) {
    float length = glm::length(direction);
    if (!(length > 1e-12f)) return false;
    unit = direction / length;
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask) {
    Vec3 unit;
    if (!(maxDistance > 0.0f) || !usableDirection(direction, unit) || m_impl->entries.empty()) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    m_impl->sync();
    btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    RayCallback callback(from, to, origin, mask);
    m_impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    fillHit(hit, callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
            callback.m_closestHitFraction * maxDistance);
    return true;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, LayerMask mask) {
    Vec3 unit;
    if (!(maxDistance > 0.0f) || !(radius > 0.0f) || !usableDirection(direction, unit) ||
        m_impl->entries.empty())
        return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    m_impl->sync();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + unit * maxDistance));
    SweepCallback callback(from.getOrigin(), to.getOrigin(), origin, radius, mask);
    m_impl->world.convexSweepTest(&sphere, from, to, callback);
    if (!callback.hasHit()) return false;
    fillHit(hit, callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
            callback.m_closestHitFraction * maxDistance);
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask) {
    if (!(radius > 0.0f) || m_impl->entries.empty()) return {};
    m_impl->sync();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback callback(&probe, mask);
    m_impl->world.contactTest(&probe, callback);
    return std::move(callback.found);
}

bool PhysicsWorld::capsuleCast(const Capsule& capsule, const Vec3& direction, float maxDistance,
                               RaycastHit& hit, LayerMask mask) {
    Vec3 unit;
    if (!(maxDistance > 0.0f) || !(capsule.radius > 0.0f) || !usableDirection(direction, unit) ||
        m_impl->entries.empty())
        return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    m_impl->sync();
    CapsuleProbe probe(capsule);
    btTransform to(probe.frame.getRotation(), probe.frame.getOrigin() + toBt(unit * maxDistance));
    CapsuleSweepCallback callback(probe.frame.getOrigin(), to.getOrigin(), unit, mask);
    m_impl->world.convexSweepTest(&probe.shape, probe.frame, to, callback);
    if (!callback.hasHit()) return false;
    fillHit(hit, callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
            callback.m_closestHitFraction * maxDistance);
    return true;
}

std::vector<ShapeContact> PhysicsWorld::capsuleContacts(const Capsule& capsule, LayerMask mask) {
    if (!(capsule.radius > 0.0f) || m_impl->entries.empty()) return {};
    m_impl->sync();
    CapsuleProbe shape(capsule);
    btCollisionObject probe;
    probe.setCollisionShape(&shape.shape);
    probe.setWorldTransform(shape.frame);
    ContactsCallback callback(&probe, mask);
    m_impl->world.contactTest(&probe, callback);
    return std::move(callback.found);
}

// [SECTION] RaycastHit

Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace hunt
