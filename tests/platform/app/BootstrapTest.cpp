// The program's start: settings, then the save store configured from them before any scene.

#include "platform/app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hunt::app {
namespace {

// Each test plays one or more runs of the program by calling createEngine with the same options.
// What carries over from one run to the next is the folder on disk, as it would between real
// launches.
class Bootstrap : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Removing it first also covers a folder left by a process that died before TearDown.
        dir = std::filesystem::temp_directory_path() / ("hunt-bootstrap-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        options.headless = true;
        options.dataDir = dir.string();
        // The log is shared by the whole process; a line left by an earlier test would upset the
        // count of errors below.
        EventLog::instance().clear();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    LaunchOptions options;
};

TEST_F(Bootstrap, ASaveWrittenByOneRunIsReadByTheNext) {
    {
        // The inner scope ends the first run before the second begins. Two engines alive at once
        // would collide on the folder lock and the second createEngine would throw.
        auto engine = createEngine(options);
        ASSERT_TRUE(engine->service<SaveStore>().saveInt("gold", 5500));
    }
    auto engine = createEngine(options);
    EXPECT_EQ(engine->service<SaveStore>().loadInt("gold"), 5500);
}

TEST_F(Bootstrap, AWrongPasswordKeepsTheOldFileAsideAndStartsEmpty) {
    {
        auto engine = createEngine(options);
        ASSERT_TRUE(engine->service<SaveStore>().saveInt("gold", 5500));
    }
    options.settings = {"store.password=Wrong12"};
    // The error is expected here, so it is kept off the console; entries are still recorded and
    // counted below.
    EventLog::instance().setEcho(false);
    auto engine = createEngine(options);
    SaveStore& store = engine->service<SaveStore>();
    EXPECT_FALSE(store.exists("gold"));
    EventLog::instance().setEcho(true);
    int keptAside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find("unreadable") != std::string::npos) ++keptAside;
    EXPECT_EQ(keptAside, 1);
    int storeLines = 0;
    for (auto& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data["tag"] == "STORE" && e.data["level"] == "error") ++storeLines;
    EXPECT_EQ(storeLines, 1) << "one line says so";
}

TEST_F(Bootstrap, ASecondCopyOnTheSameDataFolderStopsBeforeTouchingIt) {
    // Another process, as far as the lock can tell: flock belongs to the open file.
    DataFolderLock::Attempt other = DataFolderLock::acquire(dir);
    ASSERT_TRUE(other.lock);
    EXPECT_THROW(createEngine(options), DataFolderInUse);
    // A refused start must leave the other holder's lock in place.
    EXPECT_TRUE(DataFolderLock::acquire(dir).taken);
    other.lock.reset();
    auto engine = createEngine(options);
    EXPECT_TRUE(DataFolderLock::acquire(dir).taken) << "the run holds it";
    engine.reset();
    EXPECT_TRUE(DataFolderLock::acquire(dir).lock) << "and lets go when it ends";
}

TEST_F(Bootstrap, TheStartClearsWhatAKilledSaveLeftHalfWritten) {
    std::filesystem::create_directories(dir);
    // Two names carry a random ending and one has none; all three must go.
    for (const char* name : {"save.dat.tmp-a1B2c3", "prefs.xml.tmp-Zz9Yy8", "save.dat.tmp"}) {
        std::ofstream(dir / name) << "half";
    }
    std::ofstream(dir / "notes.txt") << "the player's";
    auto engine = createEngine(options);
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before comparing. What
    // remains is the player's own file and the lock file of the running engine.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"hunt.lock", "notes.txt"}));
}

TEST_F(Bootstrap, SettingsOverridesReachTheEngine) {
    options.settings = {"seed=99"};
    auto engine = createEngine(options);
    EXPECT_EQ(engine->seed(), 99u);
    EXPECT_EQ(engine->service<Settings>().getInt("seed"), 99);
    options.seed = 7;
    // The old engine must go first: the assignment below would build the new one while the old
    // still held the folder lock.
    engine.reset();
    engine = createEngine(options);
    EXPECT_EQ(engine->seed(), 7u) << "--seed wins over the setting";
}

}  // namespace
}  // namespace hunt::app
