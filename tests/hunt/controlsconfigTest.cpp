// The hunt's overlay: the controls placed from the saved layout (or kept where the HUD has them),
// the briefing over a frozen hunt and its closing on real time, the pause panel with its banner,
// Escape, and every panel button's way out of the hunt.

#include "StoreServices.h"
#include "TestEngine.h"
#include "hunt/controlsconfig.h"
#include "state/control.h"

#include "platform/anim/Animator.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hunt::testing {
namespace {

// Runs the overlay on the shipped HUD template alone, in a small scene index written to the
// engine's data directory. A test first saves the layout or ad flags it needs and then calls
// start, because the HUD takes them up as the scene loads. The hunt begins frozen behind its
// briefing, so tests of pausing and of the panel buttons close that first. From there taps, Escape
// or direct calls drive the overlay, and the clock, the visible banners, the logged warnings and
// the current scene show the result.
class Overlay : public ::testing::Test {
protected:
    // Steps are a sixtieth of a second, so 30 steps make half a second in the tests below.
    Overlay() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {
        // A scene index of our own: the hunt at 0, stand-ins for the main menu and the level
        // selection at 1 and 2.
        const auto dir = t.dataDir();
        // The order of the entries gives the scenes their indices, which start and the button test
        // rely on. Each stream is a temporary that closes at the end of its statement, so the
        // files are complete before the index is read.
        std::ofstream(dir / "index.json") << R"({"scenes": [{"name": "hunt", "file": "hunt.json"},
            {"name": "menu", "file": "menu.json"}, {"name": "LevelSelection", "file": "levels.json"}]})";
        std::ofstream(dir / "hunt.json") << R"({"objects": [{"template": "hunt_panels", "name": "HUD"}]})";
        std::ofstream(dir / "menu.json") << R"({"objects": []})";
        std::ofstream(dir / "levels.json") << R"({"objects": []})";
        auto& templates = t.engine().service<content::TemplateLibrary>();
        t.engine().scenes().setSource(
            std::make_unique<content::ContentScenes>(templates, dir / "index.json"));
        store().saveString("language", "english");
    }
    SaveStore& store() { return t.engine().service<SaveStore>(); }
    void start() {
        // Empties the log first, so that warnings() reports nothing left over from an earlier
        // start or test.
        EventLog::instance().take();
        t.loadScene("0");
    }
    controlsconfig& overlay() { return t.get<controlsconfig>("HUD"); }
    SceneObject& hud(const std::string& path) { return t.find("HUD/" + path); }
    RectTransform& rect(const std::string& control) {
        // The zoom slider is the scope's, the rest are the controls'.
        return t.get<RectTransform>(control == "Zoom" ? std::string("HUD/Scope/ZoomSlider")
                                                      : "HUD/Controls/" + control);
    }
    /// Warnings logged since the scene started.
    std::vector<std::string> warnings() {
        // Taking the events also empties the log, and events that are not warnings are dropped
        // with it. A second call therefore returns only what was logged since the first, so a test
        // that needs the list twice must keep it.
        std::vector<std::string> out;
        for (const LogEvent& e : EventLog::instance().take())
            if (e.kind == "log" && e.data["level"] == "warning")
                out.push_back(e.data["text"].get<std::string>());
        return out;
    }
    // Starts the closing as the button would and waits until it is over. The briefing is still up
    // about one second after a tap and gone 0.15 seconds later, so 1.2 seconds is enough.
    void closeBriefing() {
        overlay().infoclose();
        t.stepSeconds(1.2);
    }
    // The key goes down and up in separate steps, so the game sees one whole press and the next
    // call counts as a new one.
    void pressEscape() {
        t.engine().service<Input>().keyDown("escape");
        t.step();
        t.engine().service<Input>().keyUp("escape");
        t.step();
    }
    TestEngine t;
};

/// A layout unlike the HUD's own in every rectangle.
control rearranged() {
    // Aim, night vision and zoom have unequal sides, so a width swapped with a height would show.
    control c;
    c.shoot = {400, -200, 150, 150};
    c.aim = {300, -250, 110, 100};
    c.holdbreath = {520, 30, 90, 90};
    c.nmode = {-300, 100, 80, 70};
    c.pause = {-580, 300, 60, 60};
    c.zoom = {-560, 10, 20, 250};
    c.sensitivity = 0.2f;
    return c;
}

