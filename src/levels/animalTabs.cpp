/*
 * Gates hunt missions by the saved progress, both before the first frame and again at the press.
 * start() takes the mission number from the "play" argument each button already carries, so the
 * padlock and the later press go through the same parseLevelButton() and missionOpen(). play()
 * stores the mission before it asks for the scene, while choose() stores a preference and reloads
 * the active scene.
 */
#include "levels/animalTabs.h"

#include "levels/LevelButton.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/ActivityIndicator.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace hunt {

namespace {
constexpr int kSeasonLength = 12;

void click(Component& c) {
    if (auto* source = c.getComponentInParent<AudioSource>(); source && source->clip)
        source->playOneShot(source->clip);
}
}  // namespace

bool missionOpen(int mission) {
    SaveStore& store = saveStore();
    if (mission <= kSeasonLength) return mission <= store.loadInt(keys::levelunlocked);
    // The second store counts from its own first mission: with 2 saved there, mission 14 is open
    // (14 - 12 = 2) and mission 15 is not (3).
    return mission - kSeasonLength <= store.loadInt(keys::lunlocked);
}

void animalTabs::start() {
    std::vector<Button*> buttons;
    // The true takes in buttons on inactive objects too, so a hidden panel has its padlocks ready.
    object().getComponentsInChildren<Button>(buttons, true);
    for (Button* b : buttons)
        for (const BoundCall& call : b->onClick) {
            const auto* argument = std::get_if<std::string>(&call.arg);
            if (call.method != "play" || !argument) continue;
            // Open missions are left as the scene has them, which is why no sprite is passed for
            // that state.
            if (auto level = parseLevelButton(*argument); level && !missionOpen(level->mission))
                showMissionOpen(*b, false, nullptr, locked);
        }
}

void animalTabs::choose(int animal) {
    click(*this);
    prefStore().setInt(keys::SelectedAnimal, animal);
    engine().scenes().reloadActive();
}

void animalTabs::play(const std::string& level) {
    click(*this);
    const std::optional<LevelButton> button = parseLevelButton(level);
    if (!button) return;
    if (!missionOpen(button->mission)) {
        log::info("LEVELS", "mission " + std::to_string(button->mission) + " is not open yet");
        return;
    }
    // The scene index passed to the load does not carry the mission number, so it is stored first.
    saveStore().saveInt(keys::currentlevel, button->mission);
    engine().service<ActivityIndicator>().show(ActivityIndicatorStyle::Large);
    engine().scenes().loadScene(button->scene);
}

// start() looks for the method name "play" in the buttons' calls, so a rename here has to be made
// there as well.
HUNT_REGISTER_COMPONENT(animalTabs) {
    t.field("locked", &animalTabs::locked);
    t.method("choose", &animalTabs::choose);
    t.method("play", &animalTabs::play);
}

}  // namespace hunt
