// The main menu's start-up upkeep: a fresh install gets every first-run value and the coin bonus;
// older saves gain only what they lack, once; the graphics level follows the device's memory; a
// reset grants everything again while the preference store keeps its values.

#include "StateTestSupport.h"
#include "state/StartupMaintenance.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"

#include <climits>
#include <gtest/gtest.h>

namespace hunt {
namespace {

/// The device the fixture's first runs happen on: graphics level 2.
constexpr int kMemoryMB = 2048;

// Each call builds the same content, so tests can pass it in and later compare the store with a
// new copy. The first gun is free and unlocked, which the start-up code expects of the gun at
// index 0; one test breaks that on purpose.
FirstRunContent authored() {
    FirstRunContent content;
    content.controls.shoot = {540.5f, -260.25f, 150, 150};
    content.controls.aim = {380, -260, 120, 120};
    content.controls.holdbreath = {380, -120, 100, 100};
    content.controls.nmode = {-560, 260, 90, 90};
    content.controls.pause = {560, 300, 80, 80};
    content.controls.zoom = {600, 0, 40, 300};
    content.controls.sensitivity = 1.75f;
    content.catalogue = {{"Hunter 308", 0, 40, 300, 4, 2, true},
                         {"Marsh 12", 2500, 55, 200, 6, 1, false},
                         {"Ridge .338", 9000, 80, 600, 10, 1, false}};
    return content;
}

class StartupMaintenanceTest : public ::testing::Test {
protected:
    StartupMaintenanceTest() : t(testing::withStores()) {}
    SaveStore& store() { return saveStore(); }

