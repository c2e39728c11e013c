/*
 * Registers what all graphics share; drawColor is computed when read and has no setter here.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_ABSTRACT(Graphic) {
    t.property("enabled", &Component::enabled, &Component::setEnabled);
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
    t.state("drawColor", &Graphic::drawColor);
}

}  // namespace hunt
