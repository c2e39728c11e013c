#pragma once
// animalHealth: an animal's health points and the one place where damage becomes a reaction. The
// damage sources (the rifle, the bullet camera, a biting animal) lower `health` themselves and then
// call check(): an animal that survives is told to flee by its species controller, one that is
// killed plays its death, stops, and tells the hunt controller (3 s later) or the herd controller.
// It also carries the two ways an animal makes the hunt fail: it escapes (runaway(reason), called
// by the species' arrival check) or another animal kills it (diebyanimal(reason), called by the
// biter).
//
// An animal is one object carrying this beside exactly one species controller (or the herd
// member `masc`), an Animator with a "Death" trigger, an AudioSource, a NavMeshAgent (not the
// eagle), its body CapsuleCollider tagged "animal" and, on a child part of its own, the head
// collider tagged "animalhead".

#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace hunt {

class Animator;
class AudioClip;
class AudioSource;
class HuntOutcome;

class animalHealth : public Component {
public:
    /// The animal belongs to the timed bonus mode: its death asks for no completion check and its
    /// escape does not fail the hunt.
    bool bonusgame = false;
    /// Remaining health points; lowered directly by the damage sources.
    int health = 100;
    /// The animal's shadow, optional; shown only when the saved graphics level is above 1.
    Ref<SceneObject> shadow;
    /// Played once at each death.
    std::shared_ptr<AudioClip> deathsound;
    /// Where the bullet camera parents its head-blood effect; not used here.
    Ref<SceneObject> headbloodpoint;
    /// The kill can still count as a one-shot kill: cleared by any damage survived and by a death
    /// through another animal. Read by the rifle and the bullet camera.
    bool oneshotkl = true;

    void start() override;

    /// Decides between fleeing and dying, after the caller has lowered `health`.
    void check();
    /// The death steps of an animal killed through check().
    void die();
    /// The death of an animal killed by another animal's bite; `reason` is the failure shown.
    void diebyanimal(std::string reason);
    /// The fleeing animal has reached its escape point: the hunt fails with `reason`, unless the
    /// animal is a bonus animal.
    void runaway(std::string reason);
    /// Starts the completion check: 3 s of scaled time, then the hunt controller's checkcomp().
    void checkcomp();

    // What start-up finds: the object tagged "Player" (null when the scene has none), and the
    // animal's own audio source and animator.
    Ref<SceneObject> player() const { return m_player; }
    Ref<AudioSource> audioSource() const { return m_audioSource; }
    Ref<Animator> anm() const { return m_anm; }

private:
    /// The start-up lookups; also made by the first call that needs them, so damage that comes
    /// before the animal's first frame finds its parts.
    void lookUp();
    Routine checkcompSequence();
    /// The hunt controller on the player; null (logged once) when the scene has none.
    HuntOutcome* huntController();

    Ref<AudioSource> m_audioSource;
    Ref<Animator> m_anm;
    Ref<SceneObject> m_player;
    /// die() has made its report (completion check, herd count or bonus removal) once.
    bool m_deathReported = false;
    bool m_lookedUp = false;
    bool m_reportedNoHunt = false;
};

/// Switches off the body's capsule collider and the next capsule still on below it (the head's).
/// The eagle keeps its colliders while it falls; its controller calls this once it has landed.
void switchOffCapsules(SceneObject& object);

}  // namespace hunt
