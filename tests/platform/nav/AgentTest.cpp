// Agents on a baked terrain: the way around a wall, remaining distance, stopping distance, speeding
// up and turning, switched off, frozen time, moved by game code, and destinations from content.

#include "NavTestSupport.h"
#include "TestEngine.h"

#include "platform/content/ObjectBuilder.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace hunt::testing {
namespace {

// Walks an agent called Wolf over a baked terrain with a wall in the middle, then asks the mesh
// for paths and nearest points without an agent. For the walking tests load() builds the scene,
// setDestination() gives the agent a path, and each step() moves it along, which shows in its
// position, velocity and remaining distance. These two points lie on opposite sides of the wall,
// 20 m apart in a straight line but over 30 m on foot, so a path length tells whether the wall was
// respected.
const Vec3 kWest(20, 0, 30), kEast(40, 0, 30);

// Echoing is a setting of the shared log, so it is turned back on after each test for the tests
// that follow.
class Agents : public ::testing::Test {
protected:
    void SetUp() override { EventLog::instance().setEcho(false); }
    void TearDown() override { EventLog::instance().setEcho(true); }

    // The extra fields are pasted straight after the component's type, so a non-empty string has
    // to begin with a comma, as in `, "speed": 2`. The reference belongs to the scene just loaded:
    // take a new one after another load.
    NavMeshAgent& load(const std::string& agentFields = "", Vec3 at = kWest) {
        t.loadSceneJson(navScene(R"(, {"name": "Wolf", "position": [)" + std::to_string(at.x) + ", " +
                                 std::to_string(at.y) + ", " + std::to_string(at.z) +
                                 R"(], "components": [{"type": "NavMeshAgent")" + agentFields + "}]}"));
        return t.get<NavMeshAgent>("Wolf");
    }
    Vec3 wolf() { return t.find("Wolf").transform().position(); }
    // Leaves height out, because destinations are given with y = 0 while the ground there may be
    // higher or lower.
    float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

