/*
 * Stores the index as given and clamps it through fit() at each read, so the options may grow or
 * shrink later. A click goes through setValue(), which stores the index, updates the caption and
 * then notifies.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace hunt {

HUNT_REGISTER_COMPONENT(Dropdown) {
    t.base<Selectable>();
    t.field("options", &Dropdown::options);
    t.field("captionText", &Dropdown::captionText);
    t.property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify);
    t.field("onValueChanged", &Dropdown::onValueChanged);
    t.method("setValue", &Dropdown::setValue);
    t.method("refreshShownValue", &Dropdown::refreshShownValue);
}

int Dropdown::fit(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, int(options.size()) - 1);
}

bool Dropdown::setValue(int index) {
    const int next = fit(index);
    // Compared after clamping: with 3 options and index 2 chosen, setValue(9) also fits to 2 and
    // notifies nobody.
    if (next == value()) return false;
    m_value = next;
    refreshShownValue();
    // A call may change the bound list while it runs, so a copy is walked.
    const std::vector<BoundCall> calls = onValueChanged;
    for (const BoundCall& call : calls) call.invoke(CallArg(next));
    m_listeners.invoke(next);
    return true;
}

void Dropdown::setValueWithoutNotify(int index) {
    // Options may be read after the value: keep what content wrote and fit it when read.
    m_value = index;
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    caption->text = options.empty() ? std::string() : options[size_t(value())];
}

void Dropdown::awake() { refreshShownValue(); }

void Dropdown::onPointerClick(const PointerEvent&) {
    // The empty check also keeps the modulo below from dividing by zero. With 3 options, index 2
    // moves to (2 + 1) % 3 = 0.
    if (!isInteractable() || options.empty()) return;
    setValue((value() + 1) % int(options.size()));
}

}  // namespace hunt
