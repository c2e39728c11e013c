#pragma once
// Graphic: what the UI draws and hit-tests: a colour, a rectangle (the object's RectTransform) and
// whether it takes pointers. Image, RawImage and Text derive from it. A graphic that is switched
// off, or whose object is hidden, neither draws nor takes a pointer; one that is no raycast target
// draws but lets pointers through.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hunt {

class Graphic : public Component {
public:
    /// Red, green, blue, alpha in [0, 1].
    Color color{1.0f};
    /// Takes pointers inside its rectangle.
    bool raycastTarget = true;

    /// The colour it is drawn with: `color` times the tint of the selectable that drives it.
    Color drawColor() const { return color * m_tint; }
    Color tint() const { return m_tint; }
    /// Set by a Button or Slider to show its state; runtime only.
    void setTint(Color tint) { m_tint = tint; }

    /// Switched on, its object active, and a raycast target.
    bool takesPointer() const { return raycastTarget && isActiveAndEnabled(); }

private:
    Color m_tint{1.0f};
};

}  // namespace hunt
