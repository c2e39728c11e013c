#pragma once
// Field: what the bot knows of a hunt's animals, as a hunter watching them would: which ones it is
// there to shoot (the mission's targets, which in a bonus hunt are its bonus animals, and the herd
// once it is out), which others are hunting one of those, where each one's head and body are, and
// how fast it moves. It reads the scene and changes nothing.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hunt {

class Collider;
class Scene;
class SceneObject;
class animalHealth;
class gameHandler;
class masscareCont;

namespace autoplay {

struct Animal {
    Ref<SceneObject> object;
    Ref<animalHealth> health;
    /// The body collider (tagged "animal") and the head's ("animalhead"), when they are there.
    Ref<Collider> body;
    Ref<Collider> head;
    /// One of the mission's targets (or a herd member, or a bonus animal).
    bool quarry = false;
    /// Chasing one of the quarry: shot first, whether it is a target or not.
    bool threat = false;
    /// Running to its escape point.
    bool fleeing = false;
    /// World centre of the body, and its velocity in metres per second.
    Vec3 centre{0.0f};
    Vec3 velocity{0.0f};
    bool tracked = false;

    /// Shown, with health left: still to be shot.
    bool alive() const;
};

class Field {
public:
    /// Takes the animals of a hunt that has just started.
    void bind(Scene& scene, gameHandler& handler);
    void clear() { m_animals.clear(); }
    /// Reads where every animal is now, `dt` seconds after the last look.
    void look(float dt);

    std::vector<Animal>& animals() { return m_animals; }
    /// The herd of this hunt, when it has one that is running.
    masscareCont* herd() const { return m_herd.get(); }

private:
    std::vector<Animal> m_animals;
    Ref<gameHandler> m_handler;
    Ref<masscareCont> m_herd;
};

/// A collider's world centre.
Vec3 centreOf(const Collider& collider);
/// True for `object` and every object below it.
bool isPartOf(const SceneObject* object, const SceneObject& animal);

}  // namespace autoplay
}  // namespace hunt
