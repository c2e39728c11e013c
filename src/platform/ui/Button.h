#pragma once
// Button: a press and a release over it make a click, which runs its bound calls (from content) in
// order, then its C++ listeners. A button that is not interactable takes no press and no click.

#include "platform/core/BoundCall.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

#include <vector>

namespace hunt {

class Button : public Selectable, public PointerClickHandler {
public:
    std::vector<BoundCall> onClick;

    /// Added by code at run time; not copied to spawned copies.
    Listeners<>& clickListeners() { return m_listeners; }

    /// Clicks the button as a pointer would: nothing happens unless it is interactable and active.
    void click();
    void onPointerClick(const PointerEvent& event) override;

private:
    Listeners<> m_listeners;
};

}  // namespace hunt
