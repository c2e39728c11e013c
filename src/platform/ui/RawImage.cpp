/*
 * Registers the texture and its UV rectangle on top of Graphic's entries.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(RawImage) {
    t.base<Graphic>();
    t.field("texture", &RawImage::texture);
    t.field("uvRect", &RawImage::uvRect);
}

}  // namespace hunt
