// The main menu's side of the control-layout editor: opening it, and putting a layout record (the
// saved one, or the default) onto the six previews and the sensitivity slider.

#include "menus/mainmenuController.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace hunt {

namespace {

void place(RectTransform* preview, const ControlRect& rect) {
    if (!preview) return;
    preview->setAnchoredPosition(rect.position());
    preview->setSizeDelta(rect.size());
}

RectTransform* rectOf(const Ref<Image>& preview) {
    return preview ? preview->getComponent<RectTransform>() : nullptr;
}

}  // namespace

void mainmenuController::controlsedit() {
    click();
    if (controls) controls->setActive(true);
}

void mainmenuController::applyLayout(const control& layout) {
    place(rectOf(aim), layout.aim);
    place(rectOf(shoot), layout.shoot);
    place(rectOf(hbreath), layout.holdbreath);
    place(rectOf(pause), layout.pause);
    place(rectOf(nmode), layout.nmode);
    place(zoom.get(), layout.zoom);
    if (sens) sens->setValue(layout.sensitivity);
}

void mainmenuController::defcontrols() {
    applyLayout(initcontrol);
    click();
}

void mainmenuController::updatecontrols() {
    std::optional<control> saved = saveStore().loadRecord<control>(keys::controls);
    if (!saved) {
        // The first run writes the record before anything reads it; a save without one shows the
        // default layout rather than six empty previews.
        log::warn("MENU", "no saved control layout; the editor shows the default one");
        saved = initcontrol;
    }
    applyLayout(*saved);
}

}  // namespace hunt
