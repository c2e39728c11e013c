/*
 * Stores the chosen language code and then leaves for the main menu; saving comes first so that
 * the next scene already finds the new language.
 */
#include "state/langselect.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

namespace hunt {

namespace {
constexpr int kMainMenuScene = 1;
}

HUNT_REGISTER_COMPONENT(langselect) { t.method("selectlang", &langselect::selectlang); }

void langselect::selectlang(const std::string& name) {
    saveStore().saveString(keys::language, name);
    engine().scenes().loadScene(kMainMenuScene);
}

}  // namespace hunt
