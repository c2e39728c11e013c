/*
 * Turns the saved mission number into one table entry and prepares the scene for it: targets,
 * briefing, base reward and time limit. The selection function is shared with gameHandler, which
 * runs it on this table for its own targets and start position, so both settle on the same entry.
 * The time limit is pushed into gameHandler, whose start() copies it to the running countdown, so
 * it has to arrive before that.
 */
#include "hunt/levelcontroller.h"

#include "hunt/gameHandler.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "wildlife/animalHealth.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace hunt {

// With entries numbered 3, 5, 5 and `currentlevel` 5, the loop runs on past index 1 and returns 2.
// An empty table also yields 0, so callers check for that before indexing.
int selectMission(const std::vector<levelbased>& levels, int currentlevel) {
    int selected = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].levelnumber == currentlevel) selected = int(i);
    return selected;
}

void levelcontroller::awake() {
    // Every target of every mission goes out of sight; the played mission's come back.
    for (const levelbased& entry : levels) showTargets(entry, false);
    if (levels.empty()) return;
    lvl = selectMission(levels, saveStore().loadInt(keys::currentlevel));
    const levelbased& mission = levels[size_t(lvl)];
    // Has to follow the hiding pass: an animal listed by several missions stays visible when the
    // played one lists it.
    showTargets(mission, true);
    curlevelpoint = mission.levelpoints;
    if (info) info->text = mission.infocontains.curSentence();
    if (mission.timebased) handTimeLimit(mission);
}

void levelcontroller::showTargets(const levelbased& mission, bool shown) {
    for (const Ref<animalHealth>& target : mission.tokil)
        if (target) target->object().setActive(shown);
}

// `timebased` is a yes/no flag in the table but seconds in the handler: a timed mission with
// `time` 90 writes 90.0 there.
void levelcontroller::handTimeLimit(const levelbased& mission) {
    SceneObject* player = scene().findWithTag("Player");
    if (gameHandler* handler = player ? player->getComponent<gameHandler>() : nullptr)
        handler->timebased = float(mission.time);
    if (timedisplay) timedisplay->object().setActive(true);
}

HUNT_REGISTER_RECORD(levelbased) {
    t.field("timebased", &levelbased::timebased);
    t.field("playerpos", &levelbased::playerpos);
    t.field("infocontains", &levelbased::infocontains);
    t.field("tokil", &levelbased::tokil);
    t.field("levelpoints", &levelbased::levelpoints);
    t.field("time", &levelbased::time);
    t.field("levelnumber", &levelbased::levelnumber);
}

HUNT_REGISTER_COMPONENT(levelcontroller) {
    t.field("info", &levelcontroller::info);
    t.field("timedisplay", &levelcontroller::timedisplay);
    t.state("lvl", &levelcontroller::lvl);
    t.field("levels", &levelcontroller::levels);
    t.state("curlevelpoint", &levelcontroller::curlevelpoint);
}

}  // namespace hunt