    testing::TestEngine t;
};

// This start runs on an empty store, so all three grants happen together.
TEST_F(StartupMaintenanceTest, AFreshInstallGetsEveryFirstRunValueAndTheBonus) {
    const MaintenanceReport report = runStartupMaintenance(store(), kMemoryMB, authored());
    EXPECT_TRUE(report.secondSeasonAdded);
    EXPECT_TRUE(report.firstRun);
    EXPECT_TRUE(report.coinBonusGranted);
    EXPECT_FALSE(report.ratingPromptDue) << "no rating prompt on the very first start";

    // Read back as the next launch would: every value reached the disk.
    auto next = testing::reopenSaveStore(t.dataDir());
    EXPECT_EQ(next->loadRecord<control>(keys::controls), authored().controls);
    EXPECT_EQ(next->loadArray<guns>(keys::guns), authored().catalogue);
    // The 5500 is 500 coins from the first run plus the bonus of 5000, the same bonus that lifts
    // 730 to 5730 in the older save below.
    EXPECT_EQ(next->loadInt(keys::gold), 5500);
    EXPECT_EQ(next->loadInt(keys::curgun), 0);
    EXPECT_EQ(next->loadInt(keys::currentlevel), 1);
    EXPECT_EQ(next->loadInt(keys::levelunlocked), 1);
    EXPECT_EQ(next->loadInt(keys::lunlocked), 1);
    // 2048 MB lies between the bounds 1600 and 3500, which gives level 2.
    EXPECT_EQ(next->loadInt(keys::graphics), 2);
    for (const char* key :
         {keys::firsttime, keys::sound, keys::showad, keys::google, keys::shoRec, keys::showbuyweapons}) {
        EXPECT_TRUE(next->exists(key)) << key;
        EXPECT_TRUE(next->loadBool(key)) << key;
    }
    // "rated" must be written as false, not left out, so its presence is checked apart from its
    // value.
    EXPECT_TRUE(next->exists(keys::rated));
    EXPECT_FALSE(next->loadBool(keys::rated));
    EXPECT_FALSE(next->exists(keys::language)) << "the language choice writes it, not the main menu";
    // The count catches stray keys: eight records and numbers, six flags that are true, and
    // "rated" make 15.
    EXPECT_EQ(next->dump().size(), 15u) << next->dump().dump(2);
}

TEST_F(StartupMaintenanceTest, LaterStartsChangeNothing) {
    runStartupMaintenance(store(), kMemoryMB, authored());
    store().saveInt(keys::gold, 120);
    store().saveInt(keys::levelunlocked, 7);
    const nlohmann::ordered_json before = store().dump();
    // Empty content is passed this time, so writing the layout or catalogue again would replace
    // the saved ones and show up in the dump. The changed coins and level would reveal a reset in
    // the same way.
    const MaintenanceReport report = runStartupMaintenance(store(), kMemoryMB, FirstRunContent{});
    EXPECT_FALSE(report.secondSeasonAdded || report.firstRun || report.coinBonusGranted);
    EXPECT_EQ(store().dump(), before);
}

// The presence of "rated" is kept apart from its value because a missing key and a saved false are
// separate cases.
struct RatingCase {
    const char* name;
    bool firsttime;
    bool ratedExists;
    bool rated;
    bool due;
};

TEST_F(StartupMaintenanceTest, ReportsTheRatingConditionAsItStoodBeforeTheFirstRunValues) {
    // The prompt is due when "firsttime" is saved and "rated" is not true. The fresh install shows
    // why the condition is read early: the first run itself writes "firsttime" as true and "rated"
    // as false, so reading afterwards would report the prompt as due.
    const RatingCase cases[] = {
        {"fresh install", false, false, false, false},
        {"played, not rated", true, true, false, true},
        {"played, rated key missing", true, false, false, true},
        {"played and rated", true, true, true, false},
    };
    for (const RatingCase& c : cases) {
        // Each run leaves first-run values behind, so the store is emptied before the next case
        // sets its own keys.
        store().deleteAll();
        if (c.firsttime) store().saveBool(keys::firsttime, true);
        if (c.ratedExists) store().saveBool(keys::rated, c.rated);
        EXPECT_EQ(runStartupMaintenance(store(), kMemoryMB, authored()).ratingPromptDue, c.due) << c.name;
    }
}

/// A save of an earlier version: played, but made before the second season and the coin bonus.
void writeOlderSave(SaveStore& store) {
    // "lunlocked", "shoRec", "showbuyweapons" and the control layout are left out; each test adds
    // the keys whose upkeep it wants to keep from running. The values differ from the first-run
    // ones, so an overwrite would be noticed.
    store.saveBool(keys::firsttime, true);
    store.saveArray(keys::guns, std::vector<guns>{{"Old rifle", 0, 1, 2, 3, 4, true}});
    store.saveInt(keys::gold, 730);
    store.saveInt(keys::curgun, 0);
    store.saveInt(keys::levelunlocked, 9);
    store.saveInt(keys::currentlevel, 4);
    store.saveInt(keys::graphics, 3);
    store.saveBool(keys::sound, false);
    store.saveBool(keys::rated, true);
    store.saveBool(keys::showad, true);
    store.saveBool(keys::google, false);
    store.saveString(keys::language, "german");
}

TEST_F(StartupMaintenanceTest, ASaveWithoutShoRecGainsTheBonusOnceAndKeepsItsValues) {
    writeOlderSave(store());
    // With "lunlocked" present the second season is not added, which leaves the coin bonus as the
    // only change.
    store().saveInt(keys::lunlocked, 3);
    nlohmann::ordered_json expected = store().dump();

    const MaintenanceReport first = runStartupMaintenance(store(), kMemoryMB, authored());
    EXPECT_FALSE(first.firstRun);
    EXPECT_TRUE(first.coinBonusGranted);
    EXPECT_EQ(store().loadInt(keys::gold), 5730);
    EXPECT_TRUE(store().loadBool(keys::shoRec));
    expected[keys::gold]["value"] = 5730;
    // Ordered JSON compares keys in sequence, so the new key has to be appended after the existing
    // ones, as the store does.
    expected[keys::shoRec] = {{"type", "bool"}, {"value", true}};
    EXPECT_EQ(store().dump(), expected);

    // The first run saved "shoRec", and that key now blocks a second grant.
    EXPECT_FALSE(runStartupMaintenance(store(), kMemoryMB, authored()).coinBonusGranted);
    EXPECT_EQ(store().loadInt(keys::gold), 5730);
}

TEST_F(StartupMaintenanceTest, ASaveWithoutLunlockedGainsTheSecondSeasonAndKeepsItsValues) {
    writeOlderSave(store());
    store().saveBool(keys::shoRec, true);
    // Saved as false so that the change to true can be seen: adding the second season sets this
    // flag again even when the save already has it.
    store().saveBool(keys::showbuyweapons, false);
    nlohmann::ordered_json expected = store().dump();

    const MaintenanceReport report = runStartupMaintenance(store(), kMemoryMB, authored());
    EXPECT_TRUE(report.secondSeasonAdded);
    EXPECT_FALSE(report.firstRun || report.coinBonusGranted);
    expected[keys::lunlocked] = {{"type", "int"}, {"value", 1}};
    expected[keys::showbuyweapons]["value"] = true;
    EXPECT_EQ(store().dump(), expected);
}

// The bonus depends on whether the key exists, not on its value. Testing for true instead would
// grant another 5000 coins after each popup.
TEST_F(StartupMaintenanceTest, ShoRecSavedFalseStillBlocksTheBonus) {
    runStartupMaintenance(store(), kMemoryMB, authored());
    // What a recommendation popup does.
    store().saveBool(keys::shoRec, false);
    EXPECT_FALSE(runStartupMaintenance(store(), kMemoryMB, authored()).coinBonusGranted);
    EXPECT_EQ(store().loadInt(keys::gold), 5500);
}

TEST_F(StartupMaintenanceTest, TheBonusNeverWrapsCoinsIntoADebt) {
    writeOlderSave(store());
    // Adding 5000 would pass the int limit by 4900, so the sum has to stop at INT32_MAX.
    store().saveInt(keys::gold, INT32_MAX - 100);
    runStartupMaintenance(store(), kMemoryMB, authored());
    EXPECT_EQ(store().loadInt(keys::gold), INT32_MAX);
}

TEST_F(StartupMaintenanceTest, AResetGrantsEverythingAgainAndLeavesThePreferences) {
    runStartupMaintenance(store(), kMemoryMB, authored());
    store().saveInt(keys::gold, 40);
    store().saveInt(keys::levelunlocked, 12);
    // This value would block the bonus if it outlived the reset.
    store().saveBool(keys::shoRec, false);
    store().saveString(keys::language, "french");
    prefStore().setInt(keys::ads, 1);
    prefStore().setInt(keys::animalLevel(1, 8), 1);

    // deleteAll() clears the save store alone; the two preferences set above live in the other
    // store and must come through.
    ASSERT_TRUE(store().deleteAll());
    EXPECT_FALSE(store().exists(keys::showad)) << "the start-up scene now routes to the language choice";
    const MaintenanceReport report = runStartupMaintenance(store(), kMemoryMB, authored());
    EXPECT_TRUE(report.firstRun && report.coinBonusGranted && report.secondSeasonAdded);
    EXPECT_EQ(store().loadInt(keys::gold), 5500);
    EXPECT_EQ(store().loadInt(keys::levelunlocked), 1);
    EXPECT_FALSE(store().exists(keys::language));

    // A new store on the same directory reads what reached the disk. The level key is written out
    // literally here, which also pins the name that animalLevel(1, 8) produces.
    PrefStore nextLaunch(t.dataDir());
    EXPECT_EQ(nextLaunch.getInt(keys::ads), 1);
    EXPECT_EQ(nextLaunch.getInt("RabbitLevel8"), 1);
}

// The first run sets "curgun" to 0, so a locked gun at the front of the catalogue is reported.
// Exactly one warning is expected, and the catalogue is saved without being corrected.
TEST_F(StartupMaintenanceTest, WarnsWhenTheCatalogueCannotArmTheFirstRifle) {
    // Echo is switched off so the expected warning does not clutter the output, and restored
    // before the checks because the log is shared by the whole process.
    EventLog::instance().setEcho(false);
    FirstRunContent content = authored();
    content.catalogue.front().unlocked = false;
    runStartupMaintenance(store(), kMemoryMB, content);
    int warnings = 0;
    for (const LogEvent& e : EventLog::instance().entries()) {
        // Entries without a tag read as an empty string here and are not counted.
        if (e.kind == "log" && e.data.value("tag", "") == "STATE") ++warnings;
    }
    EventLog::instance().setEcho(true);
    EXPECT_EQ(warnings, 1);
    // The content is still what gets saved.
    EXPECT_EQ(store().loadArray<guns>(keys::guns), content.catalogue);
}

struct MemoryCase {
    int megabytes;
    int graphics;
};

class GraphicsFromMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

// The level is checked twice, once from the function alone and once from the store after a full
// first run, so a run that ignored the function would fail too.
TEST_P(GraphicsFromMemoryTest, TheFirstRunPicksTheLevelOfTheDevicesMemory) {
    EXPECT_EQ(graphicsLevelForMemory(GetParam().megabytes), GetParam().graphics);
    testing::TestEngine t(testing::withStores());
    runStartupMaintenance(saveStore(), GetParam().megabytes, authored());
    EXPECT_EQ(saveStore().loadInt(keys::graphics), GetParam().graphics);
}

// The cases sit on both sides of each bound: 799 and 800, 1599 and 1600, 3499 and 3500. A bound
// value belongs to the higher level, and level 3 has no upper limit in this range.
INSTANTIATE_TEST_SUITE_P(Bounds, GraphicsFromMemoryTest,
                         ::testing::Values(MemoryCase{1, 0}, MemoryCase{799, 0}, MemoryCase{800, 1},
                                           MemoryCase{1599, 1}, MemoryCase{1600, 2}, MemoryCase{3499, 2},
                                           MemoryCase{3500, 3}, MemoryCase{65536, 3}));

}  // namespace
}  // namespace hunt
