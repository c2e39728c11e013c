/*
 * Registers Image's fields on top of Graphic's. They are plain fields, so a fillAmount outside 0
 * to 1 is stored here as given.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(Image) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("preserveAspect", &Image::preserveAspect);
    t.field("edgeFill", &Image::edgeFill);
}

}  // namespace hunt
