/*
 * Lays out the hunt's controls and drives its briefing, pause panel and scene exits through the
 * global time scale. start prepares a hidden banner, places the controls and freezes the game;
 * infoclose thaws it after a delay through closing. update holds the freeze during the briefing
 * and turns the back key into pauseee calls. restart, exit and continuegame all leave through
 * leaveFor, which removes the banner and resets time before the scene changes.
 */
#include "hunt/controlsconfig.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/control.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace hunt {

namespace {
constexpr int kMainMenu = 1;
constexpr int kLevelSelection = 2;

void place(RectTransform* element, const ControlRect& r) {
    // A control absent from the HUD is skipped, and the others are still placed.
    if (!element) return;
    element->setAnchoredPosition(r.position());
    element->setSizeDelta(r.size());
}

RectTransform* rectOf(const Ref<Image>& image) {
    return image ? image->getComponent<RectTransform>() : nullptr;
}
}  // namespace

HUNT_REGISTER_COMPONENT(controlsconfig) {
    t.field("aim", &controlsconfig::aim);
    t.field("shoot", &controlsconfig::shoot);
    t.field("nmode", &controlsconfig::nmode);
    t.field("pause", &controlsconfig::pause);
    t.field("hbreath", &controlsconfig::hbreath);
    t.field("zoom", &controlsconfig::zoom);
    t.field("info", &controlsconfig::info);
    t.field("pauseobj", &controlsconfig::pauseobj);
    t.state("banner", &controlsconfig::hasBanner);
    t.state("googlead", &controlsconfig::googlead);
    t.state("ads", &controlsconfig::ads);
    t.method("infoclose", &controlsconfig::infoclose);
    t.method("pauseee", &controlsconfig::pauseee);
    t.method("restart", &controlsconfig::restart);
    t.method("exit", &controlsconfig::exit);
    t.method("continuegame", &controlsconfig::continuegame);
}

void controlsconfig::start() {
    // Read before prepareBanner, which tests it; bannerShown and leaveFor use this copy as well,
    // so a change to the preference during the hunt is not seen.
    ads = prefStore().getInt(keys::ads);
    banner = nullptr;
    prepareBanner();
    applyLayout();
    // The hunt waits, frozen, behind the briefing.
    time().setTimeScale(0.0f);
}

void controlsconfig::prepareBanner() {
    SaveStore& store = saveStore();
    // Any nonzero ads value rules the banner out, as does a false showad. googlead is then not
    // read and keeps its value.
    if (!store.loadBool(keys::showad) || ads != 0) return;
    googlead = store.loadBool(keys::google);
    if (!googlead) return;
    const std::string unit = engine().service<Settings>().getString("ads.bannerUnit");
    banner = engine().service<AdNetwork>().createBanner(unit, BannerPosition::Top);
    banner->loadAd(AdRequest{});
    // Loaded ahead of time but kept hidden; pauseee shows it when the panel opens.
    banner->hide();
}

void controlsconfig::applyLayout() {
    std::optional<control> saved = saveStore().loadRecord<control>(keys::controls);
    // Returning here leaves every control untouched, so a missing record is not mistaken for a
    // layout of zeros.
    if (!saved) {
        log::warn("HUNT",
                  "no control layout is saved under \"controls\"; the controls keep the HUD's own layout");
        return;
    }
    const control& c = *saved;
    place(rectOf(aim), c.aim);
    place(rectOf(shoot), c.shoot);
    place(rectOf(hbreath), c.holdbreath);
    place(rectOf(pause), c.pause);
    place(rectOf(nmode), c.nmode);
    place(zoom.get(), c.zoom);
    // As saved, even when that hides a control; but say so, once.
    std::string flat;
    // Collects names so that a single warning covers them all: an aim of 0 x 80 and a zoom of 50 x
    // 0 give "aim, zoom".
    auto check = [&](const char* name, const ControlRect& r) {
        if (r.width <= 0.0f || r.height <= 0.0f) flat += std::string(flat.empty() ? "" : ", ") + name;
    };
    check("aim", c.aim);
    check("shoot", c.shoot);
    check("holdbreath", c.holdbreath);
    check("pause", c.pause);
    check("nmode", c.nmode);
    check("zoom", c.zoom);
    if (!flat.empty())
        log::warn("HUNT", "the saved control layout gives no size to " + flat +
                              ": placed as saved (the layout editor in the main menu puts them right)");
}

void controlsconfig::update() {
    // The hunt waits behind its briefing, whatever else on the screen lets time run (the first
    // mission's tutorial unfreezes the game when it closes).
    if (info && info->activeSelf() && !m_closing) time().setTimeScale(0.0f);
    // An open pause panel is closed first. Otherwise the key pauses only while time runs, so it
    // does nothing during the frozen briefing.
    if (!engine().service<Input>().backKeyDown()) return;
    if (pauseobj && pauseobj->activeSelf())
        pauseee(false);
    else if (time().timeScale() > 0.0f)
        pauseee(true);
}

void controlsconfig::infoclose() {
    // A second tap during the closing delay would otherwise restart the animation and start
    // another closing routine.
    if (m_closing) return;
    if (Animator* animator = info ? info->getComponent<Animator>() : nullptr) animator->play("taskclose");
    // Set before the routine starts; while it is set, update stops forcing the time scale to 0.
    m_closing = true;
    startRoutine(closing());
}

Routine controlsconfig::closing() {
    // Real time: the game is frozen, and scaled time would never pass.
    co_await waitRealtime(1.1);
    time().setTimeScale(1.0f);
    // The popup has to be inactive once the flag clears, or update would freeze the game again on
    // its next call.
    if (info) info->setActive(false);
    m_closing = false;
}

bool controlsconfig::hasBanner() const { return banner && !banner->destroyed(); }

// Tells whether the banner may be shown, not whether it is visible now. showad is read from the
// save on each call, while ads and googlead are the values taken at start.
bool controlsconfig::bannerShown() const {
    return saveStore().loadBool(keys::showad) && ads == 0 && googlead && banner;
}

// Closing sets the time scale to 1 outright; the scale in force before the pause is not
// remembered.
void controlsconfig::pauseee(bool tt) {
    if (tt) {
        if (pauseobj) pauseobj->setActive(true);
        time().setTimeScale(0.0f);
        if (bannerShown()) banner->show();
    } else {
        time().setTimeScale(1.0f);
        if (pauseobj) pauseobj->setActive(false);
        if (bannerShown()) banner->hide();
    }
}

// A negative index reloads the active scene. restart passes its scene's own build index, so it
// still works if that index is negative.
void controlsconfig::leaveFor(int sceneIndex) {
    // googlead needs no test here, since prepareBanner makes a banner only when it is true.
    if (saveStore().loadBool(keys::showad) && banner && ads == 0) banner->destroy();
    // The next scene starts unfrozen; a hunt freezes itself behind its briefing.
    time().setTimeScale(1.0f);
    if (sceneIndex >= 0)
        engine().scenes().loadScene(sceneIndex);
    else
        engine().scenes().reloadActive();
}

void controlsconfig::restart() { leaveFor(scene().buildIndex()); }
void controlsconfig::exit() { leaveFor(kMainMenu); }
void controlsconfig::continuegame() { leaveFor(kLevelSelection); }

}  // namespace hunt
