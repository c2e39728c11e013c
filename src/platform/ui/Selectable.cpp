/*
 * Tracks which pointers hold an interactive element and turns that into a tint on its graphic.
 * Presses add a pointer id and releases remove it, so with several fingers down the element stays
 * pressed until the last one lifts.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>

namespace hunt {

HUNT_REGISTER_ABSTRACT(Selectable) {
    t.property("enabled", &Component::enabled, &Component::setEnabled);
    t.field("interactable", &Selectable::interactable);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
    t.state("isInteractable", &Selectable::isInteractable);
    t.state("isPressed", &Selectable::isPressed);
}

void Selectable::onPointerDown(const PointerEvent& event) {
    if (!isInteractable()) return;
    if (std::find(m_pressedBy.begin(), m_pressedBy.end(), event.pointerId) == m_pressedBy.end())
        m_pressedBy.push_back(event.pointerId);
}

// Not gated on isInteractable(): a pointer that went down earlier must still be dropped if the
// element was made non-interactable meanwhile.
void Selectable::onPointerUp(const PointerEvent& event) { std::erase(m_pressedBy, event.pointerId); }

void Selectable::onEnterScene() { scene().system<UiRegistry>().join(*this); }

// Forgets the held pointers, so the element does not come back already pressed.
void Selectable::onDisable() {
    m_pressedBy.clear();
    updateTint();
}

Graphic* Selectable::tintedGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object().getComponent<Graphic>();
}

void Selectable::updateTint() {
    Graphic* g = tintedGraphic();
    if (!g) return;
    // Tests the flag alone, and first, so the disabled colour wins even while a pointer is held.
    if (!interactable)
        g->setTint(disabledColor);
    else if (isPressed())
        g->setTint(pressedColor);
    else
        g->setTint(normalColor);
}

}  // namespace hunt
