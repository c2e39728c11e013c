#pragma once
// Flight: the run to an escape point that the ground animals and the rabbit share. An animal draws
// its escape point once, at start; its escape timer, counted down each frame, sends it off when it
// runs out, as does a hit it survives; an arrival check then watches, from 2 s after the start and
// every 0.5 s, until the animal is within its stopping distance + 2 of where it runs, and reports
// the escape. What the species differ in comes as parameters: how fast they run (times their
// walk), how they animate it, whether a second hit restarts it, and what an arrival does.

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <vector>

namespace hunt {

class Component;
class NavMeshAgent;
class Random;
class SceneObject;

class Flight {
public:
    /// The index of the escape point an animal with `points` will flee to: drawn from all of them
    /// (0 for none).
    static int drawEscapePoint(Random& random, const std::vector<Ref<SceneObject>>& points);

    /// The escape timer's step: counts `timer` down by `deltaTime` while it is above 0; true once
    /// it is not (the animal should flee).
    static bool timerRunOut(float& timer, float deltaTime);

    /// Sends `agent` to escape point `index` of `points`, at `speedFactor` times `walkSpeed`. False
    /// when there is no such point (none set, an unset one, or a list shortened since the draw):
    /// the animal stays in the hunt, and `animal` says so once in the log.
    bool run(const Component& animal, NavMeshAgent* agent, const std::vector<Ref<SceneObject>>& points,
             int index, float walkSpeed, float speedFactor);

    /// The arrival check, run as a routine of `controller`: it ends when the controller is
    /// switched off, and after calling `arrived` once the animal is there.
    static Routine arrivalCheck(const Component& controller, Ref<NavMeshAgent> agent,
                                std::function<void()> arrived);

private:
    bool m_reportedNoPoint = false;
};

}  // namespace hunt