    TestEngine t;
};

TEST_F(Agents, AFreshAgentStandsOnTheMeshWithNothingLeftToGo) {
    NavMeshAgent& agent = load("", Vec3(20, 3, 30));
    // Without a path the distance reads 0 and not some large value, so code that compares it with
    // a stopping distance sees a fresh agent as arrived.
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    t.step(30);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    EXPECT_NEAR(flatDistance(wolf(), kWest), 0.0f, 1e-3f);
    EXPECT_NEAR(wolf().y, navGround(20, 30), 1e-3f) << "placed 3 m up, it stands on the ground";
}

TEST_F(Agents, WalkAroundAWallToTheirDestination) {
    NavMeshAgent& agent = load();
    ASSERT_TRUE(agent.setDestination(kEast));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
    // In the same frame, along the way around the wall: well over the straight 20 m.
    float first = agent.remainingDistance();
    // The wall's end is about 12.3 m to the side. Two slanted legs of about 15 m (8.7 across, 12.3
    // along) and 2.6 m past the end make about 32.7 m on flat ground.
    EXPECT_GT(first, 30.0f);
    EXPECT_LT(first, 36.0f);
    auto corners = agent.pathCorners();
    ASSERT_GE(corners.size(), 2u);
    // The leg from the agent to the first corner is counted too, so the sum holds whether or not
    // that corner is the agent's own place.
    float along = glm::length(corners.front() - wolf());
    for (size_t i = 1; i < corners.size(); ++i) along += glm::length(corners[i] - corners[i - 1]);
    EXPECT_NEAR(first, along, 0.05f) << "measured along the corners";

    float last = first;
    int frames = 0;
    // The limit of 1200 frames, 20 s at 60 frames a second, ends the loop if the agent gets stuck;
    // the check after the loop then fails.
    for (; frames < 1200 && agent.remainingDistance() > 0.0f; ++frames) {
        t.step();
        Vec3 p = wolf();
        // The box around the wall's middle at (30, 30) that the agent may not enter. An assertion
        // ends the test at the first bad frame instead of repeating the failure for each later
        // one.
        ASSERT_FALSE(std::abs(p.x - 30.0f) < 1.3f && std::abs(p.z - 30.0f) < 12.3f)
            << "inside the wall at frame " << frames;
        // The distance may only shrink along the way; the small allowance is for rounding.
        EXPECT_LE(agent.remainingDistance(), last + 1e-3f);
        EXPECT_LE(glm::length(agent.velocity()), agent.speed * 1.05f);
        EXPECT_NEAR(p.y, navGround(p.x, p.z), 1e-3f) << "on the ground at frame " << frames;
        last = agent.remainingDistance();
    }
    EXPECT_LT(frames, 1200);
    // At 3.5 m/s, about 33 m takes some 9.5 s: it did not jump there.
    EXPECT_GT(frames, 500);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_NEAR(flatDistance(wolf(), kEast), 0.0f, 0.05f);
    // With 0 left to go this holds only if the default stopping distance is not above 0.
    EXPECT_LE(agent.stoppingDistance, agent.remainingDistance()) << "the game's arrival test";
    t.step(10);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
}

TEST_F(Agents, StopTheirStoppingDistanceShortAlongThePath) {
    NavMeshAgent& agent = load(R"(, "stoppingDistance": 3)", Vec3(10, 0, 10));
    const Vec3 target(22, 0, 14);
    ASSERT_TRUE(agent.setDestination(target));
    ASSERT_TRUE(t.stepUntil([&] { return agent.remainingDistance() <= agent.stoppingDistance; }, 1200));
    // Half a second more shows that the agent rests there and does not creep on.
    t.step(30);
    EXPECT_NEAR(agent.remainingDistance(), 3.0f, 1e-3f);
    // The tolerance above would let 3.0005 pass, but a game waiting for `<=` would then wait for
    // ever, so the agent must not stop even slightly early.
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance) << "the game's arrival test";
    // The way from (10, 10) to (22, 14) is clear of the wall, so the straight distance matches the
    // distance along the path.
    EXPECT_NEAR(flatDistance(wolf(), target), 3.0f, 0.1f);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    // A smaller stopping distance sends it on.
    agent.stoppingDistance = 1.0f;
    // No new setDestination() is needed, since the path outlives the stop. The 2 m still to go fit
    // easily into these two seconds.
    t.step(120);
    EXPECT_NEAR(flatDistance(wolf(), target), 1.0f, 0.1f);
}

TEST_F(Agents, SpeedUpAtTheirAccelerationAndTurnAtTheirTurningSpeed) {
    NavMeshAgent& agent = load("", Vec3(10, 0, 10));
    ASSERT_TRUE(agent.setDestination({25, 0, 10}));  // to the right of its forward (+Z)
    // One frame of 1/60 s gives 8 / 60 = 0.13 m/s of speed and 120 / 60 = 2 degrees of turn.
    t.step();
    EXPECT_NEAR(glm::length(agent.velocity()), 8.0f / 60.0f, 0.01f) << "8 m/s^2 for one frame";
    EXPECT_NEAR(angleBetween(t.find("Wolf").transform().forward(), Vec3(0, 0, 1)), 2.0f, 0.05f)
        << "120 deg/s";
    t.step(59);
    EXPECT_NEAR(glm::length(agent.velocity()), 3.5f, 0.1f) << "at full speed after 0.44 s";
    Vec3 flatForward = t.find("Wolf").transform().forward();
    // Only the heading is compared, so any tilt is taken out first.
    flatForward.y = 0;
    EXPECT_NEAR(angleBetween(flatForward, Vec3(1, 0, 0)), 0.0f, 1.0f) << "turned by 90 degrees after 0.75 s";
}

