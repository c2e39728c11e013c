/*
 * Holds an on/off state, flipped by clicks while interactable, and mirrors it in whether its
 * graphic is enabled. The state and graphic are updated before listeners run, so they see the new
 * state.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(Toggle) {
    t.base<Selectable>();
    t.field("graphic", &Toggle::graphic);
    t.property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify);
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.method("setIsOn", &Toggle::setIsOn);
}

bool Toggle::setIsOn(bool on) {
    if (on == m_isOn) return false;
    m_isOn = on;
    updateVisuals();
    // A copy, so a bound call may alter onValueChanged during the loop.
    const std::vector<BoundCall> calls = onValueChanged;
    for (const BoundCall& call : calls) call.invoke(CallArg(on));
    m_listeners.invoke(on);
    return true;
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_isOn = on;
    updateVisuals();
}

void Toggle::updateVisuals() {
    if (Graphic* g = graphic.get()) g->setEnabled(m_isOn);
}

// Brings the graphic in line with the initial state, which may have been set without a change.
void Toggle::awake() { updateVisuals(); }

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!m_isOn);
}

}  // namespace hunt
