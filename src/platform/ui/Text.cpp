#include "platform/ui/Text.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(Text) {
    t.base<Graphic>();
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
}

Text::Text() {
    raycastTarget = false;
    // Dark grey reads on the light panels labels usually sit on.
    color = Color(0.196f, 0.196f, 0.196f, 1.0f);
}

}  // namespace hunt
