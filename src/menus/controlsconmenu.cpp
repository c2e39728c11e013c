/*
 * Edits the control layout directly on the preview rectangles, which hold the unsaved state until
 * saveall() reads it back from them. click() records the selection in curbtn and moves the size
 * slider, and the slider's change callback then resizes the preview that curbtn names. saveall()
 * and exit() end the same way, with the menu's updatecontrols() and the panel hidden, but only
 * saveall() writes the record first.
 */
#include "menus/controlsconmenu.h"

#include "menus/mainmenuController.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/control.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace hunt {

namespace {
// The one preview that is not square, so click() and zoomslidervaluechanged() both treat it apart.
constexpr int kZoomPreview = 5;

ControlRect saved(const RectTransform* preview) {
    // A preview the scene has not assigned is saved as a default ControlRect.
    if (!preview) return {};
    // The laid-out size with the anchored position: the two agree for previews anchored at a point.
    return ControlRect::of(preview->anchoredPosition(), preview->size());
}
}  // namespace

void controlsconmenu::start() { ads = getComponentInParent<AudioSource>(); }

// Any index outside 0 to 5 gives null, including the -1 that means no selection, and the callers
// then do nothing to a preview.
RectTransform* controlsconmenu::preview(int index) const {
    switch (index) {
        case 0:
            return fire.get();
        case 1:
            return aim.get();
        case 2:
            return hbreath.get();
        case 3:
            return pause.get();
        case 4:
            return nmode.get();
        case 5:
            return zoom.get();
        default:
            return nullptr;
    }
}

void controlsconmenu::playClick() {
    if (ads && ads->clip) ads->playOneShot(ads->clip);
}

void controlsconmenu::click(int btn) {
    // Must come before setValue(): the slider's callback reads curbtn, and with the old value it
    // would give the previously selected preview the new one's size.
    curbtn = btn;
    RectTransform* chosen = preview(btn);
    // The zoom preview is measured by its height because its width is fixed; for the square ones
    // the width is enough.
    if (!chosen || !sizeslider) return;
    // The slider tells zoomslidervaluechanged when the value changes, which resizes the new choice.
    sizeslider->setValue(btn == kZoomPreview ? chosen->size().y : chosen->size().x);
}

void controlsconmenu::zoomslidervaluechanged() {
    RectTransform* chosen = preview(curbtn);
    if (!chosen || !sizeslider) return;
    const float v = sizeslider->value();
    // A slider value of 80 makes a square preview 80 x 80 and the zoom preview 20 x 80. The
    // position is left alone.
    chosen->setSizeDelta(curbtn == kZoomPreview ? Vec2(kZoomWidth, v) : Vec2(v, v));
}

void controlsconmenu::saveall() {
    playClick();
    control layout;
    layout.aim = saved(aim.get());
    layout.holdbreath = saved(hbreath.get());
    layout.pause = saved(pause.get());
    layout.nmode = saved(nmode.get());
    layout.shoot = saved(fire.get());
    layout.zoom = saved(zoom.get());
    // Without a sensitivity slider the record gets 0, not the value saved earlier.
    layout.sensitivity = sens ? sens->value() : 0.0f;
    // The record is written before updatecontrols() is called, so that the menu works from the new
    // layout and not the old one.
    saveStore().saveRecord(keys::controls, layout);
    if (auto* menu = getComponentInParent<mainmenuController>()) menu->updatecontrols();
    object().setActive(false);
}

void controlsconmenu::exit() {
    playClick();
    // Nothing has been saved at this point, so the same call that applies a new layout after
    // saveall() here brings back the stored one and drops the edits.
    if (auto* menu = getComponentInParent<mainmenuController>()) menu->updatecontrols();
    object().setActive(false);
}

HUNT_REGISTER_COMPONENT(controlsconmenu) {
    t.field("fire", &controlsconmenu::fire);
    t.field("aim", &controlsconmenu::aim);
    t.field("hbreath", &controlsconmenu::hbreath);
    t.field("pause", &controlsconmenu::pause);
    t.field("nmode", &controlsconmenu::nmode);
    t.field("zoom", &controlsconmenu::zoom);
    t.field("sizeslider", &controlsconmenu::sizeslider);
    t.field("sens", &controlsconmenu::sens);
    t.state("ads", &controlsconmenu::ads);
    t.state("curbtn", &controlsconmenu::curbtn);
    t.method("click", &controlsconmenu::click);
    t.method("zoomslidervaluechanged", &controlsconmenu::zoomslidervaluechanged);
    t.method("saveall", &controlsconmenu::saveall);
    t.method("exit", &controlsconmenu::exit);
}

}  // namespace hunt
