// The settings panel: edits held until a confirmed close, a cancel that restores and saves nothing,
// the language dropdown's choice kept across a cancel, and deleting all data behind its popup.

#include "MenuFixture.h"
#include "menus/qualityController.h"

#include "platform/audio/AudioEngine.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Water.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hunt::testing {
namespace {

// White marks the chosen graphics button; red marks the others, and also the sound button when the
// sound is off.
const Color kWhite{1.0f};
const Color kRed{1.0f, 0.4f, 0.4f, 1.0f};
const char* kWindow = "Canvas/Settings/Window";

// Begins each test with the menu open in English and the settings panel already up. The menu
// pointer belongs to that one scene load, so it must not be used after another scene has come in.
class SettingsTest : public MenuTest {
protected:
    SettingsTest() {
        // Saved before the menu opens, because the tests compare label texts such as ON and OFF.
        save().saveString(keys::language, "english");
        menu = &openMainMenu();
        tapOn("Canvas/Menu/Settings");
        settle();
    }
    /// Waits out the panel's opening, as a player would before reaching for its buttons.
    void settle() { t.stepSeconds(0.3); }
    std::string at(const char* child) { return std::string(kWindow) + "/" + child; }
    // Reads the level off the button colours: 0 for low up to 3 for ultra, the same numbers that
    // are saved under graphics, and -1 when none is lit. Two lit buttons, or a colour that is
    // neither white nor red, fail the test from in here.
    int chosenLevel() {
        const Ref<Image>* buttons[] = {&menu->lowbtn, &menu->medbtn, &menu->highbtn, &menu->ultrabtn};
        int chosen = -1;
        for (int i = 0; i < 4; ++i) {
            if ((*buttons[i])->color == kWhite) {
                EXPECT_EQ(chosen, -1) << "one level lit at a time";
                chosen = i;
            } else {
                EXPECT_EQ((*buttons[i])->color, kRed);
            }
        }
        return chosen;
    }
    mainmenuController* menu = nullptr;
};

TEST_F(SettingsTest, CancelPutsTheButtonsBackAndSavesNothing) {
    ASSERT_TRUE(shown(kWindow));
    // A dump of the whole store, so a cancel that wrote any key at all would show, not just the
    // sound and graphics edited here.
    const auto before = save().dump();
    tapOn(at("Sound"));
    tapOn(at("GraphicsButtons/Low"));
    // The taps change only the menu's held value and the button colours; the store and the engine
    // follow on a confirm.
    EXPECT_FALSE(menu->tempsound);
    EXPECT_EQ(chosenLevel(), 0);
    EXPECT_EQ(menu->sound->color, kRed);
    EXPECT_EQ(t.get<Text>(at("Sound/Text")).text, "OFF");

    tapOn(at("Cancel"));
    EXPECT_EQ(save().dump(), before);
    EXPECT_TRUE(menu->tempsound);
    // Level 2 is what the first run saved, so the cancel has gone back to the saved value.
    EXPECT_EQ(chosenLevel(), 2);
    EXPECT_EQ(t.get<Text>(at("Sound/Text")).text, "ON");
    EXPECT_EQ(t.engine().service<QualitySettings>().qualityLevel(), 2);
    EXPECT_EQ(t.engine().service<AudioEngine>().globalVolume(), 1.0f);
    // Hiding is delayed until the closing animation has played, so the check needs this wait.
    t.stepSeconds(1.5);
    EXPECT_FALSE(shown("Canvas/Settings")) << "the panel closes after its animation";
}

TEST_F(SettingsTest, ConfirmSavesAndAppliesAtOnce) {
    tapOn(at("Sound"));
    tapOn(at("GraphicsButtons/Ultra"));
    tapOn(at("Confirm"));
    // Checked with no step after the tap: saving and applying both happen inside the confirm
    // itself.
    EXPECT_FALSE(save().loadBool(keys::sound));
    EXPECT_EQ(save().loadInt(keys::graphics), 3);
    EXPECT_EQ(t.engine().service<QualitySettings>().qualityLevel(), 3);
    EXPECT_EQ(t.engine().service<AudioEngine>().globalVolume(), 0.0f);
    EXPECT_EQ(chosenLevel(), 3);
    EXPECT_EQ(save().loadString(keys::language), "english");
}

TEST_F(SettingsTest, TheLanguageChosenBeforeACancelIsSavedByTheNextConfirm) {
    Dropdown& lang = t.get<Dropdown>(at("Language"));
    while (lang.value() != 5) tapOn(at("Language"));  // Español
    tapOn(at("Cancel"));
    EXPECT_EQ(save().loadString(keys::language), "english");
    EXPECT_EQ(lang.value(), 5) << "the dropdown keeps the choice";

    // Lets the cancelled panel finish closing before it is opened again.
    t.stepSeconds(1.5);
    tapOn("Canvas/Menu/Settings");
    settle();
    tapOn(at("Confirm"));
    EXPECT_EQ(save().loadString(keys::language), "spanish");
    // The registered labels switch at once.
    EXPECT_EQ(t.get<Text>("Canvas/Menu/Start/Text").text, "EMPEZAR");
    EXPECT_EQ(t.get<Text>(at("Title")).text, "Ajustes");
}

TEST_F(SettingsTest, EveryDropdownPositionSavesItsCode) {
    // In the dropdown's own order: the position is the index, so reordering the options without
    // this list would save the wrong language.
    const char* codes[] = {"english", "japanese", "german", "french", "russian", "spanish", "portuguese"};
    Dropdown& lang = t.get<Dropdown>(at("Language"));
    for (int i = 0; i < 7; ++i) {
        lang.setValue(i);
        // Closes through the method rather than a tap, so the seven rounds need not reopen the
        // panel and wait for it each time.
        menu->settingclose(true);
        EXPECT_EQ(save().loadString(keys::language), codes[i]);
    }
}

TEST_F(SettingsTest, DeletingAllDataStartsOverAtTheLanguageChoiceAndKeepsThePreferences) {
    // Two separate stores: the preferences must survive the deletion, while the save, with its 120
    // gold, must go.
    prefs().setInt(keys::SelectedAnimal, 4);
    save().saveInt(keys::gold, 120);
    tapOn(at("DeleteData"));
    ASSERT_TRUE(shown("Canvas/SettingPopup"));
    settle();
    tapOn("Canvas/SettingPopup/Window/No");
    EXPECT_EQ(save().loadInt(keys::gold), 120);
    // The popup also hides only after its closing animation.
    t.stepSeconds(1.1);
    EXPECT_FALSE(shown("Canvas/SettingPopup"));

    tapOn(at("DeleteData"));
    settle();
    tapOn("Canvas/SettingPopup/Window/Yes");
    ASSERT_TRUE(reaches("intro"));
    EXPECT_FALSE(save().exists(keys::gold));
    // With no saved values left, the start-up scene takes this for a first start and goes on to
    // the language choice.
    EXPECT_FALSE(save().exists(keys::language));
    EXPECT_EQ(prefs().getInt(keys::SelectedAnimal), 4);
    EXPECT_EQ(prefs().getInt(keys::ads), 1) << "the ad switch the last fetch (no address: no values) wrote";
    // The larger limit is for the splash, which plays to its end before the next scene comes in.
    ASSERT_TRUE(reaches("language", 600));
    tapOn("Canvas/Languages/French");
    ASSERT_TRUE(reaches("main_menu"));
    t.step();
    // Back to the first run's 5500, not the 120 saved above.
    EXPECT_EQ(t.get<Text>("Canvas/Coins/Amount").text, "5500");
}

// ---- The graphics level outside the menu ----------------------------------------------------------

TEST_F(MenuTest, TheWaterFollowsTheGraphicsLevelAndRisesToItsHeight) {
    // The scene below authors a reflective lake of size 256. Level 0 therefore changes only the
    // reflection, levels 1 and 2 only the size, and 3 and 9 nothing.
    struct Case {
        int graphics;
        bool reflective;
        int size;
    };
    // Any other level leaves the water as the scene authors it.
    const Case cases[] = {{0, false, 256}, {1, true, 128}, {2, true, 128}, {3, true, 256}, {9, true, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphics);
        save().saveInt(keys::graphics, c.graphics);
        t.loadSceneJson(R"({"objects": [{"name": "Lake", "position": [3, 1.0, 4], "components": [
            {"type": "Water", "reflective": true, "reflectionTextureSize": 256},
            {"type": "qualityController", "maxheight": 1.05}]}]})");
        auto& water = t.get<Water>("Lake");
        EXPECT_EQ(water.reflective, c.reflective);
        EXPECT_EQ(water.reflectionTextureSize, c.size);
    }
    // A hundredth of a metre per second of game time, horizontal place kept, up to maxheight.
    Transform& lake = t.find("Lake").transform();
    // Read after the load, because the lake may already have begun to rise.
    const float y0 = lake.position().y;
    t.stepSeconds(2.0);
    EXPECT_NEAR(lake.position().y - y0, 0.02f, 0.002f);
    EXPECT_EQ(lake.position().x, 3.0f);
    // Eight seconds in all would lift it 0.08 without a limit; starting from 1.0, it reaches 1.05
    // after about five and stays there.
    t.stepSeconds(6.0);
    EXPECT_NEAR(lake.position().y, 1.05f, 0.001f);
    t.time().setTimeScale(0.0f);
    const float frozen = lake.position().y;
    t.step(10);
    EXPECT_EQ(lake.position().y, frozen);
}

TEST_F(MenuTest, TheAntialiasingGateFollowsTheLevelTheMenuSet) {
    openMainMenu();  // the first run's values, then each level as the panel would save it
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        save().saveInt(keys::graphics, level);
        // Saving alone isn't enough: the menu has to open to hand the level to the engine, where
        // it stays when the camera scene replaces the menu.
        openMainMenu();
        t.loadSceneJson(R"({"objects": [{"name": "Cam", "components": [
            {"type": "Camera"}, {"type": "AmbientOcclusion"}, {"type": "Antialiasing"}]}]})");
        // Both effects are off at levels 0 and 1 and on at 2 and 3.
        EXPECT_EQ(t.get<Antialiasing>("Cam").enabled(), level > 1);
        EXPECT_EQ(t.get<AmbientOcclusion>("Cam").enabled(), level > 1);
    }
}

}  // namespace
}  // namespace hunt::testing
