// The main menu as a player meets it: the first visit's saved values and coins, the rate popup and
// its three answers, start and exit.

#include "MenuFixture.h"
#include "state/control.h"
#include "state/guns.h"

#include "platform/audio/AudioEngine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hunt::testing {
namespace {

// The two button tints the checks compare against: white marks the chosen graphics level, red the
// levels not chosen and a sound button that is off.
const Color kWhite{1.0f};
const Color kRed{1.0f, 0.4f, 0.4f, 1.0f};

TEST_F(MenuTest, TheFirstVisitSavesTheFirstRunValuesAndShows5500Coins) {
    // Saved before the menu opens, so the opening has a language to read; german is position 2 of
    // the dropdown, which counts from english at 0.
    save().saveString(keys::language, "german");
    mainmenuController& menu = openMainMenu();
    EXPECT_EQ(t.get<Text>("Canvas/Coins/Amount").text, "5500");
    EXPECT_FALSE(shown("Canvas/RateUs")) << "never on the first visit";
    EXPECT_EQ(save().loadInt(keys::gold), 5500);
    EXPECT_EQ(save().loadInt(keys::levelunlocked), 1);
    EXPECT_EQ(save().loadInt(keys::lunlocked), 1);
    EXPECT_EQ(save().loadInt(keys::graphics), 2) << "2048 MB";
    EXPECT_TRUE(save().loadBool(keys::showad));
    // Records and arrays are compared whole with the menu's own fields, so a new field or rifle is
    // covered without touching this test, as long as its equality operator includes it.
    EXPECT_EQ(save().loadRecord<control>(keys::controls), menu.initcontrol);
    const auto catalogue = save().loadArray<guns>(keys::guns);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(*catalogue, menu.Guns);
    EXPECT_EQ(t.get<Dropdown>("Canvas/Settings/Window/Language").value(), 2);
    EXPECT_EQ(t.engine().service<QualitySettings>().qualityLevel(), 2);
    EXPECT_EQ(menu.highbtn->color, kWhite);
    EXPECT_EQ(menu.lowbtn->color, kRed);
    EXPECT_EQ(t.time().targetFrameRate(), 90);
}

TEST_F(MenuTest, TheCatalogueHasTheEightRiflesTheFirstOneOwned) {
    mainmenuController& menu = openMainMenu();
    ASSERT_EQ(menu.Guns.size(), 8u);
    EXPECT_TRUE(menu.Guns[0].unlocked);
    EXPECT_EQ(menu.Guns[0].price, 0);
    // Starts at 1 because each price is compared with the one before it. With the first at 0,
    // every other rifle must cost something and no two may share a price.
    for (size_t i = 1; i < menu.Guns.size(); ++i) {
        EXPECT_FALSE(menu.Guns[i].unlocked) << menu.Guns[i].name;
        EXPECT_GT(menu.Guns[i].price, menu.Guns[i - 1].price) << "dearer along the catalogue";
    }
}

TEST_F(MenuTest, TheRatePopupShowsOnSomeLaterVisitsUntilAnswered) {
    // Uses up the first visit, which never shows the popup, so the thirty counted below are all
    // later ones.
    openMainMenu();
    int shownOn = 0;
    const int visits = 30;
    for (int i = 0; i < visits; ++i) {
        openMainMenu();
        shownOn += shown("Canvas/RateUs");
    }
    // One visit in three, by the menu's own draw.
    EXPECT_GT(shownOn, 3);
    // One in three of 30 visits gives about 10. The draw is random, so 4 to 19 pass; tighter
    // bounds would make the test fail now and then.
    EXPECT_LT(shownOn, 20);

    while (!shown("Canvas/RateUs")) openMainMenu();
    tapOn("Canvas/RateUs/Window/Buttons/Later");
    EXPECT_FALSE(shown("Canvas/RateUs"));
    EXPECT_FALSE(save().loadBool(keys::rated)) << "later asks again some other time";

    while (!shown("Canvas/RateUs")) openMainMenu();
    // Cleared after the popup is up, so the single link counted below can only come from the tap
    // on Rate.
    EventLog::instance().clear();
    tapOn("Canvas/RateUs/Window/Buttons/Rate");
    EXPECT_TRUE(save().loadBool(keys::rated));
    EXPECT_EQ(countEvents("link"), 1) << "the store page";
    // With a draw of one in three, thirty visits without the popup would be a chance of about 5 in
    // a million, so silence here means that the saved answer holds it back.
    for (int i = 0; i < visits; ++i) {
        openMainMenu();
        ASSERT_FALSE(shown("Canvas/RateUs")) << "never again once rated";
    }
}

TEST_F(MenuTest, NeverDeclinesTheRatingForGood) {
    openMainMenu();
    while (!shown("Canvas/RateUs")) openMainMenu();
    tapOn("Canvas/RateUs/Window/Buttons/Never");
    EXPECT_TRUE(save().loadBool(keys::rated));
    EXPECT_FALSE(shown("Canvas/RateUs"));
}

TEST_F(MenuTest, ComingBackFromAFrozenHuntRunsTheMenuAtFullSpeed) {
    t.emptyScene();
    // Stands for a hunt left while paused: the scale belongs to the engine's clock and outlives
    // the scene, so the menu has to set it back to 1 itself.
    t.time().setTimeScale(0.0f);
    openMainMenu();
    EXPECT_EQ(t.time().timeScale(), 1.0f);
}

TEST_F(MenuTest, StartOpensTheLevelSelectionAndExitQuits) {
    openMainMenu();
    tapOn("Canvas/Menu/Start");
    EXPECT_TRUE(reaches("LevelSelection"));

    openMainMenu();
    // Taken after the menu has opened, since opening may save values of its own; what differs
    // later would come from Exit alone.
    const auto before = save().dump();
    tapOn("Canvas/Menu/Exit");
    EXPECT_TRUE(t.engine().quitRequested());
    EXPECT_EQ(save().dump(), before) << "leaving saves nothing";
}

TEST_F(MenuTest, TheSavedSoundSetsTheVolumeAndAnyLevelAboveThreeLightsUltra) {
    // The first opening writes the first run's values; the two saves after it are what the second
    // opening reads.
    openMainMenu();
    save().saveBool(keys::sound, false);
    save().saveInt(keys::graphics, 7);
    mainmenuController& menu = openMainMenu();
    EXPECT_EQ(t.engine().service<AudioEngine>().globalVolume(), 0.0f);
    EXPECT_EQ(menu.ultrabtn->color, kWhite);
    EXPECT_EQ(menu.highbtn->color, kRed);
    EXPECT_EQ(menu.sound->color, kRed);
    EXPECT_EQ(t.get<Text>("Canvas/Settings/Window/Sound/Text").text, menu.off.curSentence());
}

TEST_F(MenuTest, ItsLabelsSpeakTheSavedLanguage) {
    save().saveString(keys::language, "japanese");
    openMainMenu();
    EXPECT_EQ(t.get<Text>("Canvas/Menu/Start/Text").text, "スタート");
    // A code the game doesn't know falls back to Portuguese in both places: the label reads
    // INICIAR and the dropdown stands at 6, its last position.
    save().saveString(keys::language, "klingon");
    openMainMenu();
    EXPECT_EQ(t.get<Text>("Canvas/Menu/Start/Text").text, "INICIAR") << "anything else is Portuguese";
    EXPECT_EQ(t.get<Dropdown>("Canvas/Settings/Window/Language").value(), 6);
}

}  // namespace
}  // namespace hunt::testing
