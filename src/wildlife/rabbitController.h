#pragma once
// rabbitController: the rabbit, the ground animal that is only ever prey. It wanders (never
// testing for a path), flees to an escape point when its escape timer runs out or it survives
// damage, and reports its escape, which fails the hunt; in the bonus mode an escaped rabbit is
// simply hidden. It never searches, chases, bites or fights back. Unlike the other ground
// animals it plays its animator's states by name: "walk", "idle1", "run".
//
// Each frame: the wander (unless fleeing), then the escape timer. Every runaway() restarts the
// flight and adds one more arrival check; the first that finds the rabbit there decides.

#include "state/languages.h"
#include "wildlife/Flight.h"

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class Animator;
class NavMeshAgent;
class animalHealth;

class rabbitController : public Component {
public:
    // ---- Set in the scene ------------------------------------------------------------------------
    /// Escape timer, seconds: counted down each frame; at 0 or below the rabbit flees.
    float autorunawaytime = 0.0f;
    /// The escape points; the rabbit always flees to the same one, drawn at start.
    std::vector<Ref<SceneObject>> runawaypos;
    /// Escape sentence, shown as the cause when the rabbit escapes.
    languages rabbitrunaway;

    // ---- Runtime state ---------------------------------------------------------------------------
    /// The rabbit's own health; its `bonusgame` decides what an escape does.
    Ref<animalHealth> health;
    Ref<NavMeshAgent> navmeshAgent;
    Ref<Animator> anm;
    /// Set by animalHealth when the rabbit is killed.
    bool dead = false;
    /// Fleeing; never cleared.
    bool runningaway = false;
    /// Not yet seen moving; until then it plays no idle.
    bool idle = true;
    /// Wander timer, seconds to the next wander destination.
    float autoposchangetime = 5.0f;
    /// The agent's speed at start.
    float defspeed = 0.0f;
    /// Index of the escape point this rabbit flees to.
    int rnum = 0;

    void start() override;
    void update() override;

    /// Starts, or restarts, the flight.
    void runaway();
    /// Starts one more arrival check.
    void checkreach();

private:
    void play(const char* state);
    Flight m_flight;
};

}  // namespace hunt
