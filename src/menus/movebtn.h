#pragma once
// movebtn: on each preview of the control-layout editor. While a finger or the mouse drags the
// preview, its pivot follows the pointer (screen pixels), with no clamping and no snapping.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace hunt {

class movebtn : public Component, public DragHandler {
public:
    void onDrag(const PointerEvent& event) override;
};

}  // namespace hunt
