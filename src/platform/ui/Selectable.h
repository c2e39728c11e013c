#pragma once
// Selectable: the base of the UI's interactive elements (Button, Slider, Dropdown, Toggle). It takes
// presses only while interactable, and shows its state by tinting its target graphic: normal,
// pressed (while some pointer holds it) or disabled. The tint multiplies the graphic's own colour,
// so code that sets an image's colour keeps it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace hunt {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    /// A selectable that is not interactable takes no press (it still blocks pointers under it).
    bool interactable = true;
    /// The graphic that shows the state; null: the first graphic on the same object.
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, switched on and its object active.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    /// Some pointer went down on it and has not been released.
    bool isPressed() const { return !m_pressedBy.empty(); }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onEnterScene() override;
    void onDisable() override;

    /// Tints the target graphic by the current state (the event system calls it every frame).
    void updateTint();
    Graphic* tintedGraphic() const;

private:
    std::vector<int> m_pressedBy;
};

}  // namespace hunt
