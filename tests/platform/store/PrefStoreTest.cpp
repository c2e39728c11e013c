// Preferences: integers that survive a restart and a wipe of the save, and an unreadable file that is
// kept aside like the save's.

#include "StoreTestSupport.h"

#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"

#include <climits>
#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

namespace fs = std::filesystem;

using PrefStoreTest = StoreTest;

// The inner block ends the first store before the second is built, so the values checked
// afterwards can only have come from the file.
TEST_F(PrefStoreTest, ValuesRoundTripThroughANewStore) {
    // The table takes in both ends of the 32-bit range, and a key made of characters that XML
    // would read as markup unless they are escaped.
    const std::pair<const char*, std::int32_t> values[] = {
        {"musicVolume", 80}, {"zero", 0},        {"negative", -3},
        {"min", INT32_MIN},  {"max", INT32_MAX}, {"<&\"'>", 5},
    };
    {
        PrefStore prefs(dir() / "fresh");
        for (const auto& [key, value] : values) EXPECT_TRUE(prefs.setInt(key, value));
        // This replaces the 80 set by the loop. The table still says 80, hence the special case in
        // the check below, and the dump must still have six keys, not seven.
        prefs.setInt("musicVolume", 60);
    }
    PrefStore prefs(dir() / "fresh");
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(prefs.getInt(key), std::string_view(key) == "musicVolume" ? 60 : value);
        EXPECT_TRUE(prefs.hasKey(key));
    }
    // An absent key reads as 0, just like the stored "zero", so hasKey is what tells the two
    // apart.
    EXPECT_EQ(prefs.getInt("never set"), 0);
    EXPECT_FALSE(prefs.hasKey("never set"));
    EXPECT_EQ(prefs.dump().size(), std::size(values));
    EXPECT_EQ(prefs.dump()["max"], INT32_MAX);
}

TEST_F(PrefStoreTest, SurviveDeletingTheSave) {
    PrefStore prefs(dir());
    prefs.setInt("ratedGame", 1);
    SaveStore save(dir(), fastOptions());
    configure(save);
    save.saveInt("coins", 5);
    ASSERT_TRUE(save.deleteAll());
    // The temporary store reads the file afresh while prefs answers for the object that was open
    // during the wipe; both must still know the value.
    EXPECT_EQ(PrefStore(dir()).getInt("ratedGame"), 1);
    EXPECT_EQ(prefs.getInt("ratedGame"), 1);
}

TEST_F(PrefStoreTest, AnUnreadableFileIsKeptAsideAndPreferencesStartOver) {
    // In order: no XML at all, a root left open, a number beyond 32 bits, one key given twice, and
    // the root element of the other store.
    const std::string files[] = {
        "garbage",
        R"(<prefs version="1"><int key="musicVolume" value="80"/>)",
        R"(<prefs version="1"><int key="musicVolume" value="99999999999"/></prefs>)",
        R"(<prefs version="1"><int key="a" value="1"/><int key="a" value="2"/></prefs>)",
        R"(<save version="1"><int key="musicVolume" value="80"/></save>)",
    };
    const fs::path path = dir() / "prefs.xml";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        fs::remove_all(dir());
        fs::create_directories(dir());
        EventLog::instance().clear();
        writeBytes(path, file);

        PrefStore prefs(dir());
        EXPECT_EQ(prefs.getInt("musicVolume"), 0);
        EXPECT_FALSE(fs::exists(path));
        const std::vector<fs::path> kept = keptAside(path);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), file);
        ASSERT_EQ(logLines("STORE").size(), 1u);
        EXPECT_NE(logLines("STORE")[0]["text"].get<std::string>().find(kept[0].string()), std::string::npos);

        EXPECT_TRUE(prefs.setInt("musicVolume", 40));
        EXPECT_EQ(PrefStore(dir()).getInt("musicVolume"), 40);
        // The new save and the reopening met a good file, so nothing more was moved aside.
        EXPECT_EQ(keptAside(path).size(), 1u);
    }
}

}  // namespace
}  // namespace hunt::testing
