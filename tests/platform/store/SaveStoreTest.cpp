// What the game relies on from its save: typed values that survive a restart, empty values for
// absent or mistyped keys, configuration that is idempotent, and a file left alone until configured.

#include "StoreTestSupport.h"

#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/store/StoreSetup.h"

#include <climits>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace hunt::testing {
namespace {

namespace fs = std::filesystem;

// The tests work through real stores on a real folder: one store writes, and a second one, built
// on the same folder, shows what reached the disk. openStore gives a fully configured store,
// startOver separates the cases of a loop, and fileSalt looks past the store at the raw header to
// tell whether a key was kept or derived anew.
class SaveStoreTest : public StoreTest {
protected:
    std::unique_ptr<SaveStore> openStore(const std::string& password = kPassword, bool encoding = true) {
        auto store = std::make_unique<SaveStore>(dir(), fastOptions());
        configure(*store, password, encoding);
        return store;
    }

    void startOver() {
        fs::remove_all(dir());
        fs::create_directories(dir());
        // The log is shared by all stores, and several tests count its lines exactly, so those of
        // an earlier case must go.
        EventLog::instance().clear();
    }

    // A new key is derived with a fresh salt, so the salt in the file works as a fingerprint: the
    // same salt means the key was kept, another salt means it was derived again.
    savefile::Salt fileSalt() const {
        const std::string bytes = readBytes(savePath());
        savefile::Salt salt{};
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded
        // here, the if below keeps the copy from running past the end of a short file, and the
        // caller then gets a salt of zeros.
        EXPECT_GE(bytes.size(), savefile::kHeaderBytes);
        if (bytes.size() >= savefile::kHeaderBytes) {
            std::copy_n(bytes.begin() + savefile::kSaltOffset, salt.size(), salt.begin());
        }
        return salt;
    }
};

// Saving and checking are kept apart and both take the store as an argument, so the same check can
// run on the store that wrote the value and on a new one that read it from the file.
struct RoundTripCase {
    std::string key;
    std::function<void(SaveStore&, const std::string&)> save;
    std::function<void(SaveStore&, const std::string&)> expect;
};

// Where a lambda needs a local value it captures it by copy, because the cases are run long after
// this function and its loops have ended.
std::vector<RoundTripCase> roundTripCases() {
    std::vector<RoundTripCase> cases;
    for (std::int32_t value : {0, 1, -1, 42, -123456, INT32_MIN, INT32_MAX}) {
        cases.push_back({"int " + std::to_string(value),
                         [=](SaveStore& s, const std::string& k) { s.saveInt(k, value); },
                         [=](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadInt(k), value); }});
    }
    for (bool value : {false, true}) {
        cases.push_back({value ? "bool true" : "bool false",
                         [=](SaveStore& s, const std::string& k) { s.saveBool(k, value); },
                         [=](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadBool(k), value); }});
    }
    // The list collects text that XML tends to spoil: markup characters, spaces at the ends, line
    // breaks that a parser may normalise, and bytes it cannot carry at all, such as NUL and
    // invalid UTF-8. The length 11 keeps both NULs, the one inside and the one at the end.
    const std::string strings[] = {
        "",
        "Ranger",
        "Hirsch, élan, 鹿, 🦌",
        R"(<save version="2"> & 'quotes' "double" &amp; ]]>)",
        "  leading and trailing  ",
        "line\nbreak\ttab\rreturn",
        std::string("nul\0inside\0", 11),
        std::string("\x01\x7f\xff not UTF-8"),
    };
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        const std::string value = strings[i];
        cases.push_back({"string " + std::to_string(i),
                         [=](SaveStore& s, const std::string& k) { s.saveString(k, value); },
                         [=](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadString(k), value); }});
    }
    cases.push_back(
        {"record", [](SaveStore& s, const std::string& k) { s.saveRecord(k, makeRifle(3)); },
         [](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadRecord<Rifle>(k), makeRifle(3)); }});
    cases.push_back({"record with text fields",
                     [](SaveStore& s, const std::string& k) {
                         s.saveRecord(k, Animal{"red deer <stag>", 190});
                     },
                     [](SaveStore& s, const std::string& k) {
                         EXPECT_EQ(s.loadRecord<Animal>(k), (Animal{"red deer <stag>", 190}));
                     }});
    cases.push_back({"record with whitespace-only text",
                     [](SaveStore& s, const std::string& k) {
                         // A parser that drops text consisting only of whitespace would turn this
                         // name into an empty one.
                         s.saveRecord(k, Animal{" \t ", 0});
                     },
                     [](SaveStore& s, const std::string& k) {
                         EXPECT_EQ(s.loadRecord<Animal>(k), (Animal{" \t ", 0}));
                     }});
    // The trophy nests a record, a list of integers, a list of records and a list of floats. 0.1f
    // has no exact decimal of a few digits, so it comes back equal only if enough digits are
    // written, and -3e38f lies close to the lower end of the float range.
    const Trophy trophy{{"red deer", 190}, {14, -2, INT32_MAX}, {makeRifle(1), makeRifle(2)}, {0.1f, -3e38f}};
    cases.push_back(
        {"record of records and lists", [=](SaveStore& s, const std::string& k) { s.saveRecord(k, trophy); },
         [=](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadRecord<Trophy>(k), trophy); }});
    // Lists without elements must come back as empty lists and must not make the record
    // unreadable.
    cases.push_back(
        {"record with empty lists", [](SaveStore& s, const std::string& k) { s.saveRecord(k, Trophy{}); },
         [](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadRecord<Trophy>(k), Trophy{}); }});
    const std::vector<Rifle> catalogue = {makeRifle(1), makeRifle(2), makeRifle(3), makeRifle(4)};
    cases.push_back(
        {"array", [=](SaveStore& s, const std::string& k) { s.saveArray(k, catalogue); },
         [=](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadArray<Rifle>(k), catalogue); }});
    // loadArray returns an optional, so comparing it with an empty vector also proves that the
    // array was found; an absent key would not compare equal.
    cases.push_back(
        {"empty array", [](SaveStore& s, const std::string& k) { s.saveArray(k, std::vector<Rifle>{}); },
         [](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadArray<Rifle>(k), std::vector<Rifle>{}); }});
    // Keys are attribute text too.
    cases.push_back({R"(key with <"&'> and ünïcode)",
                     [](SaveStore& s, const std::string& k) { s.saveInt(k, 77); },
                     [](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadInt(k), 77); }});
    return cases;
}

