// What a script sees of an animal: `dump` lists each controller's fields in the order the species
// declares them and, under "state", what it finds and computes while it runs; `set` refuses state.

#include "WildlifeTestSupport.h"
#include "wildlife/groundAnimal.h"

#include "platform/app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hunt::testing {
namespace {

// Lists an object's keys in the order they were dumped. Json is nlohmann's ordered_json, which
// keeps insertion order; the default json type would sort the keys and make the order checks
// meaningless. "enabled" is left out so that the expected lists hold just the species' own
// members.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto& [key, value] : object.items())
        if (key != "enabled") keys.push_back(key);
    return keys;
}

// The expected keys for one species. Both lists are compared as whole vectors, so a missing, extra
// or moved key fails the test.
struct DumpCase {
    std::string species;
    std::vector<std::string> fields;
    std::vector<std::string> state;
};
// GoogleTest finds this by argument lookup and prints the species for a failing case.
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.species; }

class AnimalDumpTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(AnimalDumpTest, ShowsFieldsInDeclaredOrderAndRuntimeStateApart) {
    const DumpCase& c = GetParam();
    WildlifeTest t;
    HuntScene scene;
    // The eagle is the one flier: it starts 15 m up and takes its points through "movingpoints",
    // where the ground animals use "runawaypos".
    const bool flies = c.species == "eagle";
    scene.marker("Escape", {0, 0, 40})
        .animal(c.species, "Animal", {0, flies ? 15 : 0, 0},
                flies ? R"("movingpoints": ["Escape"])" : R"("runawaypos": ["Escape"])");
    t.load(scene);
    // Frames must run before the dump, since part of the state, such as the player that
    // animalHealth refers to, is found at run time.
    t.step(2);

    std::ostringstream out, err;
    app::ScriptRunner runner(t.engine().engine(), t.engine().frameTime(), out, err);
    // Each dump command prints one line of JSON, and the lines are read back below in the same
    // order. "@" picks a component by its type alone; the second command names the object as well.
    std::istringstream script("dump @" + controllerOf(c.species) + "\ndump Animal:animalHealth\n");
    ASSERT_EQ(runner.run(script, "dump.script"), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    const Json controller = Json::parse(line);
    std::getline(lines, line);
    const Json health = Json::parse(line);
    ASSERT_EQ(controller["type"], controllerOf(c.species));
    EXPECT_EQ(keysOf(controller["fields"]), c.fields);
    EXPECT_EQ(keysOf(controller["state"]), c.state);
    // These two lists are the same for all species, so they stand here and not in DumpCase.
    EXPECT_EQ(keysOf(health["fields"]),
              (std::vector<std::string>{"bonusgame", "health", "shadow", "deathsound", "headbloodpoint"}));
    EXPECT_EQ(keysOf(health["state"]),
              (std::vector<std::string>{"audioSource", "anm", "player", "oneshotkl"}));
    EXPECT_EQ(health["state"]["player"], "Player");
}

// State shared by wolf, boar, fox and stag. The order matters, as it is compared with the order of
// the dump.
const std::vector<std::string> kChaserState = {
    "chasinghealth", "navmeshAgent",      "anm",      "chasinganima", "dead", "runningaway",
    "chasing",       "autoposchangetime", "defspeed", "rnum"};
// Takes the list by value, so kChaserState itself stays unchanged for boar and fox. "path" goes
// last because wolf and stag dump it after the shared state.
std::vector<std::string> withPath(std::vector<std::string> state) {
    state.push_back("path");
    return state;
}

// The lambda at the end names each case after its species, so one can be picked with a test
// filter. GoogleTest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Species, AnimalDumpTest,
    ::testing::Values(DumpCase{"wolf",
                               {"autorunawaytime", "spherecastpos", "runawaypos", "bloodeff", "wolfrunaway",
                                "wolfkilled", "rabbit", "fox", "stag", "boarr"},
                               withPath(kChaserState)},
                      DumpCase{"boar",
                               {"spherecastpos", "runawaypos", "bloodeff", "boarrunaway", "boarkilled", "fox",
                                "wolf"},
                               kChaserState},
                      DumpCase{"fox",
                               {"autorunawaytime", "spherecastpos", "runawaypos", "bloodeff", "foxrunaway",
                                "foxkilled", "rabbit"},
                               kChaserState},
                      DumpCase{"stag",
                               {"autorunawaytime", "spherecastpos", "runawaypos", "bloodeff", "stagrunaway",
                                "stagkilled", "wolf"},
                               withPath(kChaserState)},
                      DumpCase{"rabbit",
                               {"autorunawaytime", "runawaypos", "rabbitrunaway"},
                               {"health", "navmeshAgent", "anm", "dead", "runningaway", "idle",
                                "autoposchangetime", "defspeed", "rnum"}},
                      DumpCase{"eagle",
                               {"movingpoints", "blood", "speed"},
                               {"targetpos", "anm", "dead", "diall", "rb", "flaptime", "curpnt"}}),
    [](const auto& info) { return info.param.species; });

