/*
 * Applies the saved animal choice to the panels once, at start, and resets the stored per-animal
 * level flags.
 */
#include "levels/LevelsChoice.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/TypeRegistry.h"
#include "platform/store/PrefStore.h"

namespace hunt {

void LevelsChoice::start() {
    const int selected = prefStore().getInt(keys::SelectedAnimal);
    if (selected >= 0 && selected <= 5) {
        // The order gives the saved number its meaning: 2 picks `wolflevel`. A panel that is not
        // set is skipped, and the others still switch.
        const Ref<SceneObject>* panels[] = {&staglevel, &rabbitlevel, &wolflevel,
                                            &boarlevel, &eaglelevel,  &ducklevel};
        for (int i = 0; i < 6; ++i)
            if (*panels[i]) (*panels[i])->setActive(i == selected);
    }
    // Outside the range check, so the flags are cleared whatever animal is saved. Animals count
    // from 0 but levels from 1, which makes the first key animalLevel(0, 1).
    PrefStore& prefs = prefStore();
    for (int animal = 0; animal < int(keys::kAnimalLevelStems.size()); ++animal)
        for (int level = 1; level <= keys::kAnimalLevels; ++level)
            prefs.setInt(keys::animalLevel(animal, level), 0);
}

HUNT_REGISTER_COMPONENT(LevelsChoice) {
    t.field("staglevel", &LevelsChoice::staglevel);
    t.field("rabbitlevel", &LevelsChoice::rabbitlevel);
    t.field("wolflevel", &LevelsChoice::wolflevel);
    t.field("boarlevel", &LevelsChoice::boarlevel);
    t.field("eaglelevel", &LevelsChoice::eaglelevel);
    t.field("ducklevel", &LevelsChoice::ducklevel);
}

}  // namespace hunt
