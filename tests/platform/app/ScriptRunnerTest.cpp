// The headless runner's script: commands, their output, and errors that name the line.

#include "StoreServices.h"
#include "TestEngine.h"

#include "platform/app/ScriptRunner.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/store/StoreSetup.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hunt {

// A component with one member for each way the runner can reach it. Only add() counts towards
// calls, so a dump tells it apart from bump(), which changes count alone.
class Counter : public Component {
public:
    int count = 0;
    float step = 1.0f;
    std::string word;
    int calls = 0;
    int twice() const { return count * 2; }
    void add(int n) { count += n, ++calls; }
    void bump() { ++count; }
    void update() override { step += 0.0f; }
};

// Fields can be both dumped and set, state is dumped but refused by set, and methods are reached
// by call. State may come from a member or, as with twice, from a const method worked out at the
// time of the dump.
HUNT_REGISTER_COMPONENT(Counter) {
    t.field("count", &Counter::count);
    t.field("step", &Counter::step);
    t.field("word", &Counter::word);
    t.state("calls", &Counter::calls);
    t.state("twice", &Counter::twice);
    t.method("add", &Counter::add);
    t.method("bump", &Counter::bump);
}

namespace testing {
namespace {

class Runner : public ::testing::Test {
protected:
    // The names and layout are chosen for the scripts: a space in "Main Menu" forces quoting,
    // Start lies one level down, and Other is inactive with a count of 7 to recognise it by.
    Runner() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {
        t.loadSceneJson(R"({"objects": [
            {"name": "Main Menu", "children": [{"name": "Start", "components": [{"type": "Counter"}]}]},
            {"name": "Other", "active": false, "components": [{"type": "Counter", "count": 7}]}
        ]})");
    }
    /// Runs a script; returns the exit code, with standard output and error kept.
    int run(const std::string& script) {
        // Only the streams are emptied. The scene, the stores and the clock live in the fixture,
        // so a second run in the same test continues from where the first one left them.
        out.str("");
        err.str("");
        app::ScriptRunner runner(t.engine(), t.frameTime(), out, err);
        std::istringstream in(script);
        return runner.run(in, "test.script");
    }
    // Each dump writes one line of JSON. A line that does not parse throws and fails the test, so
    // stray text on standard output is caught too.
    std::vector<Json> dumps() const {
        std::vector<Json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    TestEngine t;
    std::ostringstream out, err;
};

TEST_F(Runner, CallsSetsAndDumpsThroughTheRegistry) {
    ASSERT_EQ(run(R"(
        # a comment line
        call "Main Menu/Start" add 5
        call "Main Menu/Start:Counter" bump
        set "Main Menu/Start" word "two words"
        set @Counter#2 step 2.5   # hidden objects count
        dump "Main Menu/Start:Counter"
        dump @Counter#2
    )"),
              0)
        << err.str();
    auto d = dumps();
    ASSERT_EQ(d.size(), 2u);
    // 0 + 5 from add, then 1 from bump. The count of 7 below shows that @Counter#2 is the inactive
    // one: numbering starts at 1 and takes in hidden objects.
    EXPECT_EQ(d[0]["fields"]["count"], 6);
    EXPECT_EQ(d[0]["fields"]["word"], "two words");
    EXPECT_EQ(d[1]["fields"]["step"], 2.5);
    EXPECT_EQ(d[1]["fields"]["count"], 7);
}

TEST_F(Runner, DumpsRuntimeStateAndRefusesToSetIt) {
    ASSERT_EQ(run("call \"Main Menu/Start\" add 4\ndump \"Main Menu/Start:Counter\"\n"), 0) << err.str();
    Json d = dumps().at(0);
    // One call of add with 4 gives calls 1 and twice 4 * 2 = 8. Comparing the whole object also
    // shows that fields do not turn up under state.
    EXPECT_EQ(d["state"], (Json{{"calls", 1}, {"twice", 8}}));
    EXPECT_FALSE(d["fields"].contains("calls"));

    EXPECT_EQ(run("set \"Main Menu/Start\" calls 9\n"), 1);
    EXPECT_NE(err.str().find("'calls' is read-only state of Counter"), std::string::npos) << err.str();
    EXPECT_EQ(run("set \"Main Menu/Start:Counter\" twice 9\n"), 1);
    EXPECT_NE(err.str().find("'twice' is read-only state of Counter"), std::string::npos) << err.str();
}

TEST_F(Runner, RunsFramesAndSecondsOfRealTime) {
    // Frames may have run before the script starts, so the count is compared with this one. Half a
    // second at 60 frames a second is 30 frames on top of the 3.
    uint64_t start = t.time().frameCount();
    ASSERT_EQ(run("frames 3\nseconds 0.5\ndump time\n"), 0) << err.str();
    Json time = dumps().at(0);
    EXPECT_EQ(time["frameCount"], start + 3 + 30);
    EXPECT_EQ(time["timeScale"], 1.0);
}

TEST_F(Runner, WritesAndDumpsTheSaveStore) {
    ASSERT_EQ(run("save gold int 5500\nsave sound bool false\nsave language string english\ndump save\n"
                  "delete-all\ndump save\ndump prefs\n"),
              0)
        << err.str();
    auto d = dumps();
    // The first dump is written before delete-all and the second after it, so the order of the
    // script's lines is what makes these two differ.
    EXPECT_EQ(d[0]["save"]["gold"]["value"], 5500);
    EXPECT_EQ(d[0]["save"]["sound"]["value"], false);
    EXPECT_EQ(d[0]["save"]["language"]["value"], "english");
    EXPECT_TRUE(d[1]["save"].empty());
    EXPECT_TRUE(d[2].contains("prefs"));
}

// A saved string that was not UTF-8 once made every later `dump save` fail, even after a restart.
TEST_F(Runner, BytesThatAreNotUtf8AreKeptAndDumpedWithReplacementCharacters) {
    // None of the three high bytes forms a UTF-8 character here, so each becomes one replacement
    // character in a dump.
    const std::string odd = "caf\xe9 \xff\xfe";
    EventLog::instance().setEcho(false);
    // The field's value is left unquoted although it holds a space: the rest of the line is taken
    // as the value. The closing dump log matters because JSON output would also break if the log
    // had kept the raw bytes.
    ASSERT_EQ(run("save name string \"" + odd + "\"\nset \"Main Menu/Start\" word " + odd +
                  "\ndump save\ndump \"Main Menu/Start:Counter\"\ndump log\n"),
              0)
        << err.str();
    EventLog::instance().setEcho(true);
    const auto d = dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["save"]["name"]["value"], "caf\uFFFD \uFFFD\uFFFD");
    EXPECT_EQ(d[1]["fields"]["word"], "caf\uFFFD \uFFFD\uFFFD");
    EXPECT_EQ(t.engine().service<SaveStore>().loadString("name"), odd) << "the store keeps the bytes";
    // The lowest key derivation limits keep opening another store quick.
    SaveStoreOptions cheap;
    cheap.kdfLimits = KdfLimits::minimum();
    // A second store over the same folder reads what the first wrote to disk, not what it holds in
    // memory. It takes its configuration from the same settings, as the next start would.
    SaveStore next(t.dataDir(), cheap);
    configureSaveStore(next, t.engine().service<Settings>());
    EXPECT_EQ(next.loadString("name"), odd) << "and so does the next run";
}

