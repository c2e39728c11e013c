#pragma once
// FixedTouchField: the hunt screen's touch-look area. The finger (or the mouse) that goes down on it
// is followed until it lifts, and TouchDist is how far it moved since the previous frame, in
// screen pixels; 0 while nothing presses the area. The look (MouseLook) and the rifle's sway read it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace hunt {

class FixedTouchField : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    /// Movement of the pressing pointer this frame, pixels.
    Vec2 TouchDist{0.0f};
    /// Its position at the previous frame, pixels.
    Vec2 PointerOld{0.0f};
    /// The pressing pointer: a finger id, or -1 for the mouse.
    int PointerId = 0;
    bool Pressed = false;

    void update() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
};

}  // namespace hunt
