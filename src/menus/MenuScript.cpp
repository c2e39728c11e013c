/*
 * Draws and animates a menu in immediate mode. awake() puts the slide-in at its beginning,
 * update() moves the positions forward each frame, and onGUI() draws from them and handles presses
 * in the same calls. The flags btnratestate and btnmorestate chain the slides, and exitdialogue
 * switches onGUI() over to the dialogue. Anything that has to wait, such as the return of the
 * free-coins button or the load after the click sound, runs as a routine.
 */
#include "menus/MenuScript.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/services/ActivityIndicator.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Settings.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hunt {

namespace {
constexpr const char* kLevelSelection = "LevelSelection";

/// Slides `value` towards `target` at `speed` per second; true once it has arrived. A step may pass
/// the target for one frame; the next sets it there.
bool slide(float& value, float target, float speed, float dt) {
    // Moves upwards only: a value already above the target is put on it at once. Because the step
    // itself returns false, arrival is reported one frame after the target is reached.
    if (value < target) {
        value += speed * dt;
        return false;
    }
    value = target;
    return true;
}
}  // namespace

void MenuScript::awake() {
    // Resets every animated value and flag together, since a leftover btnratestate would let the
    // rate button start before the play button has arrived.
    showcoinfree = true;
    time().setTimeScale(1.0f);
    logoanimation = -300.0f;
    Buttonplay = Buttonrate = Buttonmore = 0.0f;
    btnratestate = btnmorestate = exitdialogue = false;
}

void MenuScript::start() {
    PrefStore& prefs = prefStore();
    // A 0 is taken as not set and becomes 1. A switch that is to stay off must therefore be stored
    // as some other value, and buttonSound() and play() do treat anything but 1 as off.
    if (prefs.getInt(keys::Music) == 0) prefs.setInt(keys::Music, 1);
    if (prefs.getInt(keys::FX) == 0) prefs.setInt(keys::FX, 1);
}

void MenuScript::update() {
    const float t = time().deltaTime();
    // Only sets the flag; a second press of the back key does not close the dialogue.
    if (engine().service<Input>().backKeyDown()) exitdialogue = true;
    slide(logoanimation, 10.0f, 300.0f, t);
    // Each slide starts when the one before it has arrived. Play needs about 0.86 s (342 / 400),
    // then rate and more about 0.7 s each (278 / 400), so the whole row stands after roughly 2.3
    // s.
    if (slide(Buttonplay, 342.0f, 400.0f, t)) btnratestate = true;
    if (btnratestate && slide(Buttonrate, 278.0f, 400.0f, t)) btnmorestate = true;
    if (btnmorestate) slide(Buttonmore, 278.0f, 400.0f, t);
}

void MenuScript::buttonSound() {
    if (prefStore().getInt(keys::FX) != 1 || !btnaudio) return;
    if (auto* source = getComponent<AudioSource>()) source->playOneShot(btnaudio);
}

// The name is a key in Settings, not an address; the address to open is looked up under it.
void MenuScript::openSetting(const char* name) {
    engine().service<LinkOpener>().openURL(engine().service<Settings>().getString(name));
}

void MenuScript::play() {
    // With effects on, the load is left to waitforlevelsound() so that the click can be heard
    // first; with effects off there is nothing to wait for.
    if (prefStore().getInt(keys::FX) == 1) {
        log::info("MENU", "audio playstyle");
        startRoutine(waitforlevelsound());
        return;
    }
    engine().service<ActivityIndicator>().show(ActivityIndicatorStyle::Large);
    engine().scenes().loadScene(kLevelSelection);
}

