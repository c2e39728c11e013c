/*
 * Freezes the game through the global time scale while a tutorial panel is up, and thaws it in
 * close. controlsconfig::update writes the same time scale, so its open briefing can freeze the
 * game again.
 */
#include "environment/firsttimetut.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

namespace hunt {

void firsttimetut::start() {
    if (saveStore().loadInt(keys::currentlevel) == 1)
        time().setTimeScale(0.0f);
    else
        object().setActive(false);
}

void firsttimetut::close() {
    time().setTimeScale(1.0f);
    object().setActive(false);
}

HUNT_REGISTER_COMPONENT(firsttimetut) { t.method("close", &firsttimetut::close); }

}  // namespace hunt
