/*
 * Moves a living eagle by writing its position each frame, and once it is dead watches for ground
 * beneath it. awake() chooses the first target, and update() calls fly() until `dead` is set, then
 * fall(). The first ground hit starts landing() and sets diall, which keeps the landing from
 * starting again. The component has to stay enabled all that time, so landing() switches it off as
 * its last step.
 */
#include "wildlife/eagleController.h"

#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

#include <cmath>

namespace hunt {

namespace {
/// Horizontal arrival tolerance, metres, bounds included; the height does not count.
constexpr float kArrival = 0.08f;
/// Random hops reach this far along each horizontal axis, metres.
constexpr float kHop = 20.0f;
/// Arrivals after which a new flight point is chosen.
constexpr int kArrivalsPerPoint = 4;
}  // namespace

void eagleController::awake() {
    rb = getComponent<Rigidbody>();
    anm = getComponent<Animator>();
    // The target if every listed point is unset: the first fly() then counts as an arrival and
    // begins a hop.
    targetpos = transform().position();
    if (movingpoints.empty()) {
        log::warn("WILDLIFE", object().path() + "/eagleController: no flight points; it hovers where it is");
        return;
    }
    // The nearest point; a tie keeps the earlier one.
    const Vec3 here = transform().position();
    // Below 0 means no point measured yet, so the first point that is set is taken whatever its
    // distance.
    float best = -1.0f;
    for (size_t i = 0; i < movingpoints.size(); ++i) {
        SceneObject* point = movingpoints[i].get();
        if (!point) continue;
        const float d = glm::distance(here, point->transform().position());
        if (best < 0.0f || d < best) {
            best = d;
            targetpos = point->transform().position();
            curpnt = int(i);
        }
    }
}

void eagleController::update() {
    if (dead) {
        if (!diall) fall();
        return;
    }
    if (!movingpoints.empty()) fly(time().deltaTime());
}

void eagleController::fly(float dt) {
    const Vec3 here = transform().position();
    const bool arrived =
        std::fabs(here.x - targetpos.x) <= kArrival && std::fabs(here.z - targetpos.z) <= kArrival;
    if (arrived) {
        // An arrival frame only picks the next target.
        if (++curpnt >= kArrivalsPerPoint) {
            curpnt = 0;
            const int pick = random().range(0, int(movingpoints.size()) - 1);
            // An unset point leaves targetpos where it is, so the next frame is an arrival again
            // and goes on with a hop.
            if (SceneObject* point = movingpoints[size_t(pick)].get())
                targetpos = point->transform().position();
        } else {
            // Hops are centred on the eagle, so from x = 100 the target lies between 80 and 120;
            // targetpos.y is kept, which holds the height of the previous target.
            targetpos.x = random().range(here.x - kHop, here.x + kHop);
            targetpos.z = random().range(here.z - kHop, here.z + kHop);
        }
        return;
    }
    const Vec3 next = moveTowards(here, targetpos, speed * dt);
    transform().setPosition(next);
    // At the target itself there is no direction left to look in, so the last heading stays.
    if (glm::distance(next, targetpos) > kPositionEpsilon) transform().lookAt(targetpos);
    flaptime -= dt;
    if (flaptime <= 0.0f) {
        flaptime = random().range(3.0f, 8.0f);
        if (anm) anm->setBool("gliding", !anm->getBool("gliding"));
    }
}

void eagleController::fall() {
    RaycastHit hit;
    // With nothing close below, the test is simply repeated next frame while physics moves the
    // body down.
    if (!physics::raycast(scene(), transform().position(), Vec3(0, -1, 0), 2.0f, hit)) return;
    if (anm) anm->setTrigger("fallen");
    if (blood) scene().instantiate(*blood, transform().position(), Quat(1, 0, 0, 0));
    birdead();
    diall = true;
}

void eagleController::birdead() { startRoutine(landing()); }

Routine eagleController::landing() {
    co_await waitSeconds(3);
    // Made kinematic, the body no longer needs colliders to rest on; losing its capsules while
    // still dynamic could let it sink through the ground.
    if (rb) rb->setIsKinematic(true);
    switchOffCapsules(object());
    setEnabled(false);
}

HUNT_REGISTER_COMPONENT(eagleController) {
    t.field("movingpoints", &eagleController::movingpoints);
    t.field("blood", &eagleController::blood);
    t.field("speed", &eagleController::speed);
    t.state("targetpos", &eagleController::targetpos);
    t.state("anm", &eagleController::anm);
    t.state("dead", &eagleController::dead);
    t.state("diall", &eagleController::diall);
    t.state("rb", &eagleController::rb);
    t.state("flaptime", &eagleController::flaptime);
    t.state("curpnt", &eagleController::curpnt);
}

}  // namespace hunt
