/*
 * Sets the water's reflection once from the saved graphics level, then raises the object a little
 * each frame until it reaches maxheight.
 */
#include "menus/qualityController.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Water.h"
#include "platform/store/SaveStore.h"

namespace hunt {

void qualityController::start() {
    Water* water = getComponent<Water>();
    // An object without Water skips the setup, but update() still raises it.
    if (!water) return;
    switch (saveStore().loadInt(keys::graphics)) {
        case 0:
            water->setReflective(false);
            break;
        case 1:
        case 2:
            water->setReflective(true);
            water->setReflectionTextureSize(128);
            break;
        case 3:
            water->setReflective(true);
            water->setReflectionTextureSize(256);
            break;
        default:
            break;
    }
}

void qualityController::update() {
    Vec3 p = transform().position();
    if (p.y >= maxheight) return;
    // Rises 0.01 units per second at any frame rate. The height is checked before the step, so the
    // last one can end slightly above maxheight.
    p.y += time().deltaTime() / 100.0f;
    transform().setPosition(p);
}

HUNT_REGISTER_COMPONENT(qualityController) { t.field("maxheight", &qualityController::maxheight); }

}  // namespace hunt