TEST_F(Runner, AKeyWithANulCharacterIsALineErrorNotACrash) {
    EventLog::instance().setEcho(false);
    // The length is given because a string built from the bare literal would end at the NUL and
    // the script would never contain it.
    EXPECT_EQ(run(std::string("save \"a\0b\" int 3\n", 18)), 1);
    EventLog::instance().setEcho(true);
    EXPECT_NE(err.str().find("test.script:1: a key may not hold a NUL character"), std::string::npos)
        << err.str();
    EXPECT_TRUE(t.engine().service<SaveStore>().dump().empty());
}

TEST_F(Runner, DumpsTheSceneAndTheEventLog) {
    // Makes "hello" the first entry, which is looked up by index below.
    EventLog::instance().clear();
    log::info("TEST", "hello");
    ASSERT_EQ(run("dump scene\ndump log\ndump log\n"), 0) << err.str();
    auto d = dumps();
    // The scene is dumped as one flat list with a child right after its parent, so index 1 is
    // Start and not Other.
    EXPECT_EQ(d[0]["objects"][1]["path"], "Main Menu/Start");
    EXPECT_EQ(d[1]["log"][0]["text"], "hello");
    EXPECT_EQ(d[1]["log"][0]["kind"], "log");
    EXPECT_TRUE(d[2]["log"].empty()) << "dump log clears the log";
}

