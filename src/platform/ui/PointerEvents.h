#pragma once
// Pointer events and the interfaces a component implements to receive them. The UI event system
// finds, for each event, the nearest object (the one hit, then its parents) that has an active,
// enabled component implementing the interface, and calls every such component on that object.
// The object that took a press keeps the pointer: it gets the release, and the object that took
// the drag gets every drag event, wherever the pointer goes.

#include "platform/core/Math.h"

namespace hunt {

struct PointerEvent {
    /// -1 for the mouse, else the touch's finger id.
    int pointerId = -1;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0.0f};
    /// Movement since the last event this pointer sent to the same handler, pixels. The first drag
    /// event carries the movement since the press, so the deltas of a drag add up to its movement.
    Vec2 delta{0.0f};
    /// Where the pointer went down.
    Vec2 pressPosition{0.0f};
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};

/// A press and a release over the same object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// The pointer moved past the drag threshold since its press.
    virtual void onBeginDrag(const PointerEvent&) {}
    /// Every movement while dragging, the first one included.
    virtual void onDrag(const PointerEvent& event) = 0;
    virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace hunt
