#include "wildlife/rabbitController.h"

#include "wildlife/Flight.h"
#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"

namespace hunt {

void rabbitController::start() {
    health = getComponent<animalHealth>();
    navmeshAgent = getComponent<NavMeshAgent>();
    anm = getComponent<Animator>();
    defspeed = navmeshAgent ? navmeshAgent->speed : 0.0f;
    rnum = Flight::drawEscapePoint(random(), runawaypos);
}

void rabbitController::update() {
    const float dt = time().deltaTime();
    if (!runningaway && navmeshAgent) {
        NavMeshAgent& agent = *navmeshAgent;
        // 1. Wander: a new spot within 5 m along each horizontal axis, taken as drawn.
        if (autoposchangetime > 0.0f) {
            autoposchangetime -= dt;
        } else {
            autoposchangetime = float(random().range(5, 14));
            const Vec3 here = transform().position();
            const float x = random().range(here.x - 5.0f, here.x + 5.0f);
            const float z = random().range(here.z - 5.0f, here.z + 5.0f);
            agent.setDestination(Vec3(x, here.y, z));
            play("walk");
        }
        // 2. Standing at its destination, once it has moved at all.
        if (agent.stoppingDistance >= agent.remainingDistance()) {
            // Asked again only when it is not already idling: playing a state restarts it, so
            // asking every frame would hold the rabbit in the idle's first pose.
            if (!idle && !dead && anm && !anm->isInState("idle1")) play("idle1");
        } else {
            idle = false;
        }
    }
    if (Flight::timerRunOut(autorunawaytime, dt) && !runningaway) runaway();
}

void rabbitController::runaway() {
    // Every call restarts the run, and adds one more arrival check.
    if (!m_flight.run(*this, navmeshAgent.get(), runawaypos, rnum, defspeed, 2.5f)) return;
    play("run");
    runningaway = true;
    checkreach();
}

void rabbitController::checkreach() {
    // In the bonus mode an escaped rabbit is simply hidden; hiding it ends every other check too.
    startRoutine(Flight::arrivalCheck(*this, navmeshAgent, [this] {
        if (health && health->bonusgame) {
            object().setActive(false);
            return;
        }
        if (health) health->runaway(rabbitrunaway.curSentence());
        setEnabled(false);
    }));
}

void rabbitController::play(const char* state) {
    if (anm) anm->play(state);
}

HUNT_REGISTER_COMPONENT(rabbitController) {
    t.state("health", &rabbitController::health);
    t.state("navmeshAgent", &rabbitController::navmeshAgent);
    t.state("anm", &rabbitController::anm);
    t.field("autorunawaytime", &rabbitController::autorunawaytime);
    t.field("runawaypos", &rabbitController::runawaypos);
    t.field("rabbitrunaway", &rabbitController::rabbitrunaway);
    t.state("dead", &rabbitController::dead);
    t.state("runningaway", &rabbitController::runningaway);
    t.state("idle", &rabbitController::idle);
    t.state("autoposchangetime", &rabbitController::autoposchangetime);
    t.state("defspeed", &rabbitController::defspeed);
    t.state("rnum", &rabbitController::rnum);
    t.method("runaway", &rabbitController::runaway);
}

}  // namespace hunt
