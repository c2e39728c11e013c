#include "weapons/FixedTouchField.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(FixedTouchField) {
    t.state("TouchDist", &FixedTouchField::TouchDist);
    t.state("PointerOld", &FixedTouchField::PointerOld);
    t.state("PointerId", &FixedTouchField::PointerId);
    t.state("Pressed", &FixedTouchField::Pressed);
}

void FixedTouchField::onPointerDown(const PointerEvent& event) {
    Pressed = true;
    PointerId = event.pointerId;
    PointerOld = event.position;
}

void FixedTouchField::onPointerUp(const PointerEvent&) { Pressed = false; }

void FixedTouchField::update() {
    if (!Pressed) {
        TouchDist = Vec2(0.0f);
        return;
    }
    // The pressing finger is found by its id, not by its place in the list of touches: that place
    // shifts when an earlier finger (the one on the fire button) lifts.
    const Input& input = engine().service<Input>();
    Vec2 p = input.mousePosition();
    for (const Touch& touch : input.touches())
        if (touch.fingerId == PointerId) p = touch.position;
    TouchDist = p - PointerOld;
    PointerOld = p;
}

}  // namespace hunt
