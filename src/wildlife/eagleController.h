#pragma once
// eagleController: the eagle, the one flying animal. Without a navigation agent it moves its own
// position straight towards a target point: first the nearest flight point, then three random
// hops of up to 20 m along each horizontal axis, then a flight point chosen at random, and so on,
// switching between flapping and gliding every few seconds. It never flees, escapes or reacts to
// a hit it survives. Once killed (animalHealth makes its rigid body fall), it falls until
// something lies within 2 m below it, plays its landing, leaves blood and, 3 s later, freezes.
//
// Animator parameters: the bool "gliding" and the trigger "fallen" ("Death" is animalHealth's).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace hunt {

class Animator;
class Rigidbody;

class eagleController : public Component {
public:
    // ---- Set in the scene ------------------------------------------------------------------------
    /// The flight points.
    std::vector<Ref<SceneObject>> movingpoints;
    /// Blood effect template copied where the eagle lands.
    Ref<SceneObject> blood;
    /// Flight speed, metres per second.
    float speed = 6.0f;

    // ---- Runtime state ---------------------------------------------------------------------------
    /// The point the eagle flies to.
    Vec3 targetpos{0.0f};
    Ref<Animator> anm;
    /// Set by animalHealth when the eagle is killed.
    bool dead = false;
    /// The fall has reached the ground.
    bool diall = false;
    Ref<Rigidbody> rb;
    /// Seconds to the next switch between flapping and gliding.
    float flaptime = 5.0f;
    /// Arrivals since the last flight point was chosen.
    int curpnt = 0;

    void awake() override;
    void update() override;

    /// Starts the landing sequence: 3 s, then the body stops and the eagle freezes.
    void birdead();

private:
    void fly(float dt);
    void fall();
    Routine landing();
};

}  // namespace hunt
