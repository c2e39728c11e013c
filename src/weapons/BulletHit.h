#pragma once
// BulletHit: the bullet camera of a lethal head shot. The rifle places this hidden object 10 m
// short of the hit point on the shot line, hands it the target, the hit point and its damage,
// shows it and calls init(). Then:
//   1. the player's cameras go off, the bullet's camera takes one of its preset poses around the
//      bullet, the on-screen interface hides and time slows to 5 %;
//   2. the bullet glides to the hit point, closing a share of the distance every frame;
//   3. at impact the head damage is applied, the hit part shrinks to 5 %, the head-shot and
//      head-blood effects appear and a bullet sound plays, while time speeds up again;
//   4. 4 s of game time later the player's cameras, the interface and normal time come back and
//      the object hides itself, ready for the next one.
// It counts the head shot, and the one-shot kill when it is one, for the hunt controller.
//
// Once the hunt has ended (the completion or the game-over panel is shown), the bullet camera
// gives the view and the interface back at once and leaves the time scale as the hunt's end set
// it: the player sees the panel over a frozen hunt. Nor does it ever raise a time scale of 0 that
// someone else set (a pause): it waits until the game runs again.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace hunt {

class Animator;
class AudioClip;
class AudioSource;
class Camera;
class animalHealth;
class gameHandler;

class BulletHit : public Component {
public:
    // ---- Set in the scene ----
    /// The hunt's on-screen interface; hidden while the bullet camera runs.
    Ref<SceneObject> canvas;
    /// Templates: the head-shot effect at the target, the head blood on the animal's head point.
    Ref<SceneObject> headshot, headblood;
    /// The camera object (a camera and an audio listener); a child of the bullet while it flies.
    Ref<SceneObject> cam;
    /// Played when the bullet camera starts.
    std::shared_ptr<AudioClip> silence;
    /// One of them, drawn at random, plays at impact.
    std::vector<std::shared_ptr<AudioClip>> bulletsounds;
    /// Preset poses of the camera relative to the bullet: positions, and Euler angles (degrees).
    std::vector<Vec3> Posit;
    std::vector<Vec3> rots;
    // ---- Set by the rifle before init() ----
    /// The rifle's body damage; the impact applies twice this.
    int damage = 0;
    /// What the shot hit (the hit collider's object, or its rigid body's).
    Ref<SceneObject> target;
    /// The hit point, world space.
    Vec3 targetpos{0.0f};

    // ---- Found or computed ----
    Ref<Camera> maincam;
    /// The gun camera.
    Ref<Camera> secondcam;
    /// The bullet has arrived; false again when the sequence ends.
    bool done = false;
    Ref<AudioSource> audios;
    /// The flight's share of the remaining distance per frame.
    float speed = 0.1f;

    /// Creation-time set-up, when the rifle first shows the bullet.
    void awake() override;
    /// The flight, the impact and the time ramp after it.
    void update() override;
    /// Starts the bullet camera.
    void init();
    /// The end sequence, started once at impact.
    Routine back();

    /// From init() until the view is the player's again.
    bool running() const { return m_running; }

private:
    void impact();
    void afterImpact();
    /// Gives the player back the view, the interface and the sound; `normalTime` sets time scale 1.
    void restore(bool normalTime);
    /// The completion or game-over panel is up.
    bool huntOver() const;
    gameHandler* huntController() const;
    animalHealth* targetHealth() const;
    Animator* targetAnimator() const;

    bool m_running = false;
    RoutineId m_back = 0;
};

}  // namespace hunt
