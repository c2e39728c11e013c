// Controller files: the shipped four-legged animal played from a scene, and what a bad file or a
// bad name says.

#include "AnimTestSupport.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hunt::testing {
namespace {

TEST(QuadrupedController, AWolfWalksChasesBitesAndDies) {
    hunt::testing::TestEngine engine;
    // The controller is named, not written out, so the shipped file itself is under test, together
    // with its lookup by name.
    engine.loadSceneJson(R"({"objects": [{"name": "Wolf", "components": [
        {"type": "EventProbe"},
        {"type": "Animator", "controller": {"controller": "quadruped"}}]}]})");
    Animator& wolf = engine.get<Animator>("Wolf");
    EventProbe& jaws = engine.get<EventProbe>("Wolf");
    EXPECT_EQ(wolf.currentState(), "idle");

    wolf.setBool("walk", true);
    engine.step();
    EXPECT_EQ(wolf.currentState(), "walk");

    // The prey search: everything off, then "attack"; the chase keeps "running" on.
    wolf.setBool("walk", false);
    // Both flags are on at once and attack wins; running then waits underneath and takes over once
    // attack is cleared.
    wolf.setBool("attack", true);
    wolf.setBool("running", true);
    engine.step();
    EXPECT_EQ(wolf.currentState(), "attack");
    // A loop lasts 0.8 s, so this runs 1.8 s. The bites fall at 0.4 s and 1.2 s and the third
    // would come at 2.0 s; the spare time on both sides means a frame more or less doesn't change
    // the count.
    engine.stepSeconds(0.8 * 2.25);  // two and a quarter attack loops: bites at 0.5 and 1.5
    EXPECT_EQ(jaws.bites, 2);

    wolf.setBool("attack", false);
    engine.step();
    EXPECT_EQ(wolf.currentState(), "run");

    wolf.setTrigger("Death");
    engine.step();
    EXPECT_EQ(wolf.currentState(), "death");
    // Running is still true, so three seconds in the same state show that death has no way back.
    // The bite count checked below must not grow either.
    engine.stepSeconds(3);
    EXPECT_EQ(wolf.currentState(), "death");
    EXPECT_EQ(jaws.bites, 2);
    // The animator logged nothing under its tag during the whole sequence.
    EXPECT_TRUE(animLog().empty());
}

// One row of the table: the contents of a controller file and a piece of the message it must
// produce.
struct BadFile {
    const char* text;
    const char* says;
};

class BadControllerFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadControllerFile, NamesTheFileAndTheField) {
    hunt::testing::TestEngine engine;
    const auto path = engine.dataDir() / "broken_wolf.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before it is loaded.
    std::ofstream(path) << GetParam().text;
    try {
        AnimatorController::loadFile(path);
        FAIL() << "no error for " << GetParam().text;
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the very start, so this checks a
        // prefix: the message must open with the file's name, without its folder.
        EXPECT_EQ(message.rfind("ANIM: broken_wolf.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    }
}

// Each row breaks one rule, and the message must lead to the spot by a path whose indices count
// from 0: the second state named a is reported at states[1]. A misspelt field such as lenght is an
// error rather than ignored, so a typing slip can't quietly leave a default in place. The last row
// is no JSON at all; its stray word stands on the third line, and the message must say so.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllerFile,
    ::testing::Values(
        BadFile{R"({"states": [{"name": "idle", "length": -1}]})",
                "states[0].length: expected a number of at least 0.001, got -1"},
        BadFile{R"({"states": [{"name": "idle", "lenght": 2}]})", "states[0].lenght: unknown field"},
        BadFile{R"({"states": []})", "states: a controller needs at least one state"},
        BadFile{R"({"states": [{"name": "a"}, {"name": "a"}]})", "states[1].name: a second state 'a'"},
        BadFile{R"({"states": [{"name": "a"}], "entry": "b"})", "entry: no state 'b'"},
        BadFile{R"({"parameters": [{"name": "p", "type": "double"}], "states": [{"name": "a"}]})",
                "parameters[0].type: expected \"bool\""},
        BadFile{
            R"({"parameters": [{"name": "p", "type": "int", "default": 0.5}], "states": [{"name": "a"}]})",
            "parameters[0].default: expected a whole number"},
        BadFile{R"({"states": [{"name": "a", "events": [{"time": 1.5, "method": "bite"}]}]})",
                "states[0].events[0].time"},
        BadFile{R"({"states": [{"name": "a", "events": [{"time": 0.5}]}]})",
                "states[0].events[0].method: missing"},
        BadFile{R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "run", "exitTime": 1}]})",
                "transitions[0].to: no state 'run'"},
        BadFile{R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
                "transitions[0]: needs conditions or an exit time"},
        BadFile{R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a",
                   "conditions": [{"parameter": "walk", "equals": true}]}]})",
                "transitions[0].conditions[0].parameter: no parameter 'walk'"},
        BadFile{R"({"parameters": [{"name": "walk", "type": "bool"}], "states": [{"name": "a"}],
                   "transitions": [{"from": "a", "to": "a",
                                    "conditions": [{"parameter": "walk", "greater": 0}]}]})",
                "transitions[0].conditions[0].greater: a bool is tested with \"equals\" only"},
        BadFile{R"({"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "a"}],
                   "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "n"}]}]})",
                "transitions[0].conditions[0]: needs one of"},
        BadFile{"{\"states\": [{\"name\": \"a\"}\n\n  oops]}", "line 3"}));

// The two names fail at different points. The one with dots and a slash is refused for its
// characters; the other is well formed and fails only when its file can't be read.
TEST(ControllerAsset, ANameThatLeavesTheFolderOrNamesNoFileFailsTheSceneLoad) {
    hunt::testing::TestEngine engine;
    for (const char* name : {"../settings", "nosuchbeast"}) {
        const auto file = engine.dataDir() / "scene.json";
        // Written as a scene file because a controller is looked up by name while the scene's
        // components are being built.
        std::ofstream(file)
            << R"({"objects": [{"name": "Wolf", "components": [{"type": "Animator", "controller": ")" << name
            << R"("}]}]})";
        engine.engine().scenes().loadSceneFile(file.string());
        // The load is carried out by the step, and its error is kept for takeError() rather than
        // thrown here.
        engine.step();
        const std::optional<std::string> error = engine.engine().scenes().takeError();
        // Must stop the test when there is no error, since the lines below dereference it.
        ASSERT_TRUE(error.has_value()) << name;
        // Whatever the cause, the message has to name the object and the field, so that an author
        // can find the bad entry in a large scene.
        EXPECT_NE(error->find("Wolf"), std::string::npos) << *error;
        EXPECT_NE(error->find("controller"), std::string::npos) << *error;
        if (std::string(name) == "nosuchbeast")
            EXPECT_NE(error->find("nosuchbeast.json: cannot be read"), std::string::npos) << *error;
        else
            EXPECT_NE(error->find("may hold only letters"), std::string::npos) << *error;
    }
}

}  // namespace
}  // namespace hunt::testing
