/*
 * Runs the fox, wolf, stag and boar with one set of behaviour, steered by a few flags and by the
 * row that family() returns. Each update() looks at the escape timer, then follows a chase if one
 * is on, and otherwise searches and wanders unless the animal is fleeing. The search and
 * fightanimal() set the target, its health and `chasing` together; chase() and bite() work on that
 * shared target. Damage goes through animalHealth::check(), which can call back into the victim's
 * runaway(). start() has to run first, because chase and flight speeds are multiples of the
 * defspeed it stores.
 */
#include "wildlife/groundAnimal.h"

#include "wildlife/Flight.h"
#include "wildlife/animalHealth.h"
#include "wildlife/boar.h"
#include "wildlife/foxController.h"
#include "wildlife/stagController.h"
#include "wildlife/wolfController.h"

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <optional>

namespace hunt {

void groundAnimal::start() {
    navmeshAgent = getComponent<NavMeshAgent>();
    anm = getComponent<Animator>();
    // Read before a chase or flight changes the agent's speed; a later reading could take a raised
    // speed for the walk.
    defspeed = navmeshAgent ? navmeshAgent->speed : 0.0f;
    rnum = Flight::drawEscapePoint(random(), runawaypos);
}

void groundAnimal::update() {
    const GroundFamily& f = family();
    const float dt = time().deltaTime();
    // A timer that has run out stays so, so a runaway() that found no escape point is tried again
    // each frame until runningaway is set.
    if (f.escapeTimer && Flight::timerRunOut(autorunawaytime, dt) && !runningaway) runaway();
    // A chase goes on whether or not the animal flees.
    if (chasing) {
        chase(dt);
        return;
    }
    if (runningaway) return;
    // A radius of 0 turns the search off for a species. Prey found here is chased from the next
    // frame; wander() still runs in this one.
    if (f.searchRadius > 0.0f) checkforotheranimals();
    wander(dt);
}

void groundAnimal::chase(float dt) {
    animalHealth* prey = chasinghealth.get();
    SceneObject* target = chasinganima.get();
    // A prey whose object is gone ends the chase like a dead one.
    if (!prey || !target || prey->health <= 0) {
        if (navmeshAgent) navmeshAgent->speed = defspeed;
        chasing = false;
        return;
    }
    if (!navmeshAgent) return;
    NavMeshAgent& agent = *navmeshAgent;
    // Speed builds up instead of jumping: with a defspeed of 3 it climbs by 5 per second and
    // reaches 6 after about 0.6 s. The last step may pass the limit by less than one frame's gain.
    if (agent.speed < 2.0f * defspeed) agent.speed += 5.0f * dt;
    agent.setDestination(target->transform().position());
    setBool("running", true);
    setBool("attack", agent.remainingDistance() <= agent.stoppingDistance + 5.0f);
}

// Alternates a countdown of several seconds with a single frame that picks a new destination. The
// walk flag set in that frame stays on until the agent has arrived.
void groundAnimal::wander(float dt) {
    if (!navmeshAgent) return;
    NavMeshAgent& agent = *navmeshAgent;
    if (autoposchangetime > 0.0f) {
        autoposchangetime -= dt;
        // Also clears what a finished chase leaves on, since chase() ends without resetting these
        // flags.
        setBool("running", false);
        setBool("attack", false);
        // Standing at its destination: a fresh pick of the two idles every frame.
        if (agent.remainingDistance() <= agent.stoppingDistance + 0.02f) {
            if (anm) anm->setInteger("idle", random().range(0, 1));
            setBool("walk", false);
        }
        return;
    }
    autoposchangetime = float(random().range(5, 14));
    setBool("walk", true);
    Vec3 destination = drawWanderPoint();
    if (family().redrawWander) {
        // The draw above counts as the first, so kMaxWanderDraws limits the total, not the
        // repeats.
        int draws = 1;
        while (!pathExists(agent, destination) && draws < kMaxWanderDraws) {
            destination = drawWanderPoint();
            ++draws;
        }
        // Nowhere reachable (the animal may stand off the navigation surface): it stays put.
        if (m_path.status == NavMeshPathStatus::Invalid) {
            // Drops the old destination as well. The countdown is already set, so the next attempt
            // waits until it runs out.
            agent.resetPath();
            return;
        }
    }
    agent.setDestination(destination);
}

bool groundAnimal::pathExists(NavMeshAgent& agent, const Vec3& destination) {
    // A partial path (to the reachable point nearest the destination) is a path all the same.
    return agent.calculatePath(destination, m_path) || m_path.status == NavMeshPathStatus::Partial;
}

// Draws from a square around the animal, not a circle: at x = 10 the result lies between 2 and 18.
// The height is the animal's own, so on a slope the point may lie off the ground.
Vec3 groundAnimal::drawWanderPoint() {
    const Vec3 here = transform().position();
    const float x = random().range(here.x - 8.0f, here.x + 8.0f);
    const float z = random().range(here.z - 8.0f, here.z + 8.0f);
    return Vec3(x, here.y, z);
}

void groundAnimal::checkforotheranimals() {
    const GroundFamily& f = family();
    if (!spherecastpos) return;
    const Transform& from = spherecastpos->transform();
    RaycastHit hit;
    // One hit is examined per call; if it is not prey, the search is over for this frame.
    if (!physics::sphereCast(scene(), from.position(), f.searchRadius, from.forward(), f.searchLength, hit))
        return;
    SceneObject& found = *hit.object;
    const bool isPrey =
        std::any_of(f.prey.begin(), f.prey.end(), [&](Species s) { return carries(found, s); });
    if (!isPrey) return;
    // The prey is given this animal as its own target, so the two chase each other. A prey already
    // fleeing declines inside fightanimal().
    for (Species s : f.fightBack)
        if (groundAnimal* fighter = groundControllerOf(found, s)) {
            fighter->fightanimal(&object());
            break;
        }
    setBool("walk", false);
    setBool("running", false);
    setBool("attack", false);
    chasinganima = &found;
    chasinghealth = found.getComponent<animalHealth>();
    setBool("attack", true);
    chasing = true;
}

// Replaces the target even during another chase. If the new target has no animalHealth, chase()
// ends the chase on its next run.
void groundAnimal::fightanimal(SceneObject* target) {
    if (runningaway || !target) return;
    setBool("walk", false);
    setBool("running", false);
    setBool("attack", false);
    chasinganima = target;
    chasinghealth = target->getComponent<animalHealth>();
    setBool("attack", true);
    chasing = true;
}

void groundAnimal::runaway() {
    if (runningaway) return;
    // The flags change only after the flight has begun, so without an escape point the animal
    // keeps its present behaviour and a later call can try again. A defspeed of 3 gives a flight
    // speed of 6.
    if (!m_flight.run(*this, navmeshAgent.get(), runawaypos, rnum, defspeed, 2.0f)) return;
    setBool("running", true);
    setBool("attack", false);
    setBool("walk", false);
    runningaway = true;
    checkreach();
}

void groundAnimal::checkreach() {
    // Outside the bonus mode the escape fails the hunt; in it the animal stays at its escape point.
    startRoutine(Flight::arrivalCheck(*this, navmeshAgent, [this] {
        if (auto* health = getComponent<animalHealth>()) health->runaway(runawaySentence.curSentence());
        // The report comes first; switching off then stops update(), so the animal does not search
        // or wander away from its escape point.
        setEnabled(false);
    }));
}

// Hurts only the current chase target, and only if one of its colliders lies within 1 m of
// spherecastpos. The owner is looked up through the parents, so a collider on a child part, such
// as the head, counts too.
void groundAnimal::bite() {
    animalHealth* victim = chasinghealth.get();
    if (!spherecastpos || !victim) return;
    Collider* bitten = nullptr;
    for (Collider* c : physics::overlapSphere(scene(), spherecastpos->transform().position(), 1.0f))
        if (c->object().getComponentInParent<animalHealth>() == victim) {
            bitten = c;
            break;
        }
    if (!bitten) return;
    if (bloodeff && random().value() < 0.5f)
        scene().instantiate(*bloodeff, bitten->closestPoint(transform().position()), Quat(1, 0, 0, 0));
    const int damage = random().range(10, 14);
    victim->health -= damage;
    victim->check();
    // Less health left than the bite took kills, even above 0.
    if (victim->health - damage < 0) {
        // A species this one has no name for fails the hunt with an empty cause.
        const std::optional<std::string> name = victimName(victim->object());
        victim->diebyanimal(name ? killedSentence.curSentence() + " " + *name : std::string());
    }
}

std::optional<std::string> groundAnimal::victimName(const SceneObject& victim) const {
    // The name is a pointer to member read on the biter, which holds the sentence for each species
    // it can name.
    for (const GroundFamily::Victim& v : family().victims)
        if (carries(victim, v.species)) return (this->*v.name).curSentence();
    return std::nullopt;
}

void groundAnimal::setBool(const char* name, bool value) {
    if (anm) anm->setBool(name, value);
}

Json groundAnimal::pathState() const {
    return {{"status", pathStatusName(m_path.status)},
            {"corners", FieldCodec<std::vector<Vec3>>::write(m_path.corners)}};
}

// Registers the shared members under the names in the species' row, so the same runawaySentence is
// "boarrunaway" on the boar and "foxrunaway" on the fox. Renaming an entry in a row therefore
// renames the registered field.
template <class T>
void describeGroundAnimal(TypeBuilder<T>& t, const GroundFamily& family) {
    t.template base<groundAnimal>();
    t.state("chasinghealth", &groundAnimal::chasinghealth);
    t.state("navmeshAgent", &groundAnimal::navmeshAgent);
    t.state("anm", &groundAnimal::anm);
    if (family.escapeTimer) t.field("autorunawaytime", &groundAnimal::autorunawaytime);
    t.field("spherecastpos", &groundAnimal::spherecastpos);
    t.field("runawaypos", &groundAnimal::runawaypos);
    t.field("bloodeff", &groundAnimal::bloodeff);
    t.field(family.runawayField, &groundAnimal::runawaySentence);
    t.field(family.killedField, &groundAnimal::killedSentence);
    for (const GroundFamily::Victim& v : family.victims) t.field(v.field, v.name);
    t.state("chasinganima", &groundAnimal::chasinganima);
    t.state("dead", &groundAnimal::dead);
    t.state("runningaway", &groundAnimal::runningaway);
    t.state("chasing", &groundAnimal::chasing);
    t.state("autoposchangetime", &groundAnimal::autoposchangetime);
    t.state("defspeed", &groundAnimal::defspeed);
    t.state("rnum", &groundAnimal::rnum);
    // Only families that redraw fill m_path, so the others have no path to show.
    if (family.redrawWander) t.state("path", &groundAnimal::pathState);
}

// The template is defined in this source file, so each species needs its instantiation here;
// without it, the species' own file would not link.
template void describeGroundAnimal(TypeBuilder<wolfController>&, const GroundFamily&);
template void describeGroundAnimal(TypeBuilder<boar>&, const GroundFamily&);
template void describeGroundAnimal(TypeBuilder<foxController>&, const GroundFamily&);
template void describeGroundAnimal(TypeBuilder<stagController>&, const GroundFamily&);

// Methods are registered once on the base, which describeGroundAnimal() names as the base of each
// species.
HUNT_REGISTER_ABSTRACT(groundAnimal) {
    t.method("runaway", &groundAnimal::runaway);
    t.method("fightanimal", &groundAnimal::fightanimal);
    t.method("bite", &groundAnimal::bite);
    t.method("checkforotheranimals", &groundAnimal::checkforotheranimals);
}

}  // namespace hunt