void MenuScript::onGUI() {
    const Screen& screen = engine().service<Screen>();
    const float W = originalWidth, H = originalHeight;
    const Mat4 previous = Gui::matrix();
    // Scales each axis on its own, so the layout below can use virtual coordinates throughout. A
    // 1920 x 1080 screen gives 1.875 across and about 1.41 down, which stretches the picture
    // instead of adding borders.
    Gui::setMatrix(glm::scale(Mat4(1.0f), Vec3(float(screen.width()) / W, float(screen.height()) / H, 1.0f)));
    const Rect logoRect(W / 2 - 271, logoanimation, 542, 300);
    if (logo) Gui::drawTexture(logoRect, logo);
    if (!logotext.empty()) Gui::label(logoRect, logotext, logostyle);
    if (showcoinfree && Gui::button(Rect(0, H - 140, 232, 129), "FREE COINS", freecoins)) {
        // The button is hidden before the routine starts, so it cannot be pressed again during the
        // wait.
        showcoinfree = false;
        startRoutine(showfreecoinsbutton());
    }
    if (exitdialogue) {
        if (exitbg) Gui::drawTexture(Rect(W / 2 - 281, H / 2 - 77, 562, 350), exitbg);
        Gui::label(Rect(W / 2 - 261, H / 2 - 47, 522, 180),
                   "Leave the hunt?\nTry our other game before you go.", yesstyle);
        if (Gui::button(Rect(W / 2 - 235, H / 2 + 150, 230, 70), "YES", yesstyle))
            openSetting("links.otherGame");
        if (Gui::button(Rect(W / 2 + 5, H / 2 + 150, 230, 70), "NO", nostyle)) engine().quit();
        // This early return needs its own restore; without it, whatever is drawn next would still
        // be scaled by the menu's matrix.
        Gui::setMatrix(previous);
        return;
    }
    // The slide value is the distance of the left edge from the right border: at 0 the button lies
    // just outside the canvas, and at 342 it starts at 682 and ends flush with the border at 1024.
    if (Gui::button(Rect(W - Buttonplay, H / 2 + 40, 342, 119), "PLAY", playstyle)) play();
    if (Gui::button(Rect(W - Buttonrate, H / 2 + 160, 278, 102), "RATE", ratestyle)) {
        buttonSound();
        openSetting("links.otherGame");
    }
    if (Gui::button(Rect(W - Buttonmore, H / 2 + 260, 278, 102), "MORE GAMES", morestyle)) {
        buttonSound();
        openSetting("links.maker");
    }
    Gui::setMatrix(previous);
}

Routine MenuScript::showfreecoinsbutton() {
    co_await waitSeconds(30);
    showcoinfree = true;
}

Routine MenuScript::waitforlevelsound() {
    if (auto* source = getComponent<AudioSource>(); source && btnaudio) source->playOneShot(btnaudio, 1.0f);
    // Gives the click a second to sound before the scene changes. The wait takes place even if
    // there was no source or clip to play.
    co_await waitSeconds(1);
    engine().service<ActivityIndicator>().show(ActivityIndicatorStyle::Large);
    engine().scenes().loadScene(kLevelSelection);
}

HUNT_REGISTER_COMPONENT(MenuScript) {
    t.field("originalWidth", &MenuScript::originalWidth);
    t.field("originalHeight", &MenuScript::originalHeight);
    t.field("btnaudio", &MenuScript::btnaudio);
    t.field("playstyle", &MenuScript::playstyle);
    t.field("ratestyle", &MenuScript::ratestyle);
    t.field("morestyle", &MenuScript::morestyle);
    t.field("freecoins", &MenuScript::freecoins);
    t.field("yesstyle", &MenuScript::yesstyle);
    t.field("nostyle", &MenuScript::nostyle);
    t.field("logo", &MenuScript::logo);
    t.field("exitbg", &MenuScript::exitbg);
    t.field("logotext", &MenuScript::logotext);
    t.field("logostyle", &MenuScript::logostyle);
    t.state("logoanimation", &MenuScript::logoanimation);
    t.state("Buttonplay", &MenuScript::Buttonplay);
    t.state("Buttonrate", &MenuScript::Buttonrate);
    t.state("Buttonmore", &MenuScript::Buttonmore);
    t.state("btnratestate", &MenuScript::btnratestate);
    t.state("btnmorestate", &MenuScript::btnmorestate);
    t.state("exitdialogue", &MenuScript::exitdialogue);
    t.state("showcoinfree", &MenuScript::showcoinfree);
}

}  // namespace hunt