TEST_F(Overlay, TheControlsTakeTheSavedLayout) {
    const control saved = rearranged();
    store().saveRecord("controls", saved);
    start();
    // Pairs the HUD's object names with the saved fields, which are named differently: Fire takes
    // shoot and NightVision takes nmode.
    const std::pair<const char*, ControlRect> placed[] = {
        {"Fire", saved.shoot},        {"Aim", saved.aim},     {"HoldBreath", saved.holdbreath},
        {"NightVision", saved.nmode}, {"Pause", saved.pause}, {"Zoom", saved.zoom}};
    for (const auto& [name, r] : placed) {
        EXPECT_EQ(rect(name).anchoredPosition(), r.position()) << name;
        EXPECT_EQ(rect(name).sizeDelta(), r.size()) << name;
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Overlay, WithoutASavedLayoutTheHudKeepsItsOwnAndSaysSoOnce) {
    start();
    // These are the HUD template's own numbers and have to change with it. They differ from the
    // rearranged layout, where Fire is 150 by 150.
    EXPECT_EQ(rect("Fire").anchoredPosition(), Vec2(500, -190));
    EXPECT_EQ(rect("Fire").sizeDelta(), Vec2(170, 170));
    EXPECT_EQ(rect("Zoom").sizeDelta(), Vec2(20, 320));
    const auto said = warnings();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("\"controls\""), std::string::npos) << said[0];
    // Runs for another half second, so a warning repeated on later steps would be caught.
    t.step(30);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Overlay, AControlSavedWithoutASizeIsPlacedAsSavedAndNamed) {
    control saved = rearranged();
    // Only the sizes are cleared; the saved positions stay, and the other four controls keep a
    // full rectangle.
    saved.aim.width = saved.aim.height = 0.0f;
    saved.pause.width = saved.pause.height = 0.0f;
    store().saveRecord("controls", saved);
    start();
    // A zero size is applied as saved and not replaced by the HUD's own, which is why a warning
    // has to name the control.
    EXPECT_EQ(rect("Aim").sizeDelta(), Vec2(0, 0));
    EXPECT_EQ(rect("Pause").sizeDelta(), Vec2(0, 0));
    EXPECT_EQ(rect("Fire").sizeDelta(), Vec2(150, 150));
    const auto said = warnings();
    // One warning covers both controls, listing them together instead of logging one line for
    // each.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("aim, pause"), std::string::npos) << said[0];
}

TEST_F(Overlay, TheBriefingHoldsTheHuntFrozenUntilItHasClosedOnRealTime) {
    start();
    EXPECT_TRUE(hud("Briefing").activeSelf());
    EXPECT_EQ(t.time().timeScale(), 0.0f);
    t.stepSeconds(5.0);
    EXPECT_EQ(t.time().timeScale(), 0.0f) << "it waits for the player";
    ASSERT_TRUE(ui::tap(hud("Briefing/Window/Close")));
    // Two steps let the tap be handled and the animator change state.
    t.step(2);
    EXPECT_TRUE(t.get<Animator>("HUD/Briefing").isInState("taskclose"));
    t.stepSeconds(1.0);
    EXPECT_TRUE(hud("Briefing").activeSelf());
    EXPECT_EQ(t.time().timeScale(), 0.0f);
    // Counted from the tap, the briefing is still up after about 1.03 seconds and gone after about
    // 1.18. The clock starts again with its disappearance and not with the tap.
    t.stepSeconds(0.15);
    EXPECT_FALSE(hud("Briefing").activeSelf());
    EXPECT_EQ(t.time().timeScale(), 1.0f);
}

TEST_F(Overlay, NothingElseStartsTheHuntBehindTheBriefing) {
    start();
    // Another popup closing (the first mission's tutorial) lets time run.
    t.time().setTimeScale(1.0f);
    // Two steps are enough for the overlay to see the running clock and stop it again.
    t.step(2);
    EXPECT_EQ(t.time().timeScale(), 0.0f);
    // Read after the clock has been stopped again, since some game time may have passed in the
    // steps before.
    const double frozenAt = t.time().gameTime();
    t.stepSeconds(1.0);
    EXPECT_EQ(t.time().gameTime(), frozenAt);
    closeBriefing();
    EXPECT_EQ(t.time().timeScale(), 1.0f);
}

