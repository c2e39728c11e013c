// Settings layering (shipped defaults < player's file < --set), the typing of --set values, what a
// bad file does, and where the player's files live.

#include "StoreTestSupport.h"

#include "platform/store/DataPaths.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace hunt::testing {
namespace {

namespace fs = std::filesystem;

// Checks how settings layers merge and which folders the player's files resolve to. Tests built on
// this text write it out as the defaults file, add a user file or --set strings, load them, then
// look at both the merged values and the event log. The log matters because a bad user file or a
// mistyped value leaves a line there and loading goes on, while bad defaults or a malformed --set
// throw. Loops that count log lines clear the log before each case. The folder tests change the
// process environment and put it back afterwards.
const char* kDefaults = R"(// comments are allowed in the defaults
{
    "store.password": "Bk7mQx2",
    "seed": 12345,          /* an integer */
    "input.mouseSensitivity": 0.1,
    "render.vsync": true,
    "remoteConfig.url": "",
    "screen.width": 1280,
    "screen.height": 720
})";

// Writes the defaults file before each test but only the folder for the user file, so a test
// starts without a user layer until it writes one.
class SettingsTest : public StoreTest {
protected:
    fs::path defaultsPath() const { return dir() / "defaults.json"; }
    fs::path userPath() const { return dir() / "user" / "settings.json"; }

    void SetUp() override {
        StoreTest::SetUp();
        writeBytes(defaultsPath(), kDefaults);
        // The parent folder has to exist before a test can put a file, a FIFO or a directory at
        // userPath(); mkfifo, for one, does not create missing parents.
        fs::create_directories(userPath().parent_path());
    }

    // Reads both files anew on each call, so a test can change or remove a file and call it again
    // to see the effect.
    Settings load(const std::vector<std::string>& overrides = {}) {
        return Settings::load(defaultsPath(), userPath(), overrides);
    }
};

TEST_F(SettingsTest, EachLayerOverridesTheOneBefore) {
    // The nested "screen": {"width": 800} has to land on the dotted default key "screen.width";
    // the flat "render.vsync" spelling works in the same file.
    writeBytes(userPath(), R"({"seed": 7, "screen": {"width": 800}, "render.vsync": false})");
    // seed is set in all three layers (12345, then 7, then 99), so reading 99 proves the whole
    // order. Width comes from the user file and height from --set, which shows that a layer
    // replaces single keys and not the whole "screen" group.
    const Settings settings = load({"seed=99", "screen.height=600"});
    EXPECT_EQ(settings.getInt("seed"), 99);
    EXPECT_EQ(settings.getInt("screen.width"), 800);
    EXPECT_EQ(settings.getInt("screen.height"), 600);
    // The fallback is true, so false can only have come from the user file.
    EXPECT_FALSE(settings.getBool("render.vsync", true));
    EXPECT_EQ(settings.getString("store.password"), "Bk7mQx2");
    EXPECT_FLOAT_EQ(settings.getFloat("input.mouseSensitivity"), 0.1f);
    EXPECT_TRUE(logLines("SETTINGS").empty());

    // Without a user file the defaults show through.
    fs::remove(userPath());
    EXPECT_EQ(load().getInt("screen.width"), 1280);
}

