#pragma once
// groundAnimal: the one behaviour of the wolf, the boar, the fox and the stag. Each animal wanders
// round its spot on the navigation surface, looks ahead for its prey and chases it (the found
// animal of some species turns on it), bites when its attack clip calls bite(), flees to an escape
// point when it survives a hit or its escape timer runs out, and reports its escape once there.
//
// The four species are thin components (wolfController, boar, foxController, stagController)
// that differ only by their row of the family table, GroundFamily: escape timer, prey search,
// prey, who is made to fight back, wander test, sentences and victim names.
//
// Each frame, in order: the escape timer; a chase in progress (whether or not the animal flees);
// otherwise, unless fleeing, the prey search and the wander. Animator parameters set: bools
// "walk", "running", "attack", the integer "idle" (0 or 1).

#include "state/languages.h"
#include "wildlife/Flight.h"
#include "wildlife/Species.h"

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshPath.h"

#include <optional>
#include <string>
#include <vector>

namespace hunt {

class Animator;
class NavMeshAgent;
class animalHealth;
struct GroundFamily;

class groundAnimal : public Component {
public:
    /// Draws of a wander destination before the animal gives up and stays where it is (for the
    /// species that test for a path: an animal off the navigation surface would redraw forever).
    static constexpr int kMaxWanderDraws = 30;

    // ---- Set in the scene ------------------------------------------------------------------------
    /// Escape timer, seconds: counted down each frame; at 0 or below the animal flees (not the boar).
    float autorunawaytime = 0.0f;
    /// A point at the head: origin and direction of the prey search, centre of the bite.
    Ref<SceneObject> spherecastpos;
    /// The escape points; the animal always flees to the same one, drawn at start.
    std::vector<Ref<SceneObject>> runawaypos;
    /// Blood effect template copied where half of the bites land.
    Ref<SceneObject> bloodeff;
    /// Escape sentence (wolfrunaway, boarrunaway, ...), shown when the animal escapes.
    languages runawaySentence;
    /// Kill sentence (wolfkilled, ...), the first part of the cause when the animal kills another.
    languages killedSentence;
    // Victims' names, the second part of that cause; each species registers those it can kill.
    languages rabbit;
    languages fox;
    languages stag;
    languages boarr;
    languages wolf;

    // ---- Runtime state ---------------------------------------------------------------------------
    /// Health of the animal chased (kept after the chase ends).
    Ref<animalHealth> chasinghealth;
    Ref<NavMeshAgent> navmeshAgent;
    Ref<Animator> anm;
    /// The animal chased.
    Ref<SceneObject> chasinganima;
    /// Set by animalHealth when the animal is killed; this behaviour does not read it.
    bool dead = false;
    /// Fleeing; never cleared.
    bool runningaway = false;
    bool chasing = false;
    /// Wander timer, seconds to the next wander destination.
    float autoposchangetime = 5.0f;
    /// The agent's speed at start: the walking speed.
    float defspeed = 0.0f;
    /// Index of the escape point this animal flees to.
    int rnum = 0;

    void start() override;
    void update() override;

    /// Starts the flight; ignored while already fleeing.
    void runaway();
    /// Starts chasing `target` (another animal's object); ignored while fleeing.
    void fightanimal(SceneObject* target);
    /// One bite of the chased animal; called by the attack clip.
    void bite();
    /// The prey search: a sphere cast ahead from spherecastpos.
    void checkforotheranimals();
    /// Starts the arrival check, which reports the escape once the animal is there.
    void checkreach();

    virtual const GroundFamily& family() const = 0;

    /// The scratch path of the last wander test, for dumps: its status and corners.
    Json pathState() const;

private:
    void chase(float dt);
    void wander(float dt);
    /// A wander destination: within 8 m along each horizontal axis, at the animal's height.
    Vec3 drawWanderPoint();
    /// Computes a path to `destination` into the scratch path; true when there is one.
    bool pathExists(NavMeshAgent& agent, const Vec3& destination);
    /// The victim's name for the kill cause; none for a species this one has no name for.
    std::optional<std::string> victimName(const SceneObject& victim) const;
    void setBool(const char* name, bool value);

    /// Scratch path for testing wander destinations.
    NavMeshPath m_path;
    Flight m_flight;
};

/// One row of the ground animals' family table: everything in which the four species differ,
/// the names of their own fields included.
struct GroundFamily {
    struct Victim {
        Species species;
        /// The field holding the name, and its name in content ("rabbit", "boarr", ...).
        languages groundAnimal::*name;
        const char* field;
    };

    Species species;
    /// The escape timer runs (and "autorunawaytime" is a field); without it the animal flees only
    /// after a hit it survives.
    bool escapeTimer = true;
    /// Prey search while wandering: sphere radius and sweep length, metres. 0: no search.
    float searchRadius = 0.0f;
    float searchLength = 0.0f;
    /// A found animal of any of these species is chased.
    std::vector<Species> prey;
    /// The found prey of the first of these species present is made to fight back.
    std::vector<Species> fightBack;
    /// Wander destinations are redrawn until a path to them can be computed.
    bool redrawWander = false;
    /// Content names of the escape and kill sentences ("wolfrunaway", "wolfkilled").
    const char* runawayField = "";
    const char* killedField = "";
    /// Victim names, in the order the victim's species is tested.
    std::vector<Victim> victims;
};

/// Registers a species' fields and state from its row, in the order the species lists them; the
/// methods come with the base. Defined for the four species.
template <class T>
void describeGroundAnimal(TypeBuilder<T>& t, const GroundFamily& family);

}  // namespace hunt
