/*
 * Decides in awake whether this component runs the saved mission, then counts timee down in update
 * and tells the handler when it runs out. awake first reports duplicates in its own list, then
 * asks claimedEarlier about the other components; if it is not to run, it deactivates its object.
 */
#include "hunt/bonushame.h"

#include "hunt/gameHandler.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <filesystem>

namespace hunt {

void bonushame::awake() {
    const int mission = saveStore().loadInt(keys::currentlevel);
    std::vector<int> seen;
    for (int level : levelstoactivate) {
        // Compares each entry with those before it, so a mission listed three times is logged
        // twice.
        if (std::find(seen.begin(), seen.end(), level) != seen.end()) reportTwice(level, "twice in its list");
        seen.push_back(level);
    }
    m_active = std::find(seen.begin(), seen.end(), mission) != seen.end();
    if (m_active && claimedEarlier(mission)) {
        reportTwice(mission, "also in an earlier bonus component; this one stays off");
        m_active = false;
    }
    if (!m_active) {
        object().setActive(false);
        return;
    }
    if (timetext) timetext->object().setActive(true);
    showCountdown();
}

bool bonushame::claimedEarlier(int mission) const {
    for (const bonushame* other : scene().findObjectsOfType<bonushame>(true)) {
        // Reaching itself ends the search, so only components earlier in the returned order count.
        // If A and B both name mission 5, A gets false and B gets true. It reads the lists rather
        // than m_active, so the answer does not depend on which awake ran first.
        if (other == this) return false;
        const auto& list = other->levelstoactivate;
        if (std::find(list.begin(), list.end(), mission) != list.end()) return true;
    }
    return false;
}

void bonushame::reportTwice(int mission, const std::string& how) const {
    log::warn("HUNT", std::filesystem::path(scene().file()).filename().string() + ": " + object().path() +
                          "/bonushame: 'levelstoactivate' names mission " + std::to_string(mission) + " " +
                          how);
}

void bonushame::update() {
    // Tested before the subtraction: 0.01 s left and a 0.02 s frame give -0.01 now and completion
    // on the next update. The label text can thus be made from a value slightly below zero.
    if (timee > 0.0f) {
        timee -= time().deltaTime();
    } else {
        if (handler) handler->complete();
        object().setActive(false);
    }
    showCountdown();
}

void bonushame::showCountdown() {
    if (timetext) timetext->text = countdownText(timee);
}

HUNT_REGISTER_COMPONENT(bonushame) {
    t.field("timee", &bonushame::timee);
    t.field("levelstoactivate", &bonushame::levelstoactivate);
    t.field("timetext", &bonushame::timetext);
    t.field("handler", &bonushame::handler);
    t.state("active", &bonushame::active);
}

}  // namespace hunt
