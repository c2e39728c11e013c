/*
 * Serves an animal's escape: it draws an index into the escape points, counts down a timer, sends
 * the agent to the chosen point and polls for its arrival. The caller keeps the index and the
 * timer between calls.
 */
#include "wildlife/Flight.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMeshAgent.h"

#include <string>

namespace hunt {

int Flight::drawEscapePoint(Random& random, const std::vector<Ref<SceneObject>>& points) {
    // Three points give an index from 0 to 2; an empty list gives 0, which run then refuses.
    return points.empty() ? 0 : random.range(0, int(points.size()) - 1);
}

bool Flight::timerRunOut(float& timer, float deltaTime) {
    if (timer <= 0.0f) return true;
    // The call that crosses zero still returns false: 0.1 less 0.2 leaves -0.1, and the next call
    // reports the end.
    timer -= deltaTime;
    return false;
}

bool Flight::run(const Component& animal, NavMeshAgent* agent, const std::vector<Ref<SceneObject>>& points,
                 int index, float walkSpeed, float speedFactor) {
    // The list may have been shortened since the draw (a script's `set`): the index is checked here.
    SceneObject* point = index >= 0 && size_t(index) < points.size() ? points[size_t(index)].get() : nullptr;
    if (!point) {
        // Nowhere to flee to: the animal stays in the hunt rather than escape on the spot.
        if (!m_reportedNoPoint) {
            // One warning per Flight object, however often run is called.
            m_reportedNoPoint = true;
            log::warn("WILDLIFE", animal.object().path() + ": no escape point " + std::to_string(index) +
                                      " to flee to (runawaypos holds " + std::to_string(points.size()) +
                                      "); it keeps wandering");
        }
        return false;
    }
    if (agent) {
        agent->setDestination(point->transform().position());
        agent->speed = speedFactor * walkSpeed;
    }
    return true;
}

Routine Flight::arrivalCheck(const Component& controller, Ref<NavMeshAgent> agent,
                             std::function<void()> arrived) {
    co_await waitSeconds(2);
    for (;;) {
        // Disabling the controller ends the wait without calling arrived.
        if (!controller.enabled()) co_return;
        // A stopping distance of 1 counts as arrival below 3.
        if (agent && agent->remainingDistance() < agent->stoppingDistance + 2.0f) {
            arrived();
            co_return;
        }
        co_await waitSeconds(0.5);
    }
}

}  // namespace hunt