TEST_F(SaveStoreTest, EveryTypeRoundTripsInMemoryAndThroughANewStore) {
    const std::vector<RoundTripCase> cases = roundTripCases();
    for (bool encoding : {true, false}) {
        SCOPED_TRACE(encoding ? "sealed file" : "plain file");
        // Without this the plain store would meet the sealed file of the first pass and keep it
        // aside, and the log would no longer be empty at the end.
        fs::remove(savePath());
        {
            auto writer = openStore(kPassword, encoding);
            for (const RoundTripCase& c : cases) ASSERT_FALSE(writer->exists(c.key)) << c.key;
            // All values are saved before the first is checked, so a save that disturbed the value
            // of another key would be caught.
            for (const RoundTripCase& c : cases) c.save(*writer, c.key);
            for (const RoundTripCase& c : cases) {
                SCOPED_TRACE("same store: " + c.key);
                c.expect(*writer, c.key);
                EXPECT_TRUE(writer->exists(c.key));
            }
        }
        // The writer is gone by now, so these values come from the file alone.
        auto reader = openStore(kPassword, encoding);
        for (const RoundTripCase& c : cases) {
            SCOPED_TRACE("new store: " + c.key);
            c.expect(*reader, c.key);
            EXPECT_TRUE(reader->exists(c.key));
        }
        // The count matches only if no two cases share a key and no save left an extra entry
        // behind.
        EXPECT_EQ(reader->dump().size(), cases.size());
    }
    EXPECT_TRUE(logLines("STORE").empty());
}

// One way to save a value and one way to look for it, so that a value saved as one kind can be
// looked for as any other.
struct Kind {
    const char* name;
    std::function<void(SaveStore&, const std::string&)> save;
    /// Whether a load of this kind finds a value (every kind saves a non-empty one).
    std::function<bool(SaveStore&, const std::string&)> found;
};

TEST_F(SaveStoreTest, AbsentAndMistypedKeysReadAsEmpty) {
    // loadInt and loadBool have no way to say "absent", so their rows count a non-zero or true
    // result as found; the others ask the optional. "Animal[]" is saved without elements, so only
    // the stored record type tells it from "Rifle[]". The string "7" must not be read as the
    // integer 7.
    const Kind kinds[] = {
        {"int", [](SaveStore& s, const std::string& k) { s.saveInt(k, 7); },
         [](SaveStore& s, const std::string& k) { return s.loadInt(k) != 0; }},
        {"bool", [](SaveStore& s, const std::string& k) { s.saveBool(k, true); },
         [](SaveStore& s, const std::string& k) { return s.loadBool(k); }},
        {"string", [](SaveStore& s, const std::string& k) { s.saveString(k, "7"); },
         [](SaveStore& s, const std::string& k) { return s.loadString(k).has_value(); }},
        {"Rifle", [](SaveStore& s, const std::string& k) { s.saveRecord(k, makeRifle(1)); },
         [](SaveStore& s, const std::string& k) { return s.loadRecord<Rifle>(k).has_value(); }},
        {"Rifle[]",
         [](SaveStore& s, const std::string& k) { s.saveArray(k, std::vector<Rifle>{makeRifle(1)}); },
         [](SaveStore& s, const std::string& k) { return s.loadArray<Rifle>(k).has_value(); }},
        {"Animal",
         [](SaveStore& s, const std::string& k) {
             s.saveRecord(k, Animal{"boar", 80});
         },
         [](SaveStore& s, const std::string& k) { return s.loadRecord<Animal>(k).has_value(); }},
        {"Animal[]", [](SaveStore& s, const std::string& k) { s.saveArray(k, std::vector<Animal>{}); },
         [](SaveStore& s, const std::string& k) { return s.loadArray<Animal>(k).has_value(); }},
    };
    {
        auto writer = openStore();
        for (const Kind& saved : kinds) saved.save(*writer, std::string("key-") + saved.name);
    }
    auto store = openStore();
    for (const Kind& saved : kinds) {
        for (const Kind& loaded : kinds) {
            SCOPED_TRACE(std::string("saved ") + saved.name + ", loaded " + loaded.name);
            // Both loops refer to the same array, so equal addresses mean the same kind. Of the 49
            // pairs only the 7 where saved and loaded agree may find a value.
            EXPECT_EQ(loaded.found(*store, std::string("key-") + saved.name), &saved == &loaded);
        }
    }
    for (const Kind& loaded : kinds) {
        SCOPED_TRACE(std::string("never saved, loaded ") + loaded.name);
        EXPECT_FALSE(loaded.found(*store, "never saved"));
    }
    EXPECT_FALSE(store->exists("never saved"));
    // An absent string is an empty optional, which differs from a stored "", so the game can tell
    // the two apart.
    EXPECT_NE(store->loadString("never saved"), "");
}