// An agent's angularSpeed of -1e308 (as a float, -inf) once left a boar at [NaN, NaN, NaN]. Content
// can no longer set that, but code can.
TEST_F(Agents, RatesThatAreNotFiniteNeverPutANaNInTheTransform) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    // Besides infinity and NaN the list has -3.4e38, which is still a finite float: a test for
    // finiteness alone lets it through, and later arithmetic with it can overflow.
    const std::function<void(NavMeshAgent&)> breaks[] = {
        [&](NavMeshAgent& a) { a.angularSpeed = -inf; },     [&](NavMeshAgent& a) { a.angularSpeed = nan; },
        [&](NavMeshAgent& a) { a.angularSpeed = -3.4e38f; }, [&](NavMeshAgent& a) { a.speed = inf; },
        [&](NavMeshAgent& a) { a.speed = -3.4e38f; },        [&](NavMeshAgent& a) { a.acceleration = nan; },
        [&](NavMeshAgent& a) { a.acceleration = inf; },
    };
    for (std::size_t c = 0; c < std::size(breaks); ++c) {
        // The number is the place in the list counted from 0, so "case 3" is the infinite speed.
        SCOPED_TRACE("case " + std::to_string(c));
        // Each case loads the scene again, so a spoiled transform cannot pass into the next one.
        NavMeshAgent& agent = load("", Vec3(10, 0, 10));
        breaks[c](agent);
        ASSERT_TRUE(agent.setDestination({25, 0, 40}));
        // Every frame is checked, which names the first one that goes wrong. Arriving is not asked
        // for: any finite movement passes.
        for (int i = 0; i < 300; ++i) {
            t.step();
            ASSERT_TRUE(isFinite(wolf())) << "frame " << i;
            ASSERT_TRUE(isFinite(t.find("Wolf").transform().rotation())) << "frame " << i;
            ASSERT_TRUE(isFinite(agent.velocity())) << "frame " << i;
        }
    }
}

TEST_F(Agents, SwitchedOffKeepTheirPlaceAndPathUntilSwitchedOn) {
    NavMeshAgent& agent = load();
    ASSERT_TRUE(agent.setDestination(kEast));
    t.step(60);
    agent.setEnabled(false);
    // Place and distance are read after switching off, so the last step taken while on is not
    // counted as drift.
    Vec3 stood = wolf();
    float left = agent.remainingDistance();
    t.step(120);
    EXPECT_EQ(wolf(), stood);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), left);
    EXPECT_TRUE(agent.hasPath());
    agent.setEnabled(true);
    // Compares with exactly 0: the agent has to arrive, not merely come close.
    ASSERT_TRUE(t.stepUntil([&] { return agent.remainingDistance() == 0.0f; }, 1200));
    EXPECT_NEAR(flatDistance(wolf(), kEast), 0.0f, 0.05f);
}

TEST_F(Agents, StandStillWhileTimeIsFrozen) {
    NavMeshAgent& agent = load();
    ASSERT_TRUE(agent.setDestination(kEast));
    t.step(30);
    t.time().setTimeScale(0.0f);
    Vec3 stood = wolf();
    Quat facing = t.find("Wolf").transform().rotation();
    // Frames still run, but no game time passes in them. Place and rotation are compared exactly,
    // so even a tiny drift fails.
    t.step(120);
    EXPECT_EQ(wolf(), stood);
    EXPECT_EQ(t.find("Wolf").transform().rotation(), facing);
    t.time().setTimeScale(1.0f);
    // Ten frames at 3.5 m/s are about 0.58 m, well over the 0.1 m asked for.
    t.step(10);
    EXPECT_GT(flatDistance(wolf(), stood), 0.1f);
}

