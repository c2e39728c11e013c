/*
 * Keeps the list of a hunt's animals. bind() builds it once, with each animal's colliders and
 * whether it is quarry, and look() then refreshes positions, velocities and the fleeing and threat
 * marks of the living. look() neither adds nor removes entries, so an index means the same animal
 * until the next bind() or clear().
 */
#include "autoplay/Field.h"

#include "hunt/gameHandler.h"
#include "hunt/masscareCont.h"
#include "wildlife/animalHealth.h"
#include "wildlife/groundAnimal.h"
#include "wildlife/rabbitController.h"

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace hunt::autoplay {

namespace {

constexpr const char* kBodyTag = "animal";
constexpr const char* kHeadTag = "animalhead";

Collider* taggedCollider(SceneObject& animal, const char* tag) {
    std::vector<Collider*> colliders;
    // Colliders on inactive objects are included, so a part that is switched off when the hunt
    // starts is still bound.
    animal.getComponentsInChildren(colliders, true);
    for (Collider* c : colliders)
        if (c->object().tag() == tag) return c;
    return nullptr;
}

bool listed(const std::vector<Ref<animalHealth>>& list, const animalHealth* health) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<animalHealth>& h) { return h.get() == health; });
}

}  // namespace

// An empty reference counts as not alive, so after a true result the object can be dereferenced.
bool Animal::alive() const {
    const SceneObject* o = object.get();
    const animalHealth* h = health.get();
    return o && h && o->activeInHierarchy() && h->health > 0;
}

Vec3 centreOf(const Collider& collider) {
    Vec3 position, scale;
    Quat rotation;
    collider.shapeFrame(position, rotation, scale);
    return position;
}

// Climbs the parent chain from the object; a null object gives false.
bool isPartOf(const SceneObject* object, const SceneObject& animal) {
    for (; object; object = object->parent())
        if (object == &animal) return true;
    return false;
}

void Field::bind(Scene& scene, gameHandler& handler) {
    m_animals.clear();
    m_handler = &handler;
    m_herd = scene.findObjectOfType<masscareCont>(true);
    std::vector<Ref<SceneObject>> herd;
    if (masscareCont* h = m_herd.get()) herd = h->animals;
    for (animalHealth* health : scene.findObjectsOfType<animalHealth>(true)) {
        Animal a;
        a.object = &health->object();
        a.health = health;
        a.body = taggedCollider(health->object(), kBodyTag);
        a.head = taggedCollider(health->object(), kHeadTag);
        a.quarry = listed(handler.tokill, health) || std::any_of(herd.begin(), herd.end(), [&](auto& o) {
                       return o.get() == &health->object();
                   });
        m_animals.push_back(std::move(a));
    }
}

void Field::look(float dt) {
    // Living quarry is gathered before the main loop, so a threat is recognised whatever the list
    // order, and chasing a dead target is no threat.
    std::vector<const SceneObject*> quarry;
    for (const Animal& a : m_animals)
        if (a.quarry && a.alive()) quarry.push_back(a.object.get());
    for (Animal& a : m_animals) {
        if (!a.alive()) {
            // Forgetting the track makes an animal that is shown again start at zero velocity, not
            // with a leap from its old place.
            a.tracked = false;
            continue;
        }
        SceneObject& o = *a.object;
        const Vec3 centre = a.body ? centreOf(*a.body) : o.transform().position();
        if (a.tracked && dt > 0.0f) {
            // Smoothed over a few frames: a pose's bob is no movement worth leading.
            a.velocity = lerp(a.velocity, (centre - a.centre) / dt, 0.5f);
        } else {
            a.velocity = Vec3(0.0f);
        }
        a.centre = centre;
        a.tracked = true;
        a.threat = false;
        a.fleeing = false;
        if (auto* ground = o.getComponent<groundAnimal>()) {
            a.fleeing = ground->runningaway;
            const SceneObject* prey = ground->chasing ? ground->chasinganima.get() : nullptr;
            a.threat = prey && std::find(quarry.begin(), quarry.end(), prey) != quarry.end();
        } else if (auto* rabbit = o.getComponent<rabbitController>()) {
            a.fleeing = rabbit->runningaway;
        }
    }
}

}  // namespace hunt::autoplay