TEST_F(SaveStoreTest, SavingUnderAKeyReplacesItsValueAndType) {
    {
        auto store = openStore();
        // The same key goes from array to integer to text. Only the last form may remain, and
        // asking for an earlier one gives the empty result of its type.
        store->saveArray("slot", std::vector<Rifle>{makeRifle(1), makeRifle(2)});
        store->saveInt("slot", 5);
        store->saveString("slot", "now text");
        store->saveArray("catalogue", std::vector<Rifle>{makeRifle(1), makeRifle(2), makeRifle(3)});
        // One element replaces three; had the old ones merely been overwritten, two would be left
        // over.
        store->saveArray("catalogue", std::vector<Rifle>{makeRifle(9)});
    }
    auto store = openStore();
    EXPECT_EQ(store->loadInt("slot"), 0);
    EXPECT_FALSE(store->loadArray<Rifle>("slot"));
    EXPECT_EQ(store->loadString("slot"), "now text");
    EXPECT_EQ(store->loadArray<Rifle>("catalogue"), std::vector<Rifle>{makeRifle(9)});
    // Five saves, but only two keys.
    EXPECT_EQ(store->dump().size(), 2u);
}

TEST_F(SaveStoreTest, DeleteAllEmptiesTheStoreAndTheFile) {
    {
        auto store = openStore();
        store->saveInt("coins", 300);
        // The value is false, which loadBool would also return for an absent key, so the checks
        // after the deletion use exists.
        store->saveBool("tutorialDone", false);
        store->saveArray("catalogue", std::vector<Rifle>{makeRifle(1)});
        EXPECT_TRUE(store->deleteAll());
        EXPECT_FALSE(store->exists("coins"));
        EXPECT_FALSE(store->exists("tutorialDone"));
        EXPECT_EQ(store->dump(), nlohmann::ordered_json::object());
        // The store stays configured after the deletion and can be used at once. The new value
        // must be the only thing the next store finds.
        store->saveInt("gems", 2);
    }
    auto store = openStore();
    EXPECT_FALSE(store->exists("coins"));
    EXPECT_FALSE(store->loadArray<Rifle>("catalogue"));
    EXPECT_EQ(store->loadInt("gems"), 2);
    // What deleteAll leaves behind is not mistaken for a damaged save.
    EXPECT_TRUE(keptAside(savePath()).empty());
}

TEST_F(SaveStoreTest, DumpDescribesEveryKeyWithItsTypeAndFields) {
    auto store = openStore();
    store->saveInt("coins", -5);
    store->saveBool("tutorialDone", false);
    store->saveString("name", "Jo <3");
    store->saveRecord("rifle", Rifle{"Ranger", 1200, 35.5f, 300, 4, 0.75f, true});
    store->saveArray("animals", std::vector<Animal>{{"boar", 80}, {"007", 2}});
    // An ordered_json compares its members in order as well, so this also fixes the order of the
    // keys and fields. The floats 35.5 and 0.75 are exact in binary and therefore equal the double
    // literals here. The species "007" must stay text and not turn into the number 7.
    const nlohmann::ordered_json expected = {
        {"coins", {{"type", "int"}, {"value", -5}}},
        {"tutorialDone", {{"type", "bool"}, {"value", false}}},
        {"name", {{"type", "string"}, {"value", "Jo <3"}}},
        {"rifle",
         {{"type", "record"},
          {"recordType", "Rifle"},
          {"value",
           {{"name", "Ranger"},
            {"price", 1200},
            {"damage", 35.5},
            {"range", 300},
            {"zoom", 4},
            {"frate", 0.75},
            {"unlocked", true}}}}},
        {"animals",
         {{"type", "array"},
          {"recordType", "Animal"},
          {"value", {{{"species", "boar"}, {"weight", 80}}, {{"species", "007"}, {"weight", 2}}}}}},
    };
    EXPECT_EQ(store->dump(), expected);
    // The second dump comes from the file, which must therefore keep the types and the order too.
    EXPECT_EQ(openStore()->dump(), expected);
}

TEST_F(SaveStoreTest, RecordsAreWrittenFromTheirRegisteredFields) {
    // Encoding is off so that the text in the file can be searched.
    auto store = openStore(kPassword, false);
    store->saveRecord("rifle", Rifle{"Ranger", 1200, 35.5f, 300, 4, 0.1f, true});
    store->saveRecord("trophy", Trophy{{"boar", 80}, {3}, {}, {1.5f}});
    const std::string text = readBytes(savePath());
    // Scalars only: one element of attributes. Anything else: an element a field.
    EXPECT_NE(text.find(R"(<value name="Ranger" price="1200" damage="35.5" range="300" zoom="4" )"
                        R"(frate="0.100000001" unlocked="true" />)"),
              std::string::npos)
        << text;
    // A record inside another one becomes an element named after its field, with its own scalars
    // as attributes.
    EXPECT_NE(text.find(R"(<animal species="boar" weight="80" />)"), std::string::npos) << text;
    // The sixteen spaces are four levels of four: the save holds the record, the record its value,
    // the value the points, and the points this element.
    EXPECT_NE(text.find("<points>\n                <value value=\"3\" />"), std::string::npos) << text;
    // An empty list still leaves an element, so it can be told from a field that is missing.
    EXPECT_NE(text.find("<takenWith />"), std::string::npos) << text;
}

