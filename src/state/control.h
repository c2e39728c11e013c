#pragma once
// control: the hunt's on-screen control layout and touch-look sensitivity, saved under
// keys::controls. Each control is a rectangle whose (x, y) is the control's anchored position on the
// hunt screen and (width, height) its size, both canvas units; readers set the control's anchored
// position to position() and its size to size(). The control-layout editor saves a new record from
// the controls as the player left them.
//
// Content authors it as fields: {"shoot": {"x": 540, "y": -260, "width": 150, "height": 150}, ...,
// "sensitivity": 1.5}. Saved under the record name "control".

#include "platform/core/Math.h"

namespace hunt {

/// A control's rectangle: anchored position (x, y) and size (width, height), canvas units.
struct ControlRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    static ControlRect of(Vec2 position, Vec2 size) { return {position.x, position.y, size.x, size.y}; }
    bool operator==(const ControlRect&) const = default;
};

struct control {
    /// Fire button.
    ControlRect shoot;
    /// Aim button.
    ControlRect aim;
    /// Hold-breath button.
    ControlRect holdbreath;
    /// Night-vision button.
    ControlRect nmode;
    /// Pause button.
    ControlRect pause;
    /// Zoom slider.
    ControlRect zoom;
    /// Touch-look sensitivity; its range is the layout editor slider's.
    float sensitivity = 0.0f;

    bool operator==(const control&) const = default;
};

}  // namespace hunt