TEST_F(Overlay, PauseFreezesAndShowsTheBannerOfAHuntThatShowsTheInterstitial) {
    // The banner needs three things at once: showad on, the ads preference at 0 and google on. The
    // first row meets them all, and each of the others breaks a different one. Saved values
    // outlast a row, so every row writes all three before it starts the hunt.
    struct Case {
        bool showad;
        int adsOff;
        bool google;
        bool banner;
    } cases[] = {
        {true, 0, true, true}, {false, 0, true, false}, {true, 1, true, false}, {true, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("showad ") + (c.showad ? "on" : "off") + ", ads " +
                     std::to_string(c.adsOff) + ", google " + (c.google ? "on" : "off"));
        store().saveBool("showad", c.showad);
        store().saveBool("google", c.google);
        t.engine().service<PrefStore>().setInt("ads", c.adsOff);
        start();
        EXPECT_EQ(overlay().hasBanner(), c.banner);
        auto& ads = t.engine().service<AdNetwork>();
        EXPECT_TRUE(ads.visibleBanners().empty()) << "made hidden";
        closeBriefing();
        ASSERT_TRUE(ui::tap(hud("Controls/Pause")));
        t.step(2);
        EXPECT_TRUE(hud("PausePanel").activeSelf());
        EXPECT_EQ(t.time().timeScale(), 0.0f);
        // A banner is made hidden at the start and seen only during a pause; without one, the
        // pause works the same.
        EXPECT_EQ(ads.visibleBanners().size(), c.banner ? 1u : 0u);
        pressEscape();
        EXPECT_FALSE(hud("PausePanel").activeSelf()) << "Escape goes on";
        EXPECT_EQ(t.time().timeScale(), 1.0f);
        EXPECT_TRUE(ads.visibleBanners().empty());
        pressEscape();
        EXPECT_TRUE(hud("PausePanel").activeSelf()) << "and pauses";
        // The second pause is left by the button, so both ways of going on are covered in one
        // hunt.
        ASSERT_TRUE(ui::tap(hud("PausePanel/Window/Buttons/Resume")));
        t.step(2);
        EXPECT_FALSE(hud("PausePanel").activeSelf());
        EXPECT_EQ(t.time().timeScale(), 1.0f);
    }
}

TEST_F(Overlay, EscapeDoesNotPauseAFrozenHunt) {
    start();
    pressEscape();
    EXPECT_FALSE(hud("PausePanel").activeSelf()) << "behind the briefing";
    closeBriefing();
    // Pausing and going on once puts the overlay through a whole pause, so that afterwards nothing
    // but the stopped clock keeps Escape from opening the panel.
    overlay().pauseee(true);
    overlay().pauseee(false);
    t.time().setTimeScale(0.0f);  // as a completed hunt is
    pressEscape();
    EXPECT_FALSE(hud("PausePanel").activeSelf());
}

TEST_F(Overlay, EveryPanelButtonLeavesForItsScene) {
    struct Case {
        const char* panel;
        const char* button;
        const char* scene;
        int index;
    } cases[] = {
        {"PausePanel", "Restart", "hunt", 0},
        {"PausePanel", "Menu", "menu", 1},
        {"CompletePanel", "Restart", "hunt", 0},
        {"CompletePanel", "Menu", "menu", 1},
        {"CompletePanel", "Continue", "LevelSelection", 2},
        {"GameOverPanel", "Restart", "hunt", 0},
        {"GameOverPanel", "Menu", "menu", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + "/" + c.button);
        // These three values together give the hunt a banner, which every way out has to destroy.
        store().saveBool("showad", true);
        store().saveBool("google", true);
        t.engine().service<PrefStore>().setInt("ads", 0);
        start();
        // Shares ownership of the banner, so it can still be asked after the overlay that made it
        // has gone with its scene.
        std::shared_ptr<BannerView> banner = overlay().banner;
        ASSERT_TRUE(banner);
        // Kept only to compare addresses later and never followed, since the overlay behind it
        // goes away with the scene.
        const controlsconfig* before = &overlay();
        closeBriefing();
        // The panel is shown by hand, so the buttons are tested without completing or failing a
        // hunt first.
        hud(c.panel).setActive(true);
        t.time().setTimeScale(0.0f);  // every panel is shown over a frozen hunt
        t.step();
        ASSERT_TRUE(ui::tap(hud(std::string(c.panel) + "/Window/Buttons/" + c.button)));
        t.step(3);  // the click, then the switch
        EXPECT_EQ(t.scene().name(), c.scene);
        EXPECT_EQ(t.scene().buildIndex(), c.index);
        EXPECT_TRUE(banner->destroyed());
        // Index 0 is the hunt itself: a restart must bring a new overlay, frozen behind a new
        // briefing, while the other scenes must get a running clock.
        if (c.index == 0) {
            EXPECT_NE(&overlay(), before) << "a fresh hunt";
            EXPECT_EQ(t.time().timeScale(), 0.0f) << "behind its briefing again";
        } else {
            EXPECT_EQ(t.time().timeScale(), 1.0f) << "no scene is left frozen";
        }
    }
}

}  // namespace
}  // namespace hunt::testing