TEST_F(SaveStoreTest, ARecordThatDoesNotFitItsFieldsReadsAsNoneAndTheRestStays) {
    struct Case {
        const char* name;
        const char* value;
        /// Words the log line must hold.
        const char* names;
    };
    // All the rows are well-formed XML with a root the store accepts. The fault lies inside one
    // record and shows only when that record is converted to a Rifle.
    const Case cases[] = {
        {"a number that is not one", R"(<value name="x" price="12abc" />)", "price"},
        {"a number out of range", R"(<value name="x" price="99999999999" />)", "price"},
        {"a float that is not finite", R"(<value name="x" damage="inf" />)", "damage"},
        {"a bool that is neither", R"(<value unlocked="yes" />)", "unlocked"},
        {"an unknown field", R"(<value name="x" helth="3" />)", "helth"},
        {"an element where attributes belong", R"(<value><name value="x" /></value>)", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        // A good integer stands before the bad record and must remain readable; one bad record
        // must not cost the player the whole save.
        writeBytes(savePath(), std::string(R"(<save version="1"><int key="coins" value="7" />)") +
                                   R"(<record key="rifle" type="Rifle">)" + c.value + "</record></save>");
        auto store = openStore(kPassword, false);
        EXPECT_FALSE(store->loadRecord<Rifle>("rifle"));
        EXPECT_EQ(store->loadInt("coins"), 7);
        // The key still exists although its record cannot be loaded, so the store has not thrown
        // the entry away.
        EXPECT_TRUE(store->exists("rifle"));
        const std::vector<nlohmann::ordered_json> lines = logLines("STORE");
        ASSERT_EQ(lines.size(), 1u);
        // The line has to name the offending field or element, so that the fault can be found
        // without opening the file.
        EXPECT_NE(lines[0]["text"].get<std::string>().find(c.names), std::string::npos) << lines[0];
        EXPECT_TRUE(keptAside(savePath()).empty());
    }
}

TEST_F(SaveStoreTest, AFieldMissingFromASavedRecordKeepsItsDefault) {
    writeBytes(savePath(),
               R"(<save version="1"><record key="rifle" type="Rifle"><value name="Old" /></record></save>)");
    // A default-constructed Rifle supplies the expected values, so the test goes on holding if the
    // defaults are changed.
    Rifle expected;
    expected.name = "Old";
    EXPECT_EQ(openStore(kPassword, false)->loadRecord<Rifle>("rifle"), expected);
}

TEST_F(SaveStoreTest, ARecordThatCannotBeWrittenIsRefusedAndTheKeyKeepsItsValue) {
    auto store = openStore();
    ASSERT_TRUE(store->saveRecord("rifle", makeRifle(1)));
    Rifle broken = makeRifle(2);
    // The length 10 keeps the NUL and the text after it. XML cannot hold a NUL. saveString accepts
    // such text all the same, as the round trip above shows, but a record field with it is
    // refused.
    broken.name = std::string("nul\0inside", 10);
    EXPECT_FALSE(store->saveRecord("rifle", broken));
    // The first rifle is fine and the second is not. The array is refused as a whole, so the key
    // is not created with only the good one in it.
    EXPECT_FALSE(store->saveArray("catalogue", std::vector<Rifle>{makeRifle(1), broken}));
    EXPECT_EQ(store->loadRecord<Rifle>("rifle"), makeRifle(1));
    EXPECT_FALSE(store->exists("catalogue"));
    // The check above looked at memory; this one shows that the file holds the old rifle too.
    EXPECT_EQ(openStore()->loadRecord<Rifle>("rifle"), makeRifle(1));
    ASSERT_EQ(logLines("STORE").size(), 2u);
    // The first [1] picks the second log line, the one from the array. The one inside the text is
    // the position of the broken rifle, counted from 0.
    EXPECT_NE(logLines("STORE")[1]["text"].get<std::string>().find("[1]: field 'name'"), std::string::npos);
}

TEST_F(SaveStoreTest, ASaveThatWouldPassTheReadLimitIsRefusedAndTheOldFileStays) {
    for (bool encoding : {true, false}) {
        SCOPED_TRACE(encoding ? "sealed" : "plain");
        startOver();
        SaveStoreOptions options = fastOptions();
        options.maxFileBytes = 4096;
        // openStore builds its stores with the usual options, so this one is made by hand to get
        // the small limit.
        auto store = std::make_unique<SaveStore>(dir(), options);
        configure(*store, kPassword, encoding);
        ASSERT_TRUE(store->saveInt("coins", 5));
        const std::string before = readBytes(savePath());
        // The text alone, at 5000 bytes, is longer than the limit of 4096.
        EXPECT_FALSE(store->saveString("letter", std::string(5000, 'x')));
        // Either text of 3000 bytes would fit alone, but the two together do not. The limit is
        // applied to the finished file, so the batch fails as a whole and the change to the coins
        // goes with it.
        EXPECT_FALSE(store->batch([&] {
            store->saveInt("coins", 6);
            store->saveString("letter", std::string(3000, 'x'));
            store->saveString("note", std::string(3000, 'y'));
        }));
        // Memory goes back to what the file holds, so what the game reads is what a restart reads.
        EXPECT_EQ(store->loadInt("coins"), 5);
        EXPECT_FALSE(store->exists("letter"));
        EXPECT_FALSE(store->exists("note"));
        EXPECT_EQ(readBytes(savePath()), before);
        // One line for the single save and one for the batch, however many saves the batch held.
        EXPECT_EQ(logLines("STORE").size(), 2u);
        // What fits is still saved.
        EXPECT_TRUE(store->saveString("letter", std::string(1000, 'x')));
        // The same limit applies to reading, so this shows that what the store agrees to write it
        // can also open again.
        auto reopened = std::make_unique<SaveStore>(dir(), options);
        configure(*reopened, kPassword, encoding);
        EXPECT_EQ(reopened->loadString("letter"), std::string(1000, 'x'));
        EXPECT_EQ(reopened->loadInt("coins"), 5);
    }
}

TEST_F(SaveStoreTest, ConfiguringAgainWithTheSameValuesChangesNothing) {
    auto store = openStore();
    store->saveInt("coins", 10);
    const savefile::Salt salt = fileSalt();

    // Were the store to read its file again, it would find this and keep it aside.
    writeBytes(savePath(), "not a save file");
    // Same serializer, encoder, password and encoding as before: the store must keep its values
    // and its key and not look at the file.
    configure(*store);
    EXPECT_EQ(store->loadInt("coins"), 10);
    EXPECT_TRUE(keptAside(savePath()).empty());

    // The store writes its whole contents out of memory, so this save replaces the junk and the
    // file is good again.
    store->saveInt("gems", 4);
    EXPECT_EQ(fileSalt(), salt) << "the key was derived again";
    auto reader = openStore();
    EXPECT_EQ(reader->loadInt("coins"), 10);
    EXPECT_EQ(reader->loadInt("gems"), 4);
    EXPECT_TRUE(logLines("STORE").empty());
}

TEST_F(SaveStoreTest, SharedSetupConfiguresTheSameWayEachTime) {
    Settings settings(nlohmann::ordered_json{{"store.password", kPassword}});
    SaveStore store(dir(), fastOptions());
    // This goes through the setup function with the password taken from the settings, not through
    // the test helper.
    configureSaveStore(store, settings);
    ASSERT_TRUE(store.configured());
    store.saveInt("coins", 10);
    const savefile::Salt salt = fileSalt();
    configureSaveStore(store, settings);
    store.saveInt("coins", 11);
    EXPECT_EQ(fileSalt(), salt);
    // The reader is configured by the test helper, so it opens the file only if the shared setup
    // chose the same serializer, encoder and encoding.
    EXPECT_EQ(openStore(kPassword)->loadInt("coins"), 11);

    SaveStore unconfigured(dir(), fastOptions());
    // An empty password in the settings leaves the store unconfigured; it does not fall back to a
    // plain file.
    configureSaveStore(unconfigured, Settings(nlohmann::ordered_json{{"store.password", ""}}));
    EXPECT_FALSE(unconfigured.configured());
}

TEST_F(SaveStoreTest, ChangingThePasswordKeepsTheValuesAndResealsOnTheNextSave) {
    auto store = openStore(kPassword);
    store->saveInt("coins", 10);
    const savefile::Salt oldSalt = fileSalt();

    // The values are already in memory, so a new password does not make the store read its file
    // again, which it could no longer open. The file changes only with the next save.
    store->setPassword(kOtherPassword);
    EXPECT_EQ(store->loadInt("coins"), 10);
    store->saveInt("gems", 1);
    // Another salt shows that a new key was derived for the new password.
    EXPECT_NE(fileSalt(), oldSalt);

    auto reader = openStore(kOtherPassword);
    // The coins were saved under the old password and never saved again, so finding them here
    // shows that the save resealed everything, not just the new value.
    EXPECT_EQ(reader->loadInt("coins"), 10);
    EXPECT_EQ(reader->loadInt("gems"), 1);
    EXPECT_TRUE(logLines("STORE").empty());

    // This comes last because it disturbs the folder: the file cannot be opened with the old
    // password, so this store moves it aside and logs a line, which would spoil the checks above.
    auto oldPassword = openStore(kPassword);
    EXPECT_FALSE(oldPassword->exists("coins"));
    EXPECT_EQ(keptAside(savePath()).size(), 1u);
}

TEST_F(SaveStoreTest, SwitchingEncodingRewritesTheFileTheNewWay) {
    auto store = openStore(kPassword, true);
    store->saveString("name", "Marker-Plain-77");
    store->setEncoding(false);
    store->saveInt("coins", 3);
    // The name was saved while the file was sealed. Its appearing as readable text shows that the
    // next save rewrote the whole file and not only the coins.
    EXPECT_NE(readBytes(savePath()).find("Marker-Plain-77"), std::string::npos);
    EXPECT_EQ(openStore(kPassword, false)->loadString("name"), "Marker-Plain-77");

    store->setEncoding(true);
    store->saveInt("coins", 4);
    // The same store switches back, and the earlier plain text must not make it go on writing
    // plain files.
    EXPECT_TRUE(savefile::isSealed(readBytes(savePath())));
    auto reader = openStore(kPassword, true);
    EXPECT_EQ(reader->loadString("name"), "Marker-Plain-77");
    EXPECT_EQ(reader->loadInt("coins"), 4);
}

struct PartialConfiguration {
    const char* name;
    bool serializer, encoder, encoding;
    std::string password;  // empty: setPassword is not called, or called with "" (refused)
    bool callEmptyPassword = false;
};

TEST_F(SaveStoreTest, AnUnconfiguredStoreNeverTouchesItsFile) {
    {
        auto store = openStore();
        store->saveInt("coins", 10);
        store->saveRecord("rifle", makeRifle(1));
    }
    const std::string original = readBytes(savePath());
    const std::vector<std::string> listing = folderListing(dir());

    // The first row sets nothing, and each of the others lacks one piece. "no encoding" means that
    // setEncoding is not called at all, which is different from setEncoding(false), a valid choice
    // that gives a plain file.
    const PartialConfiguration partials[] = {
        {"nothing set", false, false, false, ""},       {"no serializer", false, true, true, kPassword},
        {"no encoder", true, false, true, kPassword},   {"no password", true, true, true, ""},
        {"empty password", true, true, true, "", true}, {"no encoding", true, true, false, kPassword},
    };
    for (const PartialConfiguration& partial : partials) {
        SCOPED_TRACE(partial.name);
        EventLog::instance().clear();
        SaveStore store(dir(), fastOptions());
        if (partial.serializer) store.setSerializer(StoreSerializer::Xml);
        if (partial.encoder) store.setEncoder(StoreEncoder::Password);
        // The flag separates a password never given from one given as "". The store must remain
        // unconfigured in both rows.
        if (!partial.password.empty() || partial.callEmptyPassword) store.setPassword(partial.password);
        if (partial.encoding) store.setEncoding(true);
        ASSERT_FALSE(store.configured());

        // The whole interface is tried once: writes report failure, reads give the empty value of
        // their type, and none of the calls may reach the good file in the folder.
        EXPECT_FALSE(store.saveInt("other", 1));
        EXPECT_FALSE(store.saveBool("flag", true));
        EXPECT_FALSE(store.saveString("name", "x"));
        EXPECT_FALSE(store.saveRecord("rifle", makeRifle(2)));
        EXPECT_FALSE(store.saveArray("catalogue", std::vector<Rifle>{makeRifle(2)}));
        EXPECT_EQ(store.loadInt("coins"), 0);
        EXPECT_FALSE(store.loadBool("flag"));
        // An empty optional, not an empty text.
        EXPECT_FALSE(store.loadString("name"));
        EXPECT_FALSE(store.loadRecord<Rifle>("rifle"));
        EXPECT_FALSE(store.loadArray<Rifle>("catalogue"));
        EXPECT_FALSE(store.exists("coins"));
        EXPECT_FALSE(store.deleteAll());
        EXPECT_EQ(store.dump(), nlohmann::ordered_json::object());

        EXPECT_EQ(readBytes(savePath()), original);
        EXPECT_EQ(folderListing(dir()), listing);
        const std::vector<nlohmann::ordered_json> lines = logLines("STORE");
        EXPECT_FALSE(lines.empty());
        // The number of lines is left open, but all of them must be errors, since using a store
        // too early is a mistake in the program and not a damaged file.
        for (const nlohmann::ordered_json& line : lines) EXPECT_EQ(line["level"], "error");

        // Completing the configuration finds the file as it was, untouched by the calls before.
        if (!partial.serializer) store.setSerializer(StoreSerializer::Xml);
        if (!partial.encoder) store.setEncoder(StoreEncoder::Password);
        // Some rows have set this password already; setting the same value again changes nothing.
        store.setPassword(kPassword);
        store.setEncoding(true);
        EXPECT_EQ(store.loadInt("coins"), 10);
        // The save refused earlier was not kept back in memory to appear once the store was
        // configured.
        EXPECT_FALSE(store.exists("other"));
        EXPECT_EQ(store.loadRecord<Rifle>("rifle"), makeRifle(1));
    }
}

TEST_F(SaveStoreTest, AnUnconfiguredStoreCreatesNoFolder) {
    const fs::path folder = dir() / "not-yet";
    SaveStore store(folder, fastOptions());
    // Only the password is given, so the store is still unconfigured when it is asked to save and
    // to delete.
    store.setPassword(kPassword);
    store.saveInt("coins", 1);
    store.deleteAll();
    EXPECT_FALSE(fs::exists(folder));

    configure(store);
    EXPECT_FALSE(fs::exists(folder)) << "configuring alone must not create anything";
    // The first save on a configured store creates the folder together with the file.
    store.saveInt("coins", 1);
    EXPECT_TRUE(fs::exists(folder / "save.dat"));
}

TEST_F(SaveStoreTest, AFailedWriteKeepsTheValueInMemoryAndSaysSo) {
    // A plain file stands where the data folder should be, so the folder cannot be made and the
    // write must fail, whatever rights the test runs with.
    writeBytes(dir() / "blocked", "a file where the data folder should be");
    SaveStore store(dir() / "blocked", fastOptions());
    configure(store);
    EXPECT_FALSE(store.saveInt("coins", 9));
    // After a failed write memory keeps the new value, so play can go on. This differs from a save
    // beyond the size limit, where memory goes back to what the file holds.
    EXPECT_EQ(store.loadInt("coins"), 9);
    ASSERT_EQ(logLines("STORE").size(), 1u);
    EXPECT_NE(logLines("STORE")[0]["text"].get<std::string>().find("blocked"), std::string::npos);
}

TEST_F(SaveStoreTest, ABatchReachesTheDiskInOneWriteWithEveryValueOrNone) {
    auto store = openStore();
    store->saveInt("coins", 1);
    const std::string before = readBytes(savePath());
    bool seenInside = false;
    const bool written = store->batch([&] {
        // Inside a batch the result cannot speak for the disk, as nothing has been written yet;
        // that answer comes from batch itself.
        EXPECT_TRUE(store->saveInt("coins", 2));
        // A nested batch must not write when it ends. Only the outermost one does, as the
        // unchanged file below shows.
        store->batch([&] { store->saveBool("tutorialDone", true); });
        store->saveArray("catalogue", std::vector<Rifle>{makeRifle(1)});
        // The store itself sees the new values at once, those of the nested batch included,
        // although the file does not have them yet.
        seenInside = store->loadInt("coins") == 2 && store->exists("tutorialDone");
        // Still the file of before: an interruption here would lose the whole batch, not half of it.
        EXPECT_EQ(readBytes(savePath()), before);
        // A second store on the same folder sees only the old file, just as a restart at this
        // moment would.
        EXPECT_EQ(openStore()->loadInt("coins"), 1);
        EXPECT_FALSE(openStore()->exists("tutorialDone"));
    });
    EXPECT_TRUE(written);
    EXPECT_TRUE(seenInside);
    auto reopened = openStore();
    EXPECT_EQ(reopened->loadInt("coins"), 2);
    EXPECT_TRUE(reopened->loadBool("tutorialDone"));
    EXPECT_EQ(reopened->loadArray<Rifle>("catalogue"), std::vector<Rifle>{makeRifle(1)});
}

TEST_F(SaveStoreTest, ABatchLeftByAnExceptionStillWritesWhatItChanged) {
    auto store = openStore();
    // The exception must reach the caller unchanged, and the batch has to end properly on the way
    // out, with its write done.
    EXPECT_THROW(store->batch([&] {
        store->saveInt("coins", 5);
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    // The first store is still open, so the value was written while the exception passed through
    // and not when the store was destroyed.
    EXPECT_EQ(openStore()->loadInt("coins"), 5);
    // And the store is out of batch mode: the next save is on the disk at once.
    store->saveInt("coins", 6);
    EXPECT_EQ(openStore()->loadInt("coins"), 6);
}

TEST_F(SaveStoreTest, ABatchThatCannotWriteSaysSoAndKeepsTheValues) {
    writeBytes(dir() / "blocked", "a file where the data folder should be");
    SaveStore store(dir() / "blocked", fastOptions());
    configure(store);
    // The saveInt inside goes unchecked, because the failure becomes known only when the batch
    // writes. Its return value is the caller's one sign of it.
    EXPECT_FALSE(store.batch([&] { store.saveInt("coins", 9); }));
    EXPECT_EQ(store.loadInt("coins"), 9);
}

// Not a StoreTest: the dying child would leave its folder behind. The store never gets as far as
// its file, so a folder that does not exist will do.
TEST(SaveStoreMisuseTest, UsingAnUnregisteredRecordTypeIsCaught) {
    // In this style gtest starts the test program anew for the dying statement instead of merely
    // forking, which is the sounder choice when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Unregistered {
        int x = 0;
    };
    EventLog::instance().setEcho(false);
    SaveStore store(fs::temp_directory_path() / "hunt-store-never-created", fastOptions());
    configure(store);
    // EXPECT_DEBUG_DEATH expects the death only in builds with assertions on. With NDEBUG it
    // simply runs the statement, so both calls must then come back without crashing, and the check
    // below still applies.
    EXPECT_DEBUG_DEATH(store.saveRecord("thing", Unregistered{}), "HUNT_REGISTER_RECORD");
    EXPECT_DEBUG_DEATH(store.loadArray<Unregistered>("thing"), "HUNT_REGISTER_RECORD");
    // Neither the configuration nor the two calls got as far as creating the folder.
    EXPECT_FALSE(fs::exists(store.filePath().parent_path()));
}

}  // namespace
}  // namespace hunt::testing

namespace hunt::testing {
namespace {

// The program opens its save on a worker thread while the window comes up; whatever happens before
// the first access, that access reads what the file holds under the configuration then in force.
TEST_F(SaveStoreTest, APrefetchedStoreReadsAsAFreshOne) {
    {
        auto store = openStore();
        store->saveInt("gold", 5500);
        store->saveString("language", "german");
    }
    // The step named before runs between the prefetch and the first read, where a change could
    // clash with work already under way on the worker.
    struct Case {
        const char* what;
        std::function<void(SaveStore&)> before;
        std::int32_t gold;
    };
    // The row with the other password must stay last: it moves the file aside, and a row after it
    // would find no gold. It expects 0 because what was prefetched under the old password must not
    // be used.
    const Case cases[] = {
        {"nothing in between", [](SaveStore&) {}, 5500},
        {"the same configuration again", [](SaveStore& s) { configure(s); }, 5500},
        {"another password: read afresh, and the file kept aside",
         [](SaveStore& s) { s.setPassword("Zz9yY8x"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog::instance().setEcho(false);
        auto store = openStore();
        // The call is followed at once by the next step, so the read below has to be right whether
        // or not the worker has finished.
        store->prefetch();
        c.before(*store);
        EXPECT_EQ(store->loadInt("gold"), c.gold);
        EventLog::instance().setEcho(true);
    }
    // A missing file, and a store let go before anyone asked.
    startOver();
    // With no file there is nothing to read ahead, and the store must still answer and save as
    // usual.
    auto empty = openStore();
    empty->prefetch();
    EXPECT_FALSE(empty->exists("gold"));
    EXPECT_TRUE(empty->saveInt("gold", 1));
    // A save made while the first key is derived is on the disk once its store is gone.
    empty.reset();
    // The temporary store is destroyed straight after the prefetch starts, so its destructor has
    // to cope with work that may be unfinished, and the file must be unharmed for the next line.
    openStore()->prefetch();
    EXPECT_EQ(openStore()->loadInt("gold"), 1);
}

// With no file to take a key from, the prefetch derives the one the first save seals with; that save
// must still seal under the configuration in force when it happens, with a salt of its own.
TEST_F(SaveStoreTest, AFirstStartsSaveSealsUnderTheConfigurationInForce) {
    // The folder step prepares what the prefetch will find, the before step runs between prefetch
    // and save, and the password is the one that must open the result.
    struct Case {
        const char* what;
        std::function<void()> folder;
        std::function<void(SaveStore&)> before;
        std::string password;
    };
    // In the first, second and fourth rows there is no file; in the third there is one, but it
    // yields no usable key. The second and fourth then change the configuration after the prefetch
    // has begun, so a key prepared for the old one must not seal the save.
    const Case cases[] = {
        {"an empty folder", [] {}, [](SaveStore&) {}, kPassword},
        {"an empty folder, another password before the save", [] {},
         [](SaveStore& s) { s.setPassword("Zz9yY8x"); }, "Zz9yY8x"},
        {"a damaged file, kept aside", [this] { writeBytes(savePath(), "not a save"); }, [](SaveStore&) {},
         kPassword},
        {"an empty folder, encoding switched off", [] {}, [](SaveStore& s) { s.setEncoding(false); },
         kPassword},
    };
    std::vector<savefile::Salt> salts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        EventLog::instance().setEcho(false);
        c.folder();
        {
            auto store = openStore();
            store->prefetch();
            c.before(*store);
            // The block ends right after the save, so the store is gone and the file complete
            // before its bytes are examined.
            EXPECT_TRUE(store->saveInt("gold", 42));
        }
        // The form of the file is read from its bytes, and the reader is then configured to match.
        // A reader with the other setting would keep the file aside and find no gold.
        const bool sealed = savefile::isSealed(readBytes(savePath()));
        EXPECT_EQ(openStore(c.password, sealed)->loadInt("gold"), 42);
        if (sealed) salts.push_back(fileSalt());
        EventLog::instance().setEcho(true);
    }
    // Four rows but three salts: with encoding switched off the last row writes a plain file,
    // which has no header. A change in any row's form would show up in this count.
    ASSERT_EQ(salts.size(), 3u);
    // Fresh salts in all the rows: the first row is compared with the changed password and with
    // the damaged file, where the salt must not be repeated either.
    EXPECT_NE(salts[0], salts[1]);
    EXPECT_NE(salts[0], salts[2]);
}

// A first start's saves come before the key is derived: they must read back at once, reach the disk
// when the store goes (the program's end), newest last, and stay sealed under the configuration
// each was made in.
TEST_F(SaveStoreTest, SavesMadeBeforeTheFirstKeyReachTheDiskInOrder) {
    SaveStoreOptions slow = fastOptions();
    // These limits make the derivation much slower than the usual test options do, so the saves
    // below very likely come before the key is ready.
    slow.kdfLimits = KdfLimits::interactive();
    struct Case {
        const char* what;
        std::function<void(SaveStore&)> last;
        std::string password;
        std::int32_t gold;
    };
    // In the second row the earlier saves were made under the old password. If one of them reached
    // the disk after the later save, the new password could not open the file and the gold would
    // not be 3.
    const Case cases[] = {
        {"saves only", [](SaveStore&) {}, kPassword, 2},
        {"another password, then a save",
         [](SaveStore& s) {
             s.setPassword("Zz9yY8x");
             EXPECT_TRUE(s.saveInt("gold", 3));
         },
         "Zz9yY8x", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        {
            // The store is built directly because openStore would give it the fast options. It
            // must be destroyed at the end of the block, as that is what makes the waiting saves
            // reach the disk.
            SaveStore store(dir(), slow);
            configure(store);
            store.prefetch();
            EXPECT_TRUE(store.saveInt("gold", 1));
            EXPECT_TRUE(store.saveString("language", "german"));
            EXPECT_TRUE(store.saveInt("gold", 2));
            // Both values are answered from memory, with the newer gold replacing the older one,
            // whether or not the file exists yet.
            EXPECT_EQ(store.loadInt("gold"), 2);
            EXPECT_EQ(store.loadString("language"), "german");
            c.last(store);
        }
        EXPECT_TRUE(logLines("STORE").empty());
        // The reader has the fast options and can still open the file, since the limits needed for
        // the key are taken from its header and not from the options.
        auto again = openStore(c.password);
        EXPECT_EQ(again->loadInt("gold"), c.gold);
        // The language was saved only before the last step, so it must have been carried over into
        // the file sealed with the new password.
        EXPECT_EQ(again->loadString("language"), "german");
    }
}

// Killed before the writer had the key: the next start finds what the folder held before, or the
// save, never a half-written or unreadable file.
TEST_F(SaveStoreTest, AKillBeforeTheWriterWroteLeavesAStateItPassedThrough) {
    SaveStoreOptions slow = fastOptions();
    slow.kdfLimits = KdfLimits::interactive();
    // The store is created only in the child, so its worker thread lives and dies there and the
    // parent is left with nothing but the folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveStore store(dir(), slow);
        configure(store);
        store.prefetch();
        const bool saved = store.saveInt("gold", 1) && store.loadInt("gold") == 1;
        // _Exit runs no destructors, so the store cannot finish its waiting write and the worker
        // is cut off, much as in a kill. A failed expectation in the child would not reach the
        // parent, so the exit code carries the result: 0 if the value was saved and read back, 3
        // if not.
        std::_Exit(saved ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this has to be settled before the code is
    // looked at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dir())) left.push_back(entry.path().filename());
    // How far the writer got depends on timing, so an empty folder is accepted. If there is
    // anything, it must be the save alone, with no temporary file beside it, and it must open and
    // hold the gold.
    if (!left.empty()) {
        EXPECT_EQ(left, std::vector<fs::path>{savePath().filename()});
        EXPECT_EQ(openStore()->loadInt("gold"), 1);
    }
    // An unreadable file would have been logged when the store opened it, so an empty log rules
    // out a half-written save.
    EXPECT_TRUE(logLines("STORE").empty());
}

}  // namespace
}  // namespace hunt::testing
