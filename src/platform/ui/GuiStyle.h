#pragma once
// GuiStyle: how an immediate-mode Gui control looks: its background and text colour at rest and
// while pressed, font size, alignment and wrapping. GuiSkin holds the styles used when a call names
// none. Both are records content can set (a drawn menu's button styles are scene fields):
//   {"normal": {"background": {"sprite": "play"}, "textColor": [1, 1, 1, 1]}, "fontSize": 24}

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiEnums.h"

#include <memory>

namespace hunt {

struct GuiStyleState {
    /// Null: a plain rectangle of `backgroundColor` (nothing when its alpha is 0).
    std::shared_ptr<Sprite> background;
    /// Tints the background sprite, or fills the rectangle without one.
    Color backgroundColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color textColor{1.0f};
};

struct GuiStyle {
    GuiStyleState normal;
    /// While a pointer holds the control pressed.
    GuiStyleState active;
    /// Pixels on the Gui's virtual canvas (scaled by the matrix); 0 takes the skin's.
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

struct GuiSkin {
    GuiSkin();
    /// Font size where a style gives 0.
    int fontSize = 14;
    GuiStyle button;
    GuiStyle label;
    GuiStyle box;
};

}  // namespace hunt
