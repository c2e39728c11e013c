#pragma once
// Dropdown: a choice of one option from a list of strings. Its value is the chosen index, kept in
// [0, options - 1]; setting it shows the option in the caption text and notifies the listeners
// (bound calls, which take the index when "dynamic", then C++ listeners) only when it changed. On
// screen a click moves to the next option, wrapping at the end; no list opens.

#include "platform/core/BoundCall.h"
#include "platform/core/Ref.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace hunt {

class Dropdown : public Selectable, public PointerClickHandler {
public:
    std::vector<std::string> options;
    /// Shows the chosen option.
    Ref<Text> captionText;
    std::vector<BoundCall> onValueChanged;

    /// The chosen index, within the options (0 when there are none).
    int value() const { return fit(m_value); }
    /// Keeps it within the options, shows it, and notifies when it changed; true when it did.
    bool setValue(int index);
    void setValueWithoutNotify(int index);
    /// Shows the chosen option in the caption text.
    void refreshShownValue();

    Listeners<int>& valueListeners() { return m_listeners; }

    void awake() override;
    void onPointerClick(const PointerEvent& event) override;

private:
    int fit(int index) const;

    int m_value = 0;
    Listeners<int> m_listeners;
};

}  // namespace hunt
