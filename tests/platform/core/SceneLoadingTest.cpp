// Scene switching, background loads with held activation, and load errors that name the place.

#include "Probe.h"
#include "TestEngine.h"

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace hunt::testing {
namespace {

// Writes the text into the test's data folder and returns the full path. The stream is a temporary
// that closes at the end of its statement, so the file is complete before anyone loads it.
std::string writeScene(TestEngine& t, const std::string& name, const std::string& json) {
    auto path = t.dataDir() / name;
    std::ofstream(path) << json;
    return path.string();
}

TEST(SceneLoading, AtOnceSwitchesAtTheStartOfTheNextFrame) {
    TestEngine t;
    // The journal is shared by all tests in the process. Entries left by an earlier test could
    // otherwise be found first and upset the order checked below.
    probeJournal().clear();
    t.loadSceneJson(R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}]})");
    std::string next =
        writeScene(t, "next.json",
                   R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "new"}]}]})");
    // This only asks for the switch; the step below carries it out.
    ASSERT_TRUE(t.engine().scenes().loadSceneFile(next));
    EXPECT_NE(t.scene().find("Old"), nullptr) << "the old scene runs to the end of the frame";
    t.step();
    EXPECT_NE(t.scene().find("New"), nullptr);
    auto& j = probeJournal();
    // Gives the position of the first matching entry, or the journal's size if there is none, so a
    // missing "old.destroy" fails the comparison.
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    // The old scene has to be torn down completely before objects of the new one wake up.
    EXPECT_LT(at("old.destroy"), at("new.awake"));
}

TEST(SceneLoading, BackgroundLoadIsHeldUntilAllowed) {
    TestEngine t;
    t.emptyScene();
    std::string file = writeScene(t, "held.json", R"({"objects": [{"name": "Held"}]})");
    auto load = t.engine().scenes().loadSceneFileAsync(file);
    ASSERT_FALSE(load->failed());
    // Set before the first step, because the switch happens inside step() and could otherwise take
    // place before the hold.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        t.step();
        progress.push_back(load->progress());
    }
    // Equal neighbours are allowed, since progress stays in place once the load is ready and
    // waiting.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    // A held load stops at 0.9. The last tenth comes only with the activation, which brings
    // progress to 1 below.
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(t.scene().find("Held"), nullptr) << "a held load does not switch";
    load->allowSceneActivation = true;
    t.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(t.scene().find("Held"), nullptr);
}

TEST(SceneLoading, ReloadStartsTheRunningSceneAfresh) {
    TestEngine t;
    t.loadSceneJson(R"({"objects": [{"name": "A"}]})");
    // The rename exists only in the running scene. Finding "A" again after the reload shows that
    // the objects were built anew from the source and not kept.
    t.find("A").setName("Renamed");
    ASSERT_TRUE(t.engine().scenes().reloadActive());
    t.step();
    EXPECT_NE(t.scene().find("A"), nullptr);
}

struct BadScene {
    const char* name;
    const char* json;
    const char* message;  // the error must contain this
};

class SceneErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneErrors, NameTheFileTheObjectAndTheField) {
    TestEngine t;
    // The error is expected here, so it is kept out of the test output.
    EventLog::instance().setEcho(false);
    // Gives the engine a running scene, which the last check needs: a failed load must leave it in
    // place.
    t.emptyScene();
    std::string file = writeScene(t, "broken.json", GetParam().json);
    // The result is not checked, because some mistakes might show up only later; what counts is
    // the error taken after the step.
    t.engine().scenes().loadSceneFile(file);
    t.step();
    auto error = t.engine().scenes().takeError();
    // Echo goes back on before the ASSERT, which leaves the test when it fails and would keep the
    // log quiet for the tests that follow.
    EventLog::instance().setEcho(true);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(GetParam().message), std::string::npos) << *error;
    EXPECT_EQ(t.scene().file().find("broken"), std::string::npos) << "the running scene stays";
}

