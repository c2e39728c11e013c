/*
 * Switches its object off on waking unless the saved mission number is in its list; an empty list
 * therefore hides the object in every mission.
 */
#include "hunt/levelgate.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

#include <algorithm>

namespace hunt {

void levelgate::awake() {
    const int mission = saveStore().loadInt(keys::currentlevel);
    if (std::find(levels.begin(), levels.end(), mission) == levels.end()) object().setActive(false);
}

HUNT_REGISTER_COMPONENT(levelgate) { t.field("levels", &levelgate::levels); }

}  // namespace hunt
