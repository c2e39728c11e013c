// rabbitController: wander by state names, flights that every hit restarts, the escape.

#include "WildlifeTestSupport.h"
#include "hunt/gameHandler.h"
#include "wildlife/animalHealth.h"
#include "wildlife/rabbitController.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// These tests drive one rabbit through wandering, repeated hits and escape, and read the results
// from the animator, the agent and the hunt. Distances are taken on the ground plane, so height
// differences don't count towards arrival or movement. The wander test depends on the order of its
// waits: no idle before the first move, then walk, then idle. The escape tests run until the
// controller is off or the rabbit is hidden, and then check what the hunt made of it.
float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST(Rabbit, SitsFiveSecondsThenWalksAndIdlesOnlyAfterItsFirstMove) {
    WildlifeTest t;
    HuntScene scene;
    scene.animal("rabbit", "Rabbit", {0, 0, 0});
    t.load(scene);
    SceneObject& rabbit = t.find("Rabbit");
    auto& anm = t.get<Animator>("Rabbit");
    const Vec3 start = rabbit.transform().position();

    bool idledEarly = false;
    t.stepUntil(
        [&] {
            // The flag latches, so even a single frame of idling before 4.9 s fails the test.
            idledEarly |= anm.isInState("idle1");
            return t.engine().time().gameTime() >= 4.9;
        },
        5);
    EXPECT_FALSE(idledEarly);
    EXPECT_LT(horizontalDistance(rabbit.transform().position(), start), 0.01f);

    // The wait covers about 4.9 to 5.4 s, so the walk has to begin close to the 5 s mark.
    ASSERT_TRUE(t.stepUntil([&] { return anm.isInState("walk"); }, 0.5));
    ASSERT_TRUE(t.stepUntil([&] { return anm.isInState("idle1"); }, 8)) << "never idled at its destination";
    const Vec3 spot = rabbit.transform().position();
    EXPECT_LE(std::fabs(spot.x - start.x), 5.0f + 0.01f);
    EXPECT_LE(std::fabs(spot.z - start.z), 5.0f + 0.01f);
    EXPECT_FALSE(t.get<rabbitController>("Rabbit").idle);
}

// Every hit a fleeing rabbit survives restarts its run and adds an arrival check; the first check
// that finds it there fails the hunt, and the controller going off ends the others.
TEST(Rabbit, RepeatedHitsRestartTheFlightAndTheHuntFailsOnceOnArrival) {
    WildlifeTest t;
    HuntScene scene;
    scene.marker("Escape", {0, 0, 14}).animal("rabbit", "Rabbit", {0, 0, 0}, R"("runawaypos": ["Escape"])");
    t.load(scene);
    auto& rabbit = t.get<rabbitController>("Rabbit");
    auto& agent = t.get<NavMeshAgent>("Rabbit");
    auto& anm = t.get<Animator>("Rabbit");

    for (int hit = 0; hit < 3; ++hit) {
        shoot(t.health("Rabbit"), 10, t.hunt());
        EXPECT_TRUE(rabbit.runningaway);
        // The flight speed comes from the walking speed, not the current one: a second hit must
        // give 2.5 times the walk again, not 6.25 times.
        EXPECT_FLOAT_EQ(agent.speed, 2.5f * rabbit.defspeed);
        t.step();
        EXPECT_TRUE(anm.isInState("run"));
        EXPECT_LT(anm.normalizedTime(), 0.1f) << "each hit restarts the run";
        // The run plays on for 0.7 s before the next hit, so a normalized time near 0 after that
        // hit comes from a restart.
        t.stepSeconds(0.7);
    }
    ASSERT_TRUE(t.stepUntil([&] { return t.hunt().gameover; }, 30));
    EXPECT_EQ(t.reason(), "The rabbit got away!");
    EXPECT_FALSE(rabbit.enabled());
    EXPECT_LT(
        horizontalDistance(t.find("Rabbit").transform().position(), t.find("Escape").transform().position()),
        agent.stoppingDistance + 2.0f + 0.5f);
}

TEST(Rabbit, AnEscapedBonusRabbitIsHiddenAndTheHuntGoesOn) {
    WildlifeTest t;
    HuntScene scene;
    scene.marker("Escape", {6, 0, 6})
        .animal("rabbit", "Rabbit", {0, 0, 0}, R"("runawaypos": ["Escape"], "autorunawaytime": 0)");
    // The rabbit was added last, so `back()` is its entry; this must come before the scene is
    // loaded.
    scene.objects.back()["components"].push_back({{"type", "animalHealth"}, {"bonusgame", true}});
    t.load(scene);
    EXPECT_TRUE(t.get<rabbitController>("Rabbit").runningaway)
        << "an escape timer of 0 flees in the first frame";

    ASSERT_TRUE(t.stepUntil([&] { return !t.find("Rabbit").activeSelf(); }, 20));
    // The hunt is read two seconds after the rabbit disappears, so a failure that came late would
    // still show.
    t.stepSeconds(2);
    EXPECT_FALSE(t.hunt().gameover);
}

}  // namespace
}  // namespace hunt::testing
