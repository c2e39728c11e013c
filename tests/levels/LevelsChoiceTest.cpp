// The level choice by animal: the saved animal's panel, the 48 flags cleared at every start, the
// tabs, and mission buttons that keep to the saved progress and show it.

#include "StoreServices.h"
#include "TestEngine.h"
#include "levels/animalTabs.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Loads the animal_levels scene in a test engine and compares what the stores held before the load
// with what the panels, buttons and stores show after it. Saved values therefore have to be
// written before loadScene, because the scene's start acts on them. The order of this array is the
// animal number, from 0 for the stag to 5 for the duck, so a vector from panels() has its true
// entry at the position of the animal shown.
const char* kPanels[] = {"Canvas/StagLevels", "Canvas/RabbitLevels", "Canvas/WolfLevels",
                         "Canvas/BoarLevels", "Canvas/EagleLevels",  "Canvas/DuckLevels"};

class LevelsChoiceTest : public ::testing::Test {
protected:
    LevelsChoiceTest() : t(withStores()) {}
    std::vector<bool> panels() {
        std::vector<bool> out;
        for (const char* p : kPanels) out.push_back(t.find(p).activeSelf());
        return out;
    }
    void tapOn(const std::string& path) {
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(ui::tap(t.find(path))) << path;
        t.step(2);
    }
    TestEngine t;
};

TEST_F(LevelsChoiceTest, TheSavedAnimalPicksThePanel) {
    struct Case {
        std::optional<int> selected;
        std::vector<bool> shown;
    };
    // Numbers outside 0 to 5, here 9 and -1, must leave the panels as the scene file has them,
    // with the stag showing.
    const std::vector<bool> authored = {true, false, false, false, false, false};
    const Case cases[] = {
        {std::nullopt, {true, false, false, false, false, false}},
        {5, {false, false, false, false, false, true}},
        {2, {false, false, true, false, false, false}},
        {9, authored},
        {-1, authored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.value_or(-100));
        // The case without a saved animal has to come first: the store lives as long as the
        // fixture, and no later round removes the key again.
        if (c.selected) prefStore().setInt(keys::SelectedAnimal, *c.selected);
        t.loadScene("animal_levels");
        EXPECT_EQ(panels(), c.shown);
    }
}

TEST_F(LevelsChoiceTest, EveryStartClearsTheFortyEightFlags) {
    // Any value but 0 would do, so that a flag the start skipped shows up in the check below.
    for (int animal = 0; animal < 6; ++animal)
        for (int level = 1; level <= 8; ++level) prefStore().setInt(keys::animalLevel(animal, level), 7);
    // Animal 9 has no panel, which proves that the clearing does not depend on a valid choice.
    prefStore().setInt(keys::SelectedAnimal, 9);
    t.loadScene("animal_levels");
    for (int animal = 0; animal < 6; ++animal)
        for (int level = 1; level <= 8; ++level)
            EXPECT_EQ(prefStore().getInt(keys::animalLevel(animal, level)), 0)
                << keys::animalLevel(animal, level);
    EXPECT_EQ(keys::animalLevel(1, 3), "RabbitLevel3");
}

TEST_F(LevelsChoiceTest, ATabShowsItsAnimal) {
    t.loadScene("animal_levels");
    tapOn("Canvas/Tabs/Eagle");
    t.step(2);
    EXPECT_EQ(prefStore().getInt(keys::SelectedAnimal), 4);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(LevelsChoiceTest, OnlyMissionsTheProgressOpenedCanBeStarted) {
    EventLog::instance().setEcho(false);
    // Missions 1 to 12 and 13 to 24 have separate counters. With 4 and 1 saved, mission 4 is open
    // and 6 is not, and in the second group 13 is open (13 - 12 = 1) while 14 is not.
    saveStore().saveInt(keys::levelunlocked, 4);
    saveStore().saveInt(keys::lunlocked, 1);
    prefStore().setInt(keys::SelectedAnimal, 0);  // the stag: missions 4, 6, 10, 12
    t.loadScene("animal_levels");
    EXPECT_TRUE(t.get<Button>("Canvas/StagLevels/Level1").interactable);
    EXPECT_FALSE(t.get<Button>("Canvas/StagLevels/Level2").interactable);
    // A locked mission looks locked: the padlock instead of the plate, and no number.
    const Sprite* plate = t.get<Image>("Canvas/StagLevels/Level1").sprite.get();
    const Sprite* lock = t.get<Image>("Canvas/StagLevels/Level2").sprite.get();
    EXPECT_EQ(lock, t.get<animalTabs>("Canvas").locked.get());
    EXPECT_NE(lock, plate);
    EXPECT_TRUE(t.get<Text>("Canvas/StagLevels/Level1/Text").enabled());
    EXPECT_FALSE(t.get<Text>("Canvas/StagLevels/Level2/Text").enabled());
    // The direct call goes round the disabled button, so play itself has to refuse the locked
    // mission 6.
    t.get<animalTabs>("Canvas").play("6,7");
    t.step(2);
    EXPECT_EQ(t.scene().name(), "animal_levels");
    tapOn("Canvas/StagLevels/Level1");
    EXPECT_TRUE(t.stepUntil([&] { return t.scene().name() == "hunt_forest"; }, 5));
    EXPECT_EQ(saveStore().loadInt(keys::currentlevel), 4);
    EXPECT_TRUE(missionOpen(13));
    EXPECT_FALSE(missionOpen(14));
    EventLog::instance().setEcho(true);
}

}  // namespace
}  // namespace hunt::testing
