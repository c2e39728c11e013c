#include "wildlife/rabbitController.h"

#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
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
    rnum = runawaypos.empty() ? 0 : random().range(0, int(runawaypos.size()) - 1);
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
    // Escape timer.
    if (autorunawaytime > 0.0f)
        autorunawaytime -= dt;
    else if (!runningaway)
        runaway();
}

void rabbitController::runaway() {
    // The list may have been shortened since the draw (a script's `set`): the index is checked here.
    SceneObject* point =
        rnum >= 0 && size_t(rnum) < runawaypos.size() ? runawaypos[size_t(rnum)].get() : nullptr;
    if (!point) {
        // Nowhere to flee to: the rabbit stays in the hunt rather than escape on the spot.
        if (!m_reportedNoEscape) {
            m_reportedNoEscape = true;
            log::warn("WILDLIFE", object().path() + ": no escape point " + std::to_string(rnum) +
                                      " to flee to (runawaypos holds " + std::to_string(runawaypos.size()) +
                                      "); it keeps wandering");
        }
        return;
    }
    play("run");
    if (navmeshAgent) {
        navmeshAgent->setDestination(point->transform().position());
        navmeshAgent->speed = 2.5f * defspeed;
    }
    runningaway = true;
    checkreach();
}

void rabbitController::checkreach() { startRoutine(arrivalCheck()); }

Routine rabbitController::arrivalCheck() {
    co_await waitSeconds(2);
    for (;;) {
        if (!enabled()) co_return;
        NavMeshAgent* agent = navmeshAgent.get();
        if (agent && agent->remainingDistance() < agent->stoppingDistance + 2.0f) {
            if (health && health->bonusgame) {
                // Hiding the rabbit ends this check and every other with it.
                object().setActive(false);
                co_return;
            }
            if (health) health->runaway(rabbitrunaway.curSentence());
            setEnabled(false);
        }
        co_await waitSeconds(0.5);
    }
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