TEST_F(SettingsTest, SetValuesAreJsonWhenTheyParseAndTextOtherwise) {
    struct Case {
        std::string assignment;
        std::string key;
        nlohmann::ordered_json expected;
        // When set, expected holds the default that must survive, not the value that was passed.
        bool refused = false;
    };
    // The default's type decides how the text is read. 1234567 is valid JSON, yet it stays text
    // because store.password is a string. An integer is accepted where the default is a float (2
    // for 0.1), but 7.5 is refused for the integer seed. Only the first '=' separates key from
    // value, so a=b=c and a URL with a query arrive whole.
    const Case cases[] = {
        {"seed=7", "seed", 7},
        {"seed=-7", "seed", -7},
        {"store.password=abcdefg", "store.password", "abcdefg"},
        {"store.password=1234567", "store.password", "1234567"},
        {"store.password=\"q\"", "store.password", "q"},
        {"store.password=a=b=c", "store.password", "a=b=c"},
        {"remoteConfig.url=https://config.example.com/hunt?x=1", "remoteConfig.url",
         "https://config.example.com/hunt?x=1"},
        {"remoteConfig.url=", "remoteConfig.url", ""},
        {"render.vsync=false", "render.vsync", false},
        {"input.mouseSensitivity=0.25", "input.mouseSensitivity", 0.25},
        {"input.mouseSensitivity=2", "input.mouseSensitivity", 2},
        {"newThing=[1,2]", "newThing", nlohmann::ordered_json::array({1, 2})},
        {"newText=hello world", "newText", "hello world"},
        // A value of another type than the default's is refused and the default stays.
        {"seed=abc", "seed", 12345, true},
        {"seed=7.5", "seed", 12345, true},
        {"render.vsync=yes", "render.vsync", true, true},
        {"screen.width=\"800\"", "screen.width", 1280, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        EventLog::instance().clear();
        const Settings settings = load({c.assignment});
        EXPECT_EQ(settings.get(c.key), c.expected);
        // 7 and 7.0 compare equal; the type tells an integer from a float (signedness aside).
        auto kind = [](const nlohmann::ordered_json& v) {
            // type_name() says "number" for integers and floats alike, so integers get a name of
            // their own here. That is how the case for 2 shows it is stored as an integer, not
            // turned into 2.0.
            return v.is_number_integer() ? "integer" : v.type_name();
        };
        EXPECT_STREQ(kind(settings.get(c.key)), kind(c.expected));
        const bool known = Settings::load(defaultsPath()).has(c.key);
        // One line is expected in two different situations: a refused value, and a key the
        // defaults lack. newThing and newText are such keys; they are logged but still take
        // effect. The extra load of the bare defaults just above runs before this count, so it
        // must log nothing itself.
        EXPECT_EQ(logLines("SETTINGS").size(), c.refused || !known ? 1u : 0u);
    }
}

TEST_F(SettingsTest, AMalformedUserFileIsIgnoredLeftAloneAndLogged) {
    // Cut-off JSON, valid JSON that is not an object, and an object followed by extra text. The
    // last one holds a readable seed of 7, yet 12345 must remain: the file is dropped as a whole,
    // not used up to the error.
    const std::string files[] = {"{ \"seed\": 7, ", "[1, 2]", "\"text\"", "{\"seed\": 7} trailing"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EventLog::instance().clear();
        writeBytes(userPath(), file);
        const Settings settings = load({"screen.height=600"});
        EXPECT_EQ(settings.getInt("seed"), 12345);
        // Losing the user layer must not stop the --set layer from being applied.
        EXPECT_EQ(settings.getInt("screen.height"), 600);
        // The player's broken file must keep its exact bytes, so that it can still be repaired by
        // hand.
        EXPECT_EQ(readBytes(userPath()), file);
        const std::vector<nlohmann::ordered_json> lines = logLines("SETTINGS");
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a "begins with" test on the
        // path.
        EXPECT_EQ(lines[0]["text"].get<std::string>().rfind(userPath().string() + ": ", 0), 0u)
            << lines[0]["text"];
    }
}

TEST_F(SettingsTest, ABrokenUserFileIsLoggedByLineAndColumnNeverByItsText) {
    struct Case {
        const char* file;
        const char* where;
    };
    const Case cases[] = {
        {"{\n  \"store.password\": \"Secret-Pass-77\",\n  \"seed\": tru\n}", "line 3, column 14"},
        {"{\"store.password\": \"Secret-Pass-77\" \"seed\": 3}", "line 1, column 42"},
        {"{\"store.password\": \"Secret-Pass-77\x01\"}", "line 1, column 35"},
        {"{\"seed\": 1e999, \"store.password\": \"Secret-Pass-77\"}", "line 1, column 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EventLog::instance().clear();
        writeBytes(userPath(), c.file);
        EXPECT_EQ(load().getString("store.password"), "Bk7mQx2");
        const std::vector<nlohmann::ordered_json> lines = logLines("SETTINGS");
        ASSERT_EQ(lines.size(), 1u);
        const std::string text = lines[0]["text"];
        EXPECT_NE(text.find(c.where), std::string::npos) << text;
        // A parser's own message may quote the text it stopped at, which here could include the
        // password. The log line may give the place but no piece of the content.
        EXPECT_EQ(text.find("Secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("tru"), std::string::npos) << text;
    }
}

TEST_F(SettingsTest, AUserFileThatIsNoFileIsIgnoredWithoutWaitingOnIt) {
    // A FIFO with no writer: opening it to read would wait for ever.
    ASSERT_EQ(::mkfifo(userPath().c_str(), 0600), 0);
    EXPECT_EQ(load().getInt("seed"), 12345);
    ASSERT_EQ(logLines("SETTINGS").size(), 1u);
    EXPECT_NE(logLines("SETTINGS")[0]["text"].get<std::string>().find("not a regular file"),
              std::string::npos);
    // The FIFO must go first, since a directory cannot be created at a path that is already taken.
    // The second load then meets a directory instead.
    fs::remove(userPath());
    fs::create_directories(userPath());
    EXPECT_EQ(load().getInt("seed"), 12345);
}

// Unlike a syntax error, a wrong type costs only its own key: the width of 800 from the same file
// still applies. The number is refused here although --set accepts the same digits as text,
// because JSON in a file can show the difference with quotes.
TEST_F(SettingsTest, AWronglyTypedUserValueIsRefusedAloneWithoutItsValueInTheLog) {
    writeBytes(userPath(), R"({"store.password": 1234567, "screen.width": 800})");
    const Settings settings = load();
    EXPECT_EQ(settings.getString("store.password"), "Bk7mQx2");
    EXPECT_EQ(settings.getInt("screen.width"), 800);
    const std::vector<nlohmann::ordered_json> lines = logLines("SETTINGS");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["text"].get<std::string>().find("1234567"), std::string::npos);
}

TEST_F(SettingsTest, BadDefaultsOrABadSetAreErrorsNamingTheCulprit) {
    struct Case {
        const char* name;
        std::string defaults;  // empty: no defaults file at all
        std::vector<std::string> overrides;
        std::string expectedStart;
    };
    const std::string where = "SETTINGS: " + defaultsPath().string() + ": ";
    const Case cases[] = {
        {"missing", "", {}, where},
        {"malformed", "{\"seed\": ", {}, where},
        {"not an object", "[]", {}, where},
        {"set without =", kDefaults, {"seed"}, "SETTINGS: --set seed: "},
        {"set without key", kDefaults, {"=3"}, "SETTINGS: --set =3: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file from SetUp or the previous case, so that "missing" really runs
        // without one.
        fs::remove(defaultsPath());
        if (!c.defaults.empty()) writeBytes(defaultsPath(), c.defaults);
        try {
            // With nullopt there is no user layer, so an error can only come from the defaults or
            // the overrides.
            Settings::load(defaultsPath(), std::nullopt, c.overrides);
            // Reached only if load returned normally; without it, a case that fails to throw would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.expectedStart, 0), 0u) << e.what();
        }
    }
}

TEST_F(SettingsTest, TypedReadsFallBackOnAbsentOrMistypedValues) {
    // Built straight from a JSON object, without files or layering, so values can have types the
    // defaults would have refused.
    Settings settings(nlohmann::ordered_json{
        {"name", "text"}, {"count", 3}, {"ratio", 0.5}, {"flag", true}, {"whole", 4.0}});
    EXPECT_EQ(settings.getInt("name", -1), -1);
    EXPECT_EQ(settings.getInt("ratio", -1), -1);
    // A float counts as an integer when it has no fractional part: 4.0 reads as 4, while 0.5 above
    // gives the fallback.
    EXPECT_EQ(settings.getInt("whole", -1), 4);
    EXPECT_EQ(settings.getString("count", "fb"), "fb");
    // With false as the fallback, this would fail if a non-zero number such as 3 were read as
    // true.
    EXPECT_EQ(settings.getBool("count", false), false);
    EXPECT_FLOAT_EQ(settings.getFloat("count", -1), 3.0f);
    EXPECT_EQ(settings.getString("absent", "fb"), "fb");
    // An absent key reads as JSON null through get(), so has() is the way to tell that a key is
    // missing.
    EXPECT_EQ(settings.get("absent"), nlohmann::ordered_json());
    EXPECT_FALSE(settings.has("absent"));
    settings.set("absent", "now here");
    EXPECT_EQ(settings.getString("absent"), "now here");
}

TEST_F(SettingsTest, TheShippedDefaultsHaveEveryKeyTheGameReads) {
    const Settings settings = Settings::load(fs::path(HUNT_CONTENT_DIR) / "settings.json");
    using Type = nlohmann::ordered_json::value_t;
    // Types are strict because the default's type governs what --set accepts: a float setting
    // shipped as a whole number would refuse fractions, as seed refuses 7.5. Integers list two
    // types because the parser stores non-negative literals as unsigned.
    const std::pair<const char*, std::vector<Type>> keys[] = {
        {"store.password", {Type::string}},
        {"ads.interstitialUnit", {Type::string}},
        {"ads.bannerUnit", {Type::string}},
        {"ads.videoGameId", {Type::string}},
        {"ads.loadSucceeds", {Type::boolean}},
        {"ads.loadSeconds", {Type::number_float}},
        {"links.storePage", {Type::string}},
        {"links.recommendedGame", {Type::string}},
        {"links.maker", {Type::string}},
        {"links.otherGame", {Type::string}},
        {"remoteConfig.url", {Type::string}},
        {"remoteConfig.timeoutSeconds", {Type::number_float}},
        {"device.memoryMB", {Type::number_integer, Type::number_unsigned}},
        {"seed", {Type::number_integer, Type::number_unsigned}},
        {"input.mouseSensitivity", {Type::number_float}},
        {"screen.width", {Type::number_integer, Type::number_unsigned}},
        {"screen.height", {Type::number_integer, Type::number_unsigned}},
        {"render.vsync", {Type::boolean}},
    };
    for (const auto& [key, types] : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(settings.has(key));
        EXPECT_NE(std::find(types.begin(), types.end(), settings.get(key).type()), types.end());
    }
    // Turns the check around: together with the loop, equal counts mean the file holds no key
    // missing from this list. Adding a setting to the file therefore means adding it here too.
    EXPECT_EQ(settings.values().size(), std::size(keys));
    EXPECT_EQ(settings.getString("store.password").size(), 7u);
    EXPECT_EQ(settings.getString("remoteConfig.url"), "");
    for (const char* link : {"links.storePage", "links.recommendedGame", "links.maker", "links.otherGame"}) {
        EXPECT_EQ(settings.getString(link).rfind("https://", 0), 0u) << link;
    }
    EXPECT_TRUE(logLines("SETTINGS").empty());
}

// Saves the environment variables these tests change and restores them afterwards, since setenv
// affects the whole process and would otherwise leak into later tests.
class DataPathsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The text is copied because the pointer from getenv may not survive a later setenv.
            // nullopt records "unset", which is kept apart from "set but empty" so that TearDown
            // can restore either one exactly.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
        StoreTest::TearDown();
    }
    // A test that changes another variable must add it here, or its value will not be restored.
    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"};

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(DataPathsTest, FoldersFollowTheOptionThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> option;
        const char* dataHome;  // null: unset
        const char* configHome;
        fs::path expectedData, expectedConfig;
    };
    // --data-dir is used as given for both folders, while the XDG and home locations get a "hunt"
    // subfolder. Data and config are resolved separately: in "mixed", data follows XDG while
    // config falls back to home. A relative XDG path counts as not set.
    const Case cases[] = {
        {"--data-dir wins", "/tmp/run-1", "/xdg/data", "/xdg/config", "/tmp/run-1", "/tmp/run-1"},
        {"XDG folders", std::nullopt, "/xdg/data", "/xdg/config", "/xdg/data/hunt", "/xdg/config/hunt"},
        {"home fallback", std::nullopt, nullptr, nullptr, "/home/p/.local/share/hunt",
         "/home/p/.config/hunt"},
        {"empty XDG", std::nullopt, "", "", "/home/p/.local/share/hunt", "/home/p/.config/hunt"},
        {"relative XDG is ignored", std::nullopt, "rel/data", "rel/config", "/home/p/.local/share/hunt",
         "/home/p/.config/hunt"},
        {"mixed", std::nullopt, "/xdg/data", nullptr, "/xdg/data/hunt", "/home/p/.config/hunt"},
        {"empty --data-dir is no option", std::string(), "/xdg/data", "/xdg/config", "/xdg/data/hunt",
         "/xdg/config/hunt"},
    };
    ::setenv("HOME", "/home/p", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null has to unset the variable actively, or "home fallback" would still see the /xdg
        // paths left by the case before it.
        auto put = [](const char* name, const char* value) {
            if (value) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        };
        put("XDG_DATA_HOME", c.dataHome);
        put("XDG_CONFIG_HOME", c.configHome);
        const DataPaths paths = DataPaths::resolve(c.option);
        EXPECT_EQ(paths.dataDir, c.expectedData);
        EXPECT_EQ(paths.configDir, c.expectedConfig);
        EXPECT_EQ(paths.userSettingsFile(), c.expectedConfig / "settings.json");
    }
}

TEST_F(DataPathsTest, ResolvingCreatesNothing) {
    ::setenv("HOME", (dir() / "home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    const DataPaths paths = DataPaths::resolve(std::nullopt);
    EXPECT_EQ(paths.dataDir, dir() / "home" / ".local" / "share" / "hunt");
    // Checking the top folder is enough, because nothing below it could have been created without
    // it.
    EXPECT_FALSE(fs::exists(dir() / "home"));
}

}  // namespace
}  // namespace hunt::testing
