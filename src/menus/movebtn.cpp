/*
 * Writes each drag event's pointer position into the object's RectTransform; without one, dragging
 * does nothing.
 */
#include "menus/movebtn.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace hunt {

void movebtn::onDrag(const PointerEvent& event) {
    if (auto* rect = getComponent<RectTransform>()) rect->setWorldPosition(event.position);
}

HUNT_REGISTER_COMPONENT(movebtn) {}

}  // namespace hunt