TEST_F(Agents, MovedByGameCodeGoOnFromTheirNewPlace) {
    NavMeshAgent& agent = load();
    ASSERT_TRUE(agent.setDestination(kEast));
    t.step(30);
    t.find("Wolf").transform().setPosition({40, 0, 10});  // round the wall's south end already
    // One frame is enough for the agent to plan again from where it now stands. From (40, 10) to
    // (40, 30) is 20 m, while the old path would have about 30 m left.
    t.step();
    EXPECT_LT(agent.remainingDistance(), 21.0f);
    EXPECT_GT(agent.remainingDistance(), 19.0f);
    ASSERT_TRUE(t.stepUntil([&] { return agent.remainingDistance() == 0.0f; }, 600));
    EXPECT_NEAR(flatDistance(wolf(), kEast), 0.0f, 0.05f);
}

TEST_F(Agents, ADestinationOffTheMeshIsRefusedAndTheOldPathKept) {
    NavMeshAgent& agent = load();
    ASSERT_TRUE(agent.setDestination(kEast));
    float left = agent.remainingDistance();
    // The first target is 20 m up and the second is beyond the terrain. A refusal returns false
    // and must leave the running path as it was.
    EXPECT_FALSE(agent.setDestination({30, 20, 30}));
    EXPECT_FALSE(agent.setDestination({100, 0, 100}));
    EXPECT_FLOAT_EQ(agent.remainingDistance(), left);
    // Out of reach: a partial path to the nearest place it can get to.
    ASSERT_TRUE(agent.setDestination({50, 3, 50}));
    // A partial path is still accepted with true, so a caller who needs to know whether the place
    // can be reached must look at the status.
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Partial);
    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(Agents, TakeADestinationFromContentAndFromTheRunner) {
    NavMeshAgent& agent = load(R"(, "destination": [40, 0, 30], "speed": 5)");
    EXPECT_GT(agent.remainingDistance(), 30.0f) << "set in the scene file, taken in the first frame";
    EXPECT_FLOAT_EQ(agent.speed, 5.0f);

    // The runner's `set Wolf destination [x, y, z]`: a field read into the running agent.
    const TypeInfo* type = TypeRegistry::instance().find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    content::SceneContext context(t.scene(), t.engine().service<content::TemplateLibrary>());
    // Writes through the type's description into the live component. The new target is only about
    // 2 m away, so its distance cannot be mistaken for the earlier one of over 30 m.
    TypeRegistry::readFields(*type, type->fromComponent(&agent), Json{{"destination", {22, 0, 30}}}, context);
    EXPECT_NEAR(agent.remainingDistance(), flatDistance(wolf(), {22, 0, 30}), 0.3f) << "taken at once";

    // The runner's `call Wolf setDestinationTo Marker`.
    SceneObject& marker = t.scene().createObject("Marker");
    // The marker stands on the same side of the wall as the agent, so the straight distance can
    // serve as the expected path length.
    marker.transform().setPosition({20, 0, 40});
    CallArg arg = Ref<SceneObject>(&marker);
    EXPECT_EQ(callOnObject(t.find("Wolf"), "setDestinationTo", arg), 1);
    EXPECT_NEAR(agent.remainingDistance(), flatDistance(wolf(), {20, 0, 40}), 0.3f);
}

TEST_F(Agents, CopiesOfAWalkingAgentStartWithoutItsPath) {
    NavMeshAgent& agent = load(R"(, "speed": 2)");
    ASSERT_TRUE(agent.setDestination(kEast));
    SceneObject& copy = t.scene().instantiate(t.find("Wolf"), {10, 0, 10}, Quat(1, 0, 0, 0));
    auto* twin = copy.getComponent<NavMeshAgent>();
    // The original has a path when it is copied. Had the copy taken it over, these 30 frames would
    // move it from its place.
    t.step(30);
    EXPECT_FLOAT_EQ(twin->speed, 2.0f) << "settings are copied";
    EXPECT_FALSE(twin->hasPath()) << "the path is not";
    EXPECT_NEAR(flatDistance(copy.transform().position(), {10, 0, 10}), 0.0f, 1e-3f);
}

// ---- Paths without an agent ------------------------------------------------------------------------

