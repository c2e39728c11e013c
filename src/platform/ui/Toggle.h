#pragma once
// Toggle: an on/off switch. A click flips it; its graphic (a check mark) shows while it is on.
// Setting it notifies the listeners (bound calls, which take the new state when "dynamic", then C++
// listeners) only when it changed.

#include "platform/core/BoundCall.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

#include <vector>

namespace hunt {

class Toggle : public Selectable, public PointerClickHandler {
public:
    /// Shown while on.
    Ref<Graphic> graphic;
    std::vector<BoundCall> onValueChanged;

    bool isOn() const { return m_isOn; }
    /// True when the state changed.
    bool setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    Listeners<bool>& valueListeners() { return m_listeners; }

    void awake() override;
    void onPointerClick(const PointerEvent& event) override;

private:
    void updateVisuals();

    bool m_isOn = false;
    Listeners<bool> m_listeners;
};

}  // namespace hunt
