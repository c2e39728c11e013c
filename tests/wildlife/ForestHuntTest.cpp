// Each species on the real forest map: the game's templates spawned into content/scenes/
// hunt_forest.json beside the hunter, on its terrain, its navigation surface and its escape points.

#include "WildlifeTestSupport.h"
#include "hunt/controlsconfig.h"
#include "hunt/gameHandler.h"
#include "state/StoreKeys.h"
#include "wildlife/animalHealth.h"
#include "wildlife/eagleController.h"
#include "wildlife/groundAnimal.h"

#include "platform/content/ObjectBuilder.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hunt::testing {
namespace {

// Each test gets its own engine with the forest loaded. SetUp leaves the hunt running, with a
// target that cannot die by accident.
class ForestHunt : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once, and GoogleTest then doesn't run the test body. The path
        // is relative, so the tests must start in the directory that holds content.
        if (!std::filesystem::exists("content/scenes/hunt_forest.json")) GTEST_SKIP() << "no forest map yet";
        t.engine().loadScene("hunt_forest");
        // The player is added only if the map brings none. It must be named "Player", because
        // hunt() looks the hunt controller up by that name.
        if (!t.engine().scene().findWithTag("Player"))
            spawnEntry(R"({"template": "hunt_player", "name": "Player"})");
        // The hunt's one target is an animal nothing harms, so a death in a test completes nothing.
        SceneObject& sentinel =
            spawnEntry(R"({"name": "Sentinel", "components": [{"type": "animalHealth"}]})");
        t.hunt().tokill = {sentinel.getComponent<animalHealth>()};
        // The hunt waits, frozen, behind its briefing until the player closes it.
        if (auto* overlay = scene().findObjectOfType<controlsconfig>()) {
            // Closing the briefing is followed by 1.2 s of frames, so animals are spawned into a
            // hunt that is already under way.
            overlay->infoclose();
            t.stepSeconds(1.2);
        }
    }

    Scene& scene() { return t.engine().scene(); }

    /// Builds one object entry of a scene file into the running forest, references resolved from
    /// its top, and wakes it there.
    SceneObject& spawnEntry(const std::string& entry) {
        auto& templates = t.engine().engine().service<content::TemplateLibrary>();
        content::ObjectBuilder builder("forest_test", templates);
        std::unique_ptr<SceneObject> object = builder.build(Json::parse(entry), "");
        content::SceneContext context(scene(), templates);
        // Fields are applied while the object is still outside the scene, so it already has its
        // values and references when adopt() wakes it. Objects it refers to must therefore be
        // spawned earlier.
        builder.applyFields(context);
        return scene().adopt(std::move(object));
    }

    /// An animal `above` metres over the ground at (x, z), facing `heading` degrees.
    SceneObject& spawn(const std::string& species, const std::string& name, float x, float z, float heading,
                       const std::string& fields, float above = 0.0f) {
        const float y = groundAt(x, z) + above;
        // The braces turn a member list into an object, so `"speed": 8` becomes `{"speed": 8}` and
        // an empty string gives `{}`. No default escape timer is added here, unlike in
        // HuntScene::animal, so a test that needs a long one must pass it.
        Json controller = Json::parse("{" + fields + "}");
        controller["type"] = controllerOf(species);
        Json entry = {{"template", species},
                      {"name", name},
                      {"position", {x, y, z}},
                      {"rotation", {0, heading, 0}},
                      {"components", Json::array({controller})}};
        return spawnEntry(entry.dump());
    }

    // The ray starts at y = 200 and goes down 400 m, so it finds ground between y = 200 and y =
    // -200. Only the Terrain layer counts, which keeps objects on other layers from being taken
    // for ground. A miss fails the test but doesn't stop it, since a function that returns a value
    // can't use ASSERT.
    float groundAt(float x, float z) {
        RaycastHit hit;
        EXPECT_TRUE(physics::raycast(scene(), {x, 200, z}, {0, -1, 0}, 400, hit,
                                     layers::mask(layers::byName("Terrain"))))
            << "no ground at " << x << ", " << z;
        return hit.point.y;
    }

    WildlifeTest t;
};

// Ignores height, so a marker placed above or below the animal's feet doesn't add to the distance.
float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// The rabbit sits 9 m in front of the wolf, which faces along +z. Timers of 999 s keep both from
// fleeing by themselves during the 30 s limit.
TEST_F(ForestHunt, AWolfTakesTheRabbitAheadOfIt) {
    spawn("wolf", "HuntingWolf", 150, 150, 0,
          R"("autorunawaytime": 999, "runawaypos": ["Escapes/EscapePoint1"])");
    spawn("rabbit", "Prey", 150, 159, 0, R"("autorunawaytime": 999, "runawaypos": ["Escapes/EscapePoint1"])");
    // Little health is left for the bites to take, so the kill fits well inside the time limit.
    t.get<animalHealth>("Prey").health = 15;
    ASSERT_TRUE(t.stepUntil([&] { return t.hunt().gameover; }, 30));
    EXPECT_EQ(t.reason(), "The wolf killed the rabbit");
}