struct PathCase {
    // Also becomes the test's name with spaces turned into underscores, so it must be unique and
    // hold only letters, digits, underscores and spaces.
    const char* name;
    Vec3 target;
    // What calculatePath() should return. A partial path gives false, unlike setDestination(),
    // which accepts it.
    bool complete;
    NavMeshPathStatus status;
};

// All start from kWest. A target 2.5 m above the ground is still matched to the mesh, one 20 m
// above is not, and the plateau has mesh of its own with no way up to it.
const PathCase kPaths[] = {
    {"around the wall", {40, 0, 30}, true, NavMeshPathStatus::Complete},
    {"a little above the ground", {40, 2.5f, 30}, true, NavMeshPathStatus::Complete},
    {"high in the air", {40, 20, 30}, false, NavMeshPathStatus::Invalid},
    {"beyond the map", {100, 0, 30}, false, NavMeshPathStatus::Invalid},
    {"on a plateau out of reach", {50, 3, 50}, false, NavMeshPathStatus::Partial},
};

class Paths : public ::testing::TestWithParam<PathCase> {};

TEST_P(Paths, SayWhetherAWholePathExists) {
    const PathCase& c = GetParam();
    EventLog::instance().setEcho(false);
    TestEngine t;
    t.loadSceneJson(navScene());
    NavMeshPath path;
    EXPECT_EQ(nav::calculatePath(t.scene(), kWest, c.target, path), c.complete);
    EXPECT_EQ(path.status, c.status);
    // Only an invalid result has no corners; a partial path begins at the start like a whole one.
    if (c.status == NavMeshPathStatus::Invalid) {
        EXPECT_TRUE(path.corners.empty());
    } else {
        ASSERT_FALSE(path.corners.empty());
        EXPECT_NEAR(
            glm::length(Vec2(path.corners.front().x, path.corners.front().z) - Vec2(kWest.x, kWest.z)), 0.0f,
            0.01f);
    }
    if (c.complete) {
        // The wall stands between the start and both reachable targets, so a whole path must be
        // longer than the straight 20 m.
        EXPECT_GT(path.length(), 20.0f);
    }
    EventLog::instance().setEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Targets, Paths, ::testing::ValuesIn(kPaths), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST(PathQueries, SamplePositionFindsTheNearestPointOfTheMesh) {
    EventLog::instance().setEcho(false);
    TestEngine t;
    t.loadSceneJson(navScene());
    NavMeshHit hit;
    ASSERT_TRUE(nav::samplePosition(t.scene(), {10, navGround(10, 10) + 1.0f, 10}, 2.0f, hit));
    // The point is 1 m above the terrain, but the mesh only follows the ground roughly, hence the
    // wide tolerance.
    EXPECT_NEAR(hit.distance, 1.0f, 0.3f);
    EXPECT_NEAR(hit.position.x, 10.0f, 0.01f);
    EXPECT_FALSE(nav::samplePosition(t.scene(), {10, 8, 10}, 2.0f, hit));
    // The same object held a hit from the call before, so a failed search has to clear it.
    EXPECT_FALSE(hit.hit);
    EventLog::instance().setEcho(true);
}

TEST(PathQueries, ASceneWithoutASurfaceHasNoPaths) {
    TestEngine t;
    t.loadSceneJson(R"({"objects": [{"name": "Wolf", "components": [{"type": "NavMeshAgent"}]}]})");
    NavMeshPath path;
    EXPECT_FALSE(nav::calculatePath(t.scene(), {0, 0, 0}, {1, 0, 0}, path));
    EXPECT_FALSE(t.get<NavMeshAgent>("Wolf").setDestination({1, 0, 0}));
    // Frames without a mesh must leave the agent exactly where it was placed.
    t.step(10);
    EXPECT_EQ(t.find("Wolf").transform().position(), Vec3(0.0f));
}

}  // namespace
}  // namespace hunt::testing
