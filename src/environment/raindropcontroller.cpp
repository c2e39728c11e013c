/*
 * Deactivates its object in awake when the saved graphics level is 2 or lower; a later change of
 * the setting is not picked up here.
 */
#include "environment/raindropcontroller.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

namespace hunt {

void raindropcontroller::awake() {
    if (saveStore().loadInt(keys::graphics) <= 2) object().setActive(false);
}

HUNT_REGISTER_COMPONENT(raindropcontroller) {}

}  // namespace hunt
