#pragma once
// EventTrigger: pointer events bound to calls in content: a fire button that shoots while held
// (pointerDown, pointerUp), a look area that drags. It takes every pointer event that reaches its
// object, so events do not pass on to the objects above it. Code that needs the pointer's place or
// movement implements the handlers of PointerEvents.h instead.

#include "platform/core/BoundCall.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace hunt {

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
public:
    std::vector<BoundCall> pointerDown;
    std::vector<BoundCall> pointerUp;
    std::vector<BoundCall> pointerClick;
    std::vector<BoundCall> beginDrag;
    std::vector<BoundCall> drag;
    std::vector<BoundCall> endDrag;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
};

}  // namespace hunt
