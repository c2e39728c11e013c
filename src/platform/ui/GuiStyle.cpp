/*
 * Registers the style records for content and sets the skin's default looks.
 */
#include "platform/ui/GuiStyle.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_RECORD(GuiStyleState) {
    t.field("background", &GuiStyleState::background);
    t.field("backgroundColor", &GuiStyleState::backgroundColor);
    t.field("textColor", &GuiStyleState::textColor);
}

HUNT_REGISTER_RECORD(GuiStyle) {
    t.field("normal", &GuiStyle::normal);
    t.field("active", &GuiStyle::active);
    t.field("fontSize", &GuiStyle::fontSize);
    t.field("alignment", &GuiStyle::alignment);
    t.field("wordWrap", &GuiStyle::wordWrap);
}

// Styles keep fontSize 0, so they follow the skin's size. The label's background keeps alpha 0 and
// so draws nothing, while button and box get translucent greys that show without a sprite.
GuiSkin::GuiSkin() {
    button.normal.backgroundColor = Color(0.25f, 0.25f, 0.25f, 0.9f);
    button.active.backgroundColor = Color(0.45f, 0.45f, 0.45f, 0.9f);
    button.active.textColor = Color(1.0f);
    button.alignment = TextAnchor::MiddleCenter;
    label.wordWrap = true;
    box.normal.backgroundColor = Color(0.1f, 0.1f, 0.1f, 0.7f);
    box.alignment = TextAnchor::UpperCenter;
}

}  // namespace hunt