TEST_F(ForestHunt, AWoundedBoarRunsToItsEscapePoint) {
    SceneObject& boar = spawn("boar", "WoundedBoar", 70, 200, 0, R"("runawaypos": ["Escapes/EscapePoint4"])");
    t.step();
    // The damage must stay below the boar's health: check() then starts a flight instead of a
    // death.
    shoot(t.health("WoundedBoar"), 40, t.hunt());
    ASSERT_TRUE(t.stepUntil([&] { return t.hunt().gameover; }, 120)) << "the boar never got away";
    EXPECT_EQ(t.reason(), "The boar got away!");
    EXPECT_LT(horizontalDistance(boar.transform().position(),
                                 t.find("Escapes/EscapePoint4").transform().position()),
              4.0f);
}

TEST_F(ForestHunt, AFoxWhoseTimerRunsOutEscapes) {
    // Nothing shoots this fox. Its own timer starts the flight after 2 s, and the rest of the 120
    // s is for the run.
    spawn("fox", "RestlessFox", 300, 115, 0,
          R"("autorunawaytime": 2, "runawaypos": ["Escapes/EscapePoint2"])");
    ASSERT_TRUE(t.stepUntil([&] { return t.hunt().gameover; }, 120)) << "the fox never got away";
    EXPECT_EQ(t.reason(), "The fox got away!");
}

// The stag wanders on the hills, its feet on the ground, and its death completes a hunt with no
// other target.
TEST_F(ForestHunt, AStagWandersTheHillsAndItsDeathEndsTheHunt) {
    SceneObject& stag = spawn("stag", "Stag", 205, 330, 0, R"("autorunawaytime": 999)");
    const Vec3 start = stag.transform().position();
    t.stepSeconds(20);
    const Vec3 now = stag.transform().position();
    EXPECT_GT(horizontalDistance(now, start), 0.5f) << "it never wandered";
    // The ground is measured again under the new position, because the hills make the starting
    // height useless here.
    EXPECT_NEAR(now.y, groundAt(now.x, now.z), 0.5f);

    // The stag becomes the target only now, in place of the sentinel. Its death is reported 3 s
    // later, so 3.1 s of frames are enough, and a time scale of 0 shows the completion.
    t.hunt().tokill = {&t.health("Stag")};
    shoot(t.health("Stag"), 100, t.hunt());
    t.stepSeconds(3.1);
    EXPECT_EQ(t.engine().time().timeScale(), 0.0f) << "the hunt should be complete";
    EXPECT_EQ(t.hunt().oneshotkill, 1);
}

TEST_F(ForestHunt, AShotRabbitDiesWhereItSits) {
    SceneObject& rabbit = spawn("rabbit", "Rabbit", 88, 168, 0, R"("autorunawaytime": 999)");
    t.stepSeconds(1);
    shoot(t.health("Rabbit"), 100, t.hunt());
    t.stepSeconds(2);
    EXPECT_TRUE(controllerState(rabbit).dead);
    // The sentinel is still the hunt's target, so this death neither completes nor fails the hunt.
    EXPECT_FALSE(t.hunt().gameover);
}

TEST_F(ForestHunt, AnEagleCirclesAndFallsOntoTheHills) {
    // The flight points must exist before the eagle, whose `movingpoints` are resolved while it is
    // built. Each hangs 30 m over its own patch of ground.
    for (auto [name, x, z] : {std::tuple{"FlightA", 230.0f, 240.0f}, {"FlightB", 270.0f, 260.0f}})
        spawnEntry(Json{{"name", name}, {"position", {x, groundAt(x, z) + 30, z}}}.dump());
    SceneObject& eagle =
        spawn("eagle", "Eagle", 250, 245, 90, R"("movingpoints": ["FlightA", "FlightB"], "speed": 8)", 30);
    t.stepSeconds(6);
    EXPECT_GT(eagle.transform().position().y,
              groundAt(eagle.transform().position().x, eagle.transform().position().z) + 5);

    shoot(t.health("Eagle"), 100, t.hunt());
    auto& controller = t.get<eagleController>("Eagle");
    // The length of the fall depends on the terrain below, so the test waits for `diall` and only
    // then counts the 3.1 s after which the controller must be off.
    ASSERT_TRUE(t.stepUntil([&] { return controller.diall; }, 10)) << "it never came down";
    t.stepSeconds(3.1);
    EXPECT_FALSE(controller.enabled());
    const Vec3 rest = eagle.transform().position();
    EXPECT_NEAR(rest.y, groundAt(rest.x, rest.z), 2.0f);
}

}  // namespace
}  // namespace hunt::testing
