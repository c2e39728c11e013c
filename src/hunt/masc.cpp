/*
 * Steers one herd animal to an exit and removes it on arrival. Waking picks the exit and starts
 * the run; each update then refreshes the destination and, once the grace is over, tests the
 * distance left. The herd object above learns of an escape only through its lowered count.
 */
#include "hunt/masc.h"

#include "hunt/masscareCont.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"

namespace hunt {

void masc::awake() {
    nav = getComponent<NavMeshAgent>();
    anm = getComponent<Animator>();
    if (points.empty()) {
        log::warn("HUNT", object().path() + "/masc: no exit points; the member stays where it is");
        return;
    }
    x = random().range(0, int(points.size()) - 1);
    if (nav && points[size_t(x)]) nav->setDestination(points[size_t(x)]->transform().position());
    // A controller without a "running" parameter gets its "run" state played directly.
    if (anm) {
        bool running = false;
        for (const auto& p : anm->parameters())
            if (p.name == "running") {
                anm->setBool("running", true);
                running = true;
            }
        if (!running) anm->play("run");
    }
}

void masc::update() {
    if (points.empty() || !nav) return;
    const Ref<SceneObject>& exit = points[size_t(x)];
    // The marker may move.
    if (exit) nav->setDestination(exit->transform().position());
    if (tim >= 0.0f) tim -= time().deltaTime();
    if (nav->remainingDistance() < 3.0f && tim < 0.0f) {
        // `killcount` stays as it is, so an escape brings the herd's end nearer without adding to
        // the reward.
        if (auto* herd = getComponentInParent<masscareCont>()) --herd->count;
        scene().remove(object());
    }
}

HUNT_REGISTER_COMPONENT(masc) {
    t.field("points", &masc::points);
    t.field("tim", &masc::tim);
    t.state("nav", &masc::nav);
    t.state("anm", &masc::anm);
    t.state("x", &masc::x);
}

}  // namespace hunt