// A script line that must fail, with a piece of the message it must give; the piece is searched
// for, so it need not be the whole text.
struct BadLine {
    const char* script;
    const char* message;
};

class RunnerErrors : public Runner, public ::testing::WithParamInterface<BadLine> {};

TEST_P(RunnerErrors, NameTheLineAndStopTheRun) {
    EventLog::instance().setEcho(false);
    int code = run(std::string("frames 1\n") + GetParam().script + "\ndump time\n");
    EventLog::instance().setEcho(true);
    EXPECT_EQ(code, 1);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the script's name and line.
    EXPECT_EQ(err.str().rfind("test.script:2: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty()) << "nothing after the bad line runs";
}

// Many of the numbers sit just past a type: 4294967296 is 2^32 and would wrap to 0 in 32 bits,
// 1e308 fits a double but not a float, 1e400 fits neither, and 1e39 is above the largest float,
// about 3.4e38. NaN and infinity are there because they can parse as numbers.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunnerErrors,
    ::testing::Values(
        BadLine{"fram 3", "unknown command 'fram'"}, BadLine{"frames", "usage: frames N"},
        BadLine{"frames -2", "expected a number of frames"},
        BadLine{"call Nowhere bump", "no object at 'Nowhere'"},
        BadLine{"call \"Main Menu/Start\" fly", "has a method 'fly'"},
        BadLine{"call \"Main Menu/Start\" add lots", "expected a whole number"},
        BadLine{"set \"Main Menu/Start\" helth 3", "has a field 'helth'"},
        BadLine{"dump @Nope", "unknown component type 'Nope'"},
        BadLine{"dump @Counter#3", "no object number 3"},
        BadLine{"save gold int many", "expected a 32-bit whole number"},
        BadLine{"wait-scene nowhere 0.1", "did not start within"},
        BadLine{"wait-remote soon", "expected seconds"}, BadLine{"call \"Main Menu/Start bump", "not closed"},
        // Numbers that were once taken silently wrong.
        BadLine{"frames 1e19", "expected a number of frames, a whole number from 0 to 2147483647"},
        BadLine{"frames 2.5", "a whole number"}, BadLine{"seconds nan", "expected seconds"},
        BadLine{"seconds inf", "expected seconds"}, BadLine{"seconds 1e300", "expected seconds"},
        BadLine{"set \"Main Menu/Start\" count 99999999999", "99999999999 is out of range"},
        BadLine{"set \"Main Menu/Start\" count 4294967296", "4294967296 is out of range"},
        BadLine{"set \"Main Menu/Start\" step 1e308", "is out of range for a number"},
        BadLine{"set \"Main Menu/Start\" step 1e400", "a number is out of range"},
        BadLine{"set \"Main Menu/Start\" count [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                "nest more than 256 levels"},
        BadLine{"save gold int 99999999999999999999", "expected a 32-bit whole number"},
        BadLine{"set \"Main Menu/Start\" position [1e39, 0, 0]", "'position': 1e+39 is out of range"},
        BadLine{"set \"Main Menu/Start\" rotation [0, -1e39, 0]", "'rotation': -1e+39 is out of range"},
        BadLine{"key down shift", "unknown key 'shift'; the keys are a, b, c"},
        BadLine{"key down", "usage: key down|up NAME"}, BadLine{"mouse nan 0", "expected a number of pixels"},
        BadLine{"mouse 0 1e39", "expected a number of pixels"},
        BadLine{"touch down 1e10 5 5", "expected a touch id"}));

}  // namespace
}  // namespace testing
}  // namespace hunt
