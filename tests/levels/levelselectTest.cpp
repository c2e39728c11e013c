// The level selection as a player meets it: buttons open or locked by the saved progress, the
// gun-shop hint once, the two season pages, and a mission started behind its loading bar.

#include "StoreServices.h"
#include "TestEngine.h"
#include "levels/levelselect.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Loads the LevelSelection scene with a chosen progress and checks its mission buttons, season
// pages, hint and exits. Progress is two counters: levelunlocked opens missions 1 to 12, and
// lunlocked opens 13 to 24, counted from 1 again. The open() with two or three arguments saves the
// progress and then loads the scene, an order it needs because the buttons are set from the save.
// The open() with one argument only looks at a button, and also checks that its picture and number
// agree with its state.
class LevelSelectTest : public ::testing::Test {
protected:
    LevelSelectTest() : t(withStores()) {}
    levelselect& open(int levelunlocked, int lunlocked, bool hint = false) {
        saveStore().saveInt(keys::levelunlocked, levelunlocked);
        saveStore().saveInt(keys::lunlocked, lunlocked);
        // The hint flag is written even when false, so a hint set by an earlier open() in the same
        // test cannot appear again.
        saveStore().saveBool(keys::showbuyweapons, hint);
        t.loadScene("LevelSelection");
        return t.get<levelselect>("Canvas");
    }
    // Mission numbers run on across the pages, so the first button of Season2 is Mission13.
    Button& mission(int n) {
        const int page = n <= 12 ? 1 : 2;
        return t.get<Button>("Canvas/Season" + std::to_string(page) + "/Grid/Mission" + std::to_string(n));
    }
    // Works for missions on the page that is not showing too, so both seasons can be checked
    // without turning the page.
    bool open(int n) {
        Button& b = mission(n);
        const bool isOpen = b.interactable;
        // The picture and the number go with the state.
        EXPECT_EQ(b.getComponent<Image>()->sprite, isOpen ? select().unlocked : select().locked) << n;
        EXPECT_EQ(b.getComponentInChildren<Text>(true)->enabled(), isOpen) << n;
        return isOpen;
    }
    levelselect& select() { return t.get<levelselect>("Canvas"); }
    bool shown(const char* path) { return t.find(path).activeInHierarchy(); }
    void tapOn(const std::string& path) {
        ASSERT_TRUE(ui::tap(t.find(path)));
        t.step(2);
    }
    TestEngine t;
};

TEST_F(LevelSelectTest, ProgressOpensTheFirstButtonsOfEachPage) {
    struct Case {
        int levelunlocked, lunlocked;
    };
    // The pair 13,1 shows that the counters do not spill over: all of the first page is open, yet
    // mission 14 stays locked. The pair 0,0 opens nothing.
    for (const Case c : {Case{1, 1}, Case{5, 1}, Case{13, 1}, Case{24, 12}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.levelunlocked) + "," + std::to_string(c.lunlocked));
        open(c.levelunlocked, c.lunlocked);
        for (int n = 1; n <= 12; ++n) EXPECT_EQ(open(n), n <= c.levelunlocked) << n;
        for (int n = 13; n <= 24; ++n) EXPECT_EQ(open(n), n - 12 <= c.lunlocked) << n;
    }
}

