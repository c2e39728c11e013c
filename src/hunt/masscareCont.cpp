/*
 * Releases a herd after a delay and ends the hunt once its count of remaining members runs out.
 * The update polls for both events and marks each as done by moving its variable out of the tested
 * range. The count is lowered from outside, through animaldead for a death and directly by masc
 * for an escape.
 */
#include "hunt/masscareCont.h"

#include "hunt/gameHandler.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

#include <filesystem>

namespace hunt {

void masscareCont::awake() {
    const int members = int(animals.size());
    if (count == members) return;
    log::warn("HUNT", std::filesystem::path(scene().file()).filename().string() + ": " + object().path() +
                          "/masscareCont: 'count' is " + std::to_string(count) + " but 'animals' lists " +
                          std::to_string(members) + " members; using " + std::to_string(members));
    count = members;
}

void masscareCont::update() {
    // The end: every member dead or escaped (two gone in one frame can take the count below 0).
    if (count <= 0 && count >= -4) {
        startRoutine(endSequence());
        // -10 lies outside the window from 0 to -4 and later drops only lead further away, so the
        // sequence starts once.
        count = -10;
    }
    // `time` names the release delay here, so the clock is reached through Component.
    if (time >= 0.0f) {
        time -= Component::time().deltaTime();
    } else if (time > -2.0f) {
        for (const Ref<SceneObject>& member : animals)
            if (member) member->setActive(true);
        // Below -2 neither branch runs again, so members are not reactivated every frame.
        time = -10.0f;
    }
}

void masscareCont::animaldead(bool killed) {
    if (killed) ++killcount;
    --count;
}

Routine masscareCont::endSequence() {
    co_await waitRealtime(2);
    if (!handle) co_return;
    // Must be set before complete(), which reads it for the reward: in mission 23, 3 kills at a
    // base of 50 pay 150.
    handle->kills = killcount;
    handle->complete();
}

HUNT_REGISTER_COMPONENT(masscareCont) {
    t.field("count", &masscareCont::count);
    t.field("handle", &masscareCont::handle);
    t.field("animals", &masscareCont::animals);
    t.field("time", &masscareCont::time);
    t.state("killcount", &masscareCont::killcount);
    t.method("animaldead", &masscareCont::animaldead);
}

}  // namespace hunt