// A message leads from the file through the object path to the component and field, as in
// W/C/Probe. Numbers fail at different stages: 1e400 is too big for a double, so the parser
// refuses it and gives its position, column 33 being where the number begins. 1e300 fits a double
// but not a float, so it is refused later, with the object's name. 99999999999 is a valid number,
// but no such layer exists.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SceneErrors,
    ::testing::Values(
        BadScene{"syntax", "{\"objects\": [", "broken.json: line 1"},
        BadScene{"unknown_field",
                 R"({"objects": [{"name": "Wolf1", "components": [{"type": "Probe", "helth": 3}]}]})",
                 "broken.json: Wolf1/Probe: unknown field 'helth'"},
        BadScene{
            "wrong_type",
            R"({"objects": [{"name": "W", "children": [{"name": "C", "components": [{"type": "Probe", "label": 5}]}]}]})",
            "broken.json: W/C/Probe: field 'label': expected a string"},
        BadScene{"unknown_component", R"({"objects": [{"name": "W", "components": [{"type": "Nope"}]}]})",
                 "W: unknown component type 'Nope'"},
        BadScene{"unknown_key", R"({"objects": [{"name": "W", "positon": [0, 0, 0]}]})",
                 "W: unknown key 'positon'"},
        BadScene{"unknown_template", R"({"objects": [{"template": "../../etc/passwd"}]})",
                 "unknown template"},
        BadScene{"bad_vector", R"({"objects": [{"name": "W", "position": [0, 0]}]})",
                 "W: 'position': expected an array of 3"},
        BadScene{"number_past_a_double",
                 "{\"objects\": [\n  {\"name\": \"W\", \"position\": [0, 1e400, 0]}]}",
                 "broken.json: line 2, column 33: a number is out of range"},
        BadScene{"number_past_a_float", R"({"objects": [{"name": "W", "position": [0, 1e300, 0]}]})",
                 "W: 'position': 1e+300 is out of range"},
        BadScene{"number_past_an_int", R"({"objects": [{"name": "W", "layer": 99999999999}]})",
                 "W: unknown layer 99999999999"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hunt::testing

namespace hunt {
/// Holds a template by reference, as a spawner does.
struct TemplateHolder : Component {
    // In JSON this takes {"template": "a"}, so a template can reach itself through a field as well
    // as through its children.
    Ref<SceneObject> prefab;
};
HUNT_REGISTER_COMPONENT(TemplateHolder) { t.field("prefab", &TemplateHolder::prefab); }
}  // namespace hunt

namespace hunt::testing {
namespace {

// Repeats open, then inner, then close, so nested(2, "[", "x", "]") gives [[x]]. The columns
// expected below follow from it. The scene's start is 13 characters and 2 levels deep, and each
// child adds 27 characters and 2 levels. After 127 children the depth is 256 at column 3442, so
// the next brace, at 3443, is one too many. For the arrays, 39 characters hold 3 levels, 253
// brackets reach 256 at column 292, and the next one fails at 293.
std::string nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

struct BadTemplates {
    const char* name;
    /// Template files (name, JSON) in a folder of their own.
    std::vector<std::pair<std::string, std::string>> templates;
    std::string scene;
    const char* message;
};

// GoogleTest finds this function by its name and uses it to print the parameter. Without it, the
// test listing would show the raw bytes of the struct.
void PrintTo(const BadTemplates& bad, std::ostream* out) { *out << bad.name; }

class TemplateErrors : public ::testing::TestWithParam<BadTemplates> {};

// Each of these once recursed until the stack ran out.
TEST_P(TemplateErrors, ALoopOrANestingPastTheLimitNamesTheFileAndFailsTheLoad) {
    TestEngine t;
    EventLog::instance().setEcho(false);
    t.emptyScene();
    // A folder for this test alone, so that only the templates of the case can be found. It stays
    // empty for the cases that need none.
    const auto folder = t.dataDir() / "prefabs";
    std::filesystem::create_directories(folder);
    for (const auto& [name, json] : GetParam().templates) std::ofstream(folder / (name + ".json")) << json;
    // Has to come before the load, because the scene refers to its templates by name only.
    t.engine().service<content::TemplateLibrary>().setFolder(folder);
    t.engine().scenes().loadSceneFile(writeScene(t, "broken.json", GetParam().scene));
    t.step();
    auto error = t.engine().scenes().takeError();
    EventLog::instance().setEcho(true);
    ASSERT_TRUE(error.has_value());
    // The message is cut for display only, since a path through hundreds of nested objects could
    // flood the output. The search covers all of it.
    EXPECT_NE(error->find(GetParam().message), std::string::npos) << error->substr(0, 500);
    EXPECT_EQ(t.scene().file().find("broken"), std::string::npos) << "the running scene stays";
}

// The smallest way into a loop: the scene itself is fine, and the trouble starts only when
// template a is built.
const std::string kUsesA = R"({"objects": [{"template": "a"}]})";

// In the loop cases the file named is the one that closes the loop: with a using b and b using a,
// that is b.json. In the last case each file passes the parser, with 1 + 200 + 1 = 202 levels of
// JSON. Only when c pulls in b and b pulls in a do the objects add up to about 300, past the limit
// of 256, so the limit has to hold across templates and not just within a file.
INSTANTIATE_TEST_SUITE_P(
    Malformed, TemplateErrors,
    ::testing::Values(
        BadTemplates{"itself",
                     {{"a", R"({"object": {"name": "a", "children": [{"template": "a"}]}})"}},
                     kUsesA,
                     "a.json: the templates form a loop: a uses a"},
        BadTemplates{
            "through_another",
            {{"a", R"({"object": {"name": "a", "children": [{"template": "b"}]}})"},
             {"b",
              R"({"object": {"name": "b", "children": [{"name": "x", "children": [{"template": "a"}]}]}})"}},
            kUsesA,
            "b.json: the templates form a loop: a uses b uses a"},
        BadTemplates{"through_a_field",
                     {{"a", R"({"object": {"name": "a", "components": [{"type": "TemplateHolder",
                                 "prefab": {"template": "a"}}]}})"}},
                     kUsesA,
                     "a.json: the templates form a loop: a uses a"},
        BadTemplates{"children_nested_deep",
                     {},
                     R"({"objects": [)" + nested(20000, R"({"name": "n", "children": [)", "", "]}") + "]}",
                     "broken.json: line 1, column 3443: values nest more than 256 levels deep"},
        BadTemplates{"arrays_nested_deep",
                     {},
                     R"({"objects": [{"name": "n", "position": )" + nested(100000, "[", "", "]") + "}]}",
                     "broken.json: line 1, column 293: values nest more than 256 levels deep"},
        BadTemplates{
            "templates_nested_deep",
            {{"a", R"({"object": )" +
                       nested(100, R"({"name": "n", "children": [)", R"({"name": "leaf"})", "]}") + "}"},
             {"b", R"({"object": )" +
                       nested(100, R"({"name": "n", "children": [)", R"({"template": "a"})", "]}") + "}"},
             {"c", R"({"object": )" +
                       nested(100, R"({"name": "n", "children": [)", R"({"template": "b"})", "]}") + "}"}},
            R"({"objects": [{"template": "c"}]})",
            "objects nest more than 256 levels deep"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoading, TemplateInstancesOverrideTheirPartsValuesAndComponents) {
    TestEngine t;
    t.engine().service<content::TemplateLibrary>().addFromJson("critter", R"({"object": {"name": "critter",
        "components": [{"type": "Probe", "label": "body"}],
        "children": [{"name": "Head", "components": [{"type": "Probe", "label": "head"}]}]}})");
    // The instance lists a Probe of its own, which changes the one from the template. Parts
    // further down are reached through "overrides", keyed by the part's name within the template.
    t.loadSceneJson(R"({"objects": [{"template": "critter", "name": "C1", "position": [1, 0, 0],
        "components": [{"type": "Probe", "label": "root"}],
        "overrides": {"Head": {"tag": "animalhead", "components": [{"type": "Probe", "label": "new head"}]}}}]})");
    // The part is found under the instance's name, C1, and not under the template's own name.
    SceneObject& head = t.find("C1/Head");
    EXPECT_EQ(head.tag(), "animalhead");
    EXPECT_EQ(head.getComponent<Probe>()->label, "new head");
    EXPECT_EQ(head.getComponents<Probe>().size(), 1u)
        << "an override changes the part's component, adds none";
    EXPECT_EQ(t.get<Probe>("C1").label, "root");
    EXPECT_FLOAT_EQ(t.find("C1").transform().position().x, 1.0f);
}

}  // namespace
}  // namespace hunt::testing
