/*
 * Switches the component's own object on and off, playing a click before each change.
 */
#include "menus/popupPanel.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

namespace {
void clickOn(SceneObject& object) {
    // Starts at the object itself and climbs, passing over sources without a clip; if none has
    // one, nothing plays.
    for (SceneObject* o = &object; o; o = o->parent())
        if (auto* source = o->getComponent<AudioSource>(); source && source->clip) {
            source->playOneShot(source->clip);
            return;
        }
}
}  // namespace

void popupPanel::show() {
    clickOn(object());
    object().setActive(true);
}

void popupPanel::hide() {
    clickOn(object());
    object().setActive(false);
}

HUNT_REGISTER_COMPONENT(popupPanel) {
    t.method("show", &popupPanel::show);
    t.method("hide", &popupPanel::hide);
}

}  // namespace hunt
