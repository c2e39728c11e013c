#include "platform/ui/Button.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(Button) {
    t.base<Selectable>();
    t.field("onClick", &Button::onClick);
    t.method("click", &Button::click);
}

void Button::click() {
    if (!isInteractable()) return;
    // Copied: a call may change the list (a panel rebinding its buttons).
    const std::vector<BoundCall> calls = onClick;
    for (const BoundCall& call : calls) call.invoke();
    m_listeners.invoke();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace hunt