TEST_F(LevelSelectTest, AMissionButtonSavesItsNumberAndLoadsItsSceneBehindTheBar) {
    open(12, 1);
    ASSERT_FALSE(shown("Canvas/LoadingBar"));
    Image& fill = t.get<Image>("Canvas/LoadingBar/Window/Track/Fill");
    std::vector<float> fills;
    ASSERT_TRUE(ui::tap(mission(5).object()));
    t.step(2);
    EXPECT_EQ(saveStore().loadInt(keys::currentlevel), 5);
    EXPECT_TRUE(shown("Canvas/LoadingBar"));
    // The scene's name is checked before each reading because fill belongs to the scene that is
    // being left.
    while (t.scene().name() == "LevelSelection") {
        fills.push_back(fill.fillAmount);
        t.step();
        // The limit ends the test if the load never finishes.
        ASSERT_LT(fills.size(), 200u);
    }
    EXPECT_EQ(t.scene().name(), "hunt_forest");
    // This is the second number of the button's argument, \"5,7\", so the argument names the scene
    // by its build index.
    EXPECT_EQ(t.scene().buildIndex(), 7);
    // A single reading would count as sorted whatever the bar did.
    ASSERT_GE(fills.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "the bar only fills";
    EXPECT_GT(fills.back(), 0.0f) << "it follows the load";
}

TEST_F(LevelSelectTest, EveryButtonCarriesItsMissionAndTheGroundThatHostsIt) {
    open(1, 1);
    // The forest (7) hosts the first season; the mountain (8), the marsh (9) and the valley (10)
    // the second.
    const int secondSeason[] = {8, 9, 9, 8, 10, 9, 9, 8, 10, 8, 10, 10};
    for (int n = 1; n <= 24; ++n) {
        // This has to be an ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(mission(n).onClick.size(), 1u) << n;
        const BoundCall& call = mission(n).onClick.front();
        EXPECT_EQ(call.method, "openlevel");
        // For mission 17 the entry is 17 - 13 = 4, which holds 10, so the button must carry
        // \"17,10\".
        const int host = n <= 12 ? 7 : secondSeason[n - 13];
        EXPECT_EQ(std::get<std::string>(call.arg), std::to_string(n) + "," + std::to_string(host)) << n;
    }
}

TEST_F(LevelSelectTest, ALockedButtonTakesNoTap) {
    open(1, 1);
    // The tap itself reports success on a locked button; what must not follow is the bar or a
    // saved mission number.
    ASSERT_TRUE(ui::tap(mission(2).object()));
    t.step(3);
    EXPECT_FALSE(shown("Canvas/LoadingBar"));
    EXPECT_EQ(saveStore().loadInt(keys::currentlevel), 0);
}

TEST_F(LevelSelectTest, AMalformedArgumentChangesNothing) {
    EventLog::instance().setEcho(false);
    levelselect& s = open(1, 1);
    // The 3 is a marker that none of the arguments below contains, so any write to the key would
    // show.
    saveStore().saveInt(keys::currentlevel, 3);
    // The list covers missing halves, a letter, a third number, a negative on either side and a
    // number too large for a 32-bit int.
    for (const char* bad : {"", "5", "5,", ",7", "x,7", "5,7,9", "-1,7", "5,-2", "99999999999,7"}) {
        s.openlevel(bad);
        EXPECT_EQ(saveStore().loadInt(keys::currentlevel), 3) << bad;
    }
    EXPECT_FALSE(shown("Canvas/LoadingBar"));
    EventLog::instance().setEcho(true);
}

TEST_F(LevelSelectTest, TheGunShopHintShowsOnceAfterItWasSet) {
    open(1, 1, true);
    EXPECT_TRUE(shown("Canvas/GunShopHint"));
    // The flag is already cleared while the hint is still up, so leaving without closing it does
    // not bring it back.
    EXPECT_FALSE(saveStore().loadBool(keys::showbuyweapons));
    tapOn("Canvas/GunShopHint/Window/Close");
    EXPECT_FALSE(shown("Canvas/GunShopHint"));
    // The scene is loaded directly because open() would write the flag itself and hide what the
    // first visit left in the save.
    t.loadScene("LevelSelection");
    EXPECT_FALSE(shown("Canvas/GunShopHint"));
}

TEST_F(LevelSelectTest, ThePagesTurnAndTheirButtonsFollow) {
    open(1, 1);
    EXPECT_TRUE(shown("Canvas/Season1"));
    EXPECT_FALSE(shown("Canvas/Season2"));
    EXPECT_FALSE(shown("Canvas/Previous"));
    EXPECT_TRUE(shown("Canvas/Next"));
    tapOn("Canvas/Next");
    EXPECT_FALSE(shown("Canvas/Season1"));
    EXPECT_TRUE(shown("Canvas/Season2"));
    EXPECT_TRUE(shown("Canvas/Previous"));
    EXPECT_FALSE(shown("Canvas/Next"));
    // The season number counts from 0, so the page named Season2 is number 1.
    EXPECT_EQ(select().curseason, 1);
    tapOn("Canvas/Previous");
    EXPECT_TRUE(shown("Canvas/Season1"));
    EXPECT_FALSE(shown("Canvas/Previous"));
    EXPECT_TRUE(shown("Canvas/Next"));
    // Paging past either end is refused rather than showing no page.
    select().previousseason();
    EXPECT_EQ(select().curseason, 0);
    select().nextseason();
    // The second call starts from the last page and must leave the number at 1.
    select().nextseason();
    EXPECT_EQ(select().curseason, 1);
}

TEST_F(LevelSelectTest, ItsButtonsLeadToTheMenuAndTheShop) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c : {Case{"Canvas/Menu", "main_menu"}, Case{"Canvas/GunShop", "gun_shop"},
                         Case{"Canvas/ByAnimal", "animal_levels"}}) {
        open(1, 1);
        // The time scale is set between two loads, so the 1.0 read below can only come from the
        // second start of the scene.
        t.time().setTimeScale(0.0f);
        t.loadScene("LevelSelection");
        EXPECT_EQ(t.time().timeScale(), 1.0f) << "a frozen hunt left behind runs again";
        tapOn(c.button);
        EXPECT_TRUE(t.stepUntil([&] { return t.scene().name() == c.scene; }, 5)) << c.button;
    }
}

}  // namespace
}  // namespace hunt::testing
