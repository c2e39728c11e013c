// The control-layout editor: previews dragged under the finger at any screen size, selected by a tap
// and resized by the size slider, saved as one record, or put back by close.

#include "MenuFixture.h"
#include "menus/controlsconmenu.h"
#include "state/control.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"

namespace hunt::testing {
namespace {

// Tests the control editor inside the main menu, which EditorTest's constructor opens by tapping
// Controls. Three layouts are compared: the previews on screen, the record in the store and the
// menu's default in initcontrol. Dragging and the sliders change only what is on screen, Save
// copies that to the record, Close returns the previews to the record, and Default puts the
// previews on initcontrol without saving.
const char* kEditor = "Canvas/Controls";

// Ties a preview's object name to its number in the editor and to its member of control, so one
// loop can compare all six through layout.*p.field.
struct Preview {
    const char* name;
    int index;
    ControlRect control::*field;
};
const Preview kPreviews[] = {
    {"Fire", 0, &control::shoot},  {"Aim", 1, &control::aim},     {"Breath", 2, &control::holdbreath},
    {"Pause", 3, &control::pause}, {"Night", 4, &control::nmode}, {"Zoom", 5, &control::zoom},
};

class EditorTest : public MenuTest {
protected:
    // Both pointers belong to the scene loaded here. After another openMainMenu() they are not
    // renewed, while preview() and the slider helpers look their objects up at each call.
    EditorTest() {
        menu = &openMainMenu();
        tapOn("Canvas/Menu/Controls");
        editor = &t.get<controlsconmenu>(kEditor);
    }
    RectTransform& preview(const char* name) {
        return t.get<RectTransform>(std::string(kEditor) + "/" + name);
    }
    Slider& sizeSlider() { return t.get<Slider>(std::string(kEditor) + "/Toolbar/SizeSlider"); }
    Slider& sensitivity() { return t.get<Slider>(std::string(kEditor) + "/Toolbar/Sensitivity"); }
    // Without a record this gives a default-built control, which is not the same thing as the
    // menu's initcontrol.
    control saved() { return save().loadRecord<control>(keys::controls).value_or(control{}); }
    mainmenuController* menu = nullptr;
    controlsconmenu* editor = nullptr;
};

TEST_F(EditorTest, ThePreviewsShowTheSavedLayout) {
    ASSERT_TRUE(shown(kEditor));
    const control layout = saved();
    for (const Preview& p : kPreviews) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(ControlRect::of(preview(p.name).anchoredPosition(), preview(p.name).size()),
                  layout.*p.field);
    }
    EXPECT_EQ(sensitivity().value(), layout.sensitivity);
}

TEST_F(EditorTest, TheSizeSliderDoesNothingBeforeAPreviewIsTapped) {
    const control before = saved();
    // No preview is selected yet, so the value has nothing to act on and all six sizes must stay.
    sizeSlider().setValue(200.0f);
    for (const Preview& p : kPreviews) EXPECT_EQ(preview(p.name).size(), (before.*p.field).size()) << p.name;
}

TEST_F(EditorTest, ATapSelectsAndTheSliderResizesBySizeRule) {
    tapOn(std::string(kEditor) + "/Aim");
    EXPECT_EQ(editor->curbtn, 1);
    EXPECT_EQ(sizeSlider().value(), 120.0f) << "the slider shows the chosen control's width";
    // Aim is square, so one slider value sets both sides; for Zoom below it sets the height alone.
    sizeSlider().setValue(180.0f);
    EXPECT_EQ(preview("Aim").size(), Vec2(180.0f, 180.0f));

    tapOn(std::string(kEditor) + "/Zoom");
    EXPECT_EQ(editor->curbtn, 5);
    EXPECT_EQ(sizeSlider().value(), 320.0f) << "the zoom slider's height";
    sizeSlider().setValue(200.0f);
    EXPECT_EQ(preview("Zoom").size(), Vec2(20.0f, 200.0f)) << "its width stays 20";
    // The selection moved to Zoom, so the slider must no longer reach Aim.
    EXPECT_EQ(preview("Aim").size(), Vec2(180.0f, 180.0f));
}

TEST_F(EditorTest, SavingWritesEveryControlAndTheSensitivityAndTheNextVisitShowsThem) {
    ASSERT_TRUE(ui::drag(preview("Fire").object(), Vec2(-300.0f, 120.0f)));
    t.step(8);
    // The tap is needed before the slider, which resizes only the selected preview.
    tapOn(std::string(kEditor) + "/Fire");
    sizeSlider().setValue(210.0f);
    sensitivity().setValue(0.25f);
    // The place is read before Save hides the editor. The record must match it exactly, while the
    // checks against the drag allow half a unit: 500 - 300 = 200 across and -190 + 120 = -70 up.
    const Vec2 firePlace = preview("Fire").anchoredPosition();
    tapOn(std::string(kEditor) + "/Toolbar/Save");
    EXPECT_FALSE(shown(kEditor));

    const control layout = saved();
    EXPECT_EQ(layout.shoot, ControlRect::of(firePlace, Vec2(210.0f)));
    EXPECT_NEAR(layout.shoot.x, 500.0f - 300.0f, 0.5f);
    EXPECT_NEAR(layout.shoot.y, -190.0f + 120.0f, 0.5f);
    EXPECT_EQ(layout.sensitivity, 0.25f);
    EXPECT_EQ(layout.aim, menu->initcontrol.aim) << "untouched controls are saved as they stand";
    EXPECT_EQ(layout.zoom, menu->initcontrol.zoom);

    // A fresh load builds new previews, so the place they show can only come from the store.
    openMainMenu();
    EXPECT_EQ(ControlRect::of(preview("Fire").anchoredPosition(), preview("Fire").size()), layout.shoot);
}

TEST_F(EditorTest, CloseAndDefaultNeverSaveByThemselves) {
    const control before = saved();
    ui::drag(preview("Pause").object(), Vec2(200.0f, -100.0f));
    t.step(8);
    // Makes sure the drag really moved the preview; otherwise the check after Close would pass
    // without proving anything.
    EXPECT_NE(preview("Pause").anchoredPosition(), before.pause.position());
    tapOn(std::string(kEditor) + "/Toolbar/Close");
    EXPECT_EQ(preview("Pause").anchoredPosition(), before.pause.position()) << "close puts it back";
    EXPECT_EQ(saved(), before);

    // A layout of its own, then the default button, then close: still that layout.
    tapOn("Canvas/Menu/Controls");
    ui::drag(preview("Night").object(), Vec2(-150.0f, -40.0f));
    t.step(8);
    tapOn(std::string(kEditor) + "/Toolbar/Save");
    // This layout differs from the default in Night's place, so the checks below can tell a saved
    // default from an untouched record.
    const control mine = saved();
    tapOn("Canvas/Menu/Controls");
    tapOn(std::string(kEditor) + "/Toolbar/Default");
    EXPECT_EQ(preview("Night").anchoredPosition(), menu->initcontrol.nmode.position());
    tapOn(std::string(kEditor) + "/Toolbar/Close");
    EXPECT_EQ(saved(), mine);

    tapOn("Canvas/Menu/Controls");
    tapOn(std::string(kEditor) + "/Toolbar/Default");
    tapOn(std::string(kEditor) + "/Toolbar/Save");
    EXPECT_EQ(saved(), menu->initcontrol) << "default then save saves the default";
}

TEST_F(EditorTest, APreviewFollowsTheFingerInScreenPixelsAtAnySize) {
    // The sizes include two of the same shape at double scale, a very wide one and an upright one,
    // so a wrong conversion from pixels to canvas units shows in at least one.
    const std::pair<int, int> screens[] = {{1280, 720}, {2560, 1440}, {800, 480}, {2340, 1080}, {720, 1280}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        t.engine().service<Screen>().setSize(w, h);
        t.step();
        RectTransform& fire = preview("Fire");
        // Read after the frame that follows the resize, so the start point belongs to the new
        // screen size.
        const Vec2 from = fire.worldPosition();
        // The path is a share of the screen, which keeps the target in view at every size: at 1280
        // x 720 it is (-256, 108) pixels.
        const Vec2 delta(-0.2f * float(w), 0.15f * float(h));
        ASSERT_TRUE(ui::drag(fire.object(), delta, 4));
        t.step(7);
        EXPECT_NEAR(fire.worldPosition().x, from.x + delta.x, 1.0f);
        EXPECT_NEAR(fire.worldPosition().y, from.y + delta.y, 1.0f);
        // Closing without saving puts Fire back, so each size starts from the same layout.
        tapOn(std::string(kEditor) + "/Toolbar/Close");
        tapOn("Canvas/Menu/Controls");
    }
}

// Uses MenuTest directly because the record has to be spoiled between two visits to the menu,
// before the editor is looked at.
TEST_F(MenuTest, WithoutASavedLayoutTheEditorShowsTheDefault) {
    openMainMenu();
    save().saveInt(keys::controls, 3);  // a damaged save: no record under "controls"
    mainmenuController& menu = openMainMenu();
    EXPECT_EQ(ControlRect::of(t.get<RectTransform>("Canvas/Controls/Fire").anchoredPosition(),
                              t.get<RectTransform>("Canvas/Controls/Fire").size()),
              menu.initcontrol.shoot);
}

}  // namespace
}  // namespace hunt::testing
