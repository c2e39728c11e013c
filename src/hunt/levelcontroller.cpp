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

int selectMission(const std::vector<levelbased>& levels, int currentlevel) {
    int selected = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].levelnumber == currentlevel) selected = int(i);
    return selected;
}

void levelcontroller::awake() {
    // 1. Every target of every mission goes out of sight.
    for (auto& entry : levels)
        for (auto& target : entry.tokil)
            if (target) target->object().setActive(false);
    if (levels.empty()) return;
    // 2. The mission saved as current.
    lvl = selectMission(levels, saveStore().loadInt(keys::currentlevel));
    const levelbased& mission = levels[size_t(lvl)];
    // 3. Its targets come back.
    for (auto& target : mission.tokil)
        if (target) target->object().setActive(true);
    // 4, 5.
    curlevelpoint = mission.levelpoints;
    if (info) info->text = mission.infocontains.curSentence();
    // 6. A timed mission hands its limit to the hunt controller.
    if (mission.timebased) {
        SceneObject* player = scene().findWithTag("Player");
        if (gameHandler* handler = player ? player->getComponent<gameHandler>() : nullptr)
            handler->timebased = float(mission.time);
        if (timedisplay) timedisplay->object().setActive(true);
    }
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
    t.field("lvl", &levelcontroller::lvl);
    t.field("levels", &levelcontroller::levels);
    t.field("curlevelpoint", &levelcontroller::curlevelpoint);
}

}  // namespace hunt