// The wolf chasing the rabbit ahead of it shows it in its dump, and a script cannot set it.
TEST(AnimalDump, AChaseIsSeenAndStateCannotBeSet) {
    WildlifeTest t;
    HuntScene scene;
    // The rabbit stands 6 m ahead of the wolf, close enough for a chase to begin within the three
    // frames stepped below.
    scene.marker("Escape", {0, 0, 40})
        .animal("wolf", "Wolf", {0, 0, 0}, R"("runawaypos": ["Escape"])")
        .animal("rabbit", "Rabbit", {0, 0, 6}, R"("runawaypos": ["Escape"])");
    t.load(scene);
    t.step(3);

    std::ostringstream out, err;
    app::ScriptRunner runner(t.engine().engine(), t.engine().frameTime(), out, err);
    // Three commands give three lines, which must be read in this order: controller, agent,
    // animator.
    std::istringstream dump("dump Wolf:wolfController\ndump Wolf:NavMeshAgent\ndump Wolf:Animator\n");
    ASSERT_EQ(runner.run(dump, "dump.script"), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    const Json state = Json::parse(line)["state"];
    // The engine's parts show theirs too: the agent's path to the prey, the animator's parameters.
    std::getline(lines, line);
    const Json agent = Json::parse(line)["state"];
    EXPECT_EQ(agent["hasPath"], true);
    EXPECT_EQ(agent["pathStatus"], "complete");
    EXPECT_GT(agent["remainingDistance"].get<float>(), 0.0f);
    std::getline(lines, line);
    const Json animator = Json::parse(line)["state"];
    EXPECT_EQ(animator["parameters"]["running"], true);
    EXPECT_TRUE(animator["currentState"].is_string());
    EXPECT_EQ(state["chasing"], true);
    // References to other objects appear in a dump as names, so the prey and its health both read
    // "Rabbit".
    EXPECT_EQ(state["chasinganima"], "Rabbit");
    EXPECT_EQ(state["chasinghealth"], "Rabbit");
    EXPECT_EQ(state["runningaway"], false);
    EXPECT_EQ(state["rnum"], 0);
    EXPECT_GT(state["defspeed"].get<float>(), 0.0f);

    // Tries both ways of addressing the controller, by type and by object name, on a bool and on a
    // number.
    for (const char* line : {"set @wolfController chasing false\n", "set Wolf:wolfController rnum 1\n"}) {
        // Both runs write to the same stream. Without clearing it, the second check would also see
        // the first one's message.
        err.str("");
        std::istringstream set(line);
        EXPECT_EQ(runner.run(set, "set.script"), 1) << line;
        const std::string member = std::string(line).find("rnum") != std::string::npos ? "rnum" : "chasing";
        EXPECT_NE(err.str().find("'" + member + "' is read-only state of wolfController"), std::string::npos)
            << err.str();
    }
    // Reads the live component through its base class: the refused "chasing false" must have left
    // the chase running, not merely reported an error.
    EXPECT_TRUE(t.get<groundAnimal>("Wolf").chasing);
}

}  // namespace
}  // namespace hunt::testing
