// eagleController: the round of flight points and hops, flapping and gliding, the fall and landing.

#include "WildlifeTestSupport.h"
#include "wildlife/animalHealth.h"
#include "wildlife/eagleController.h"

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hunt::testing {
namespace {

// Each test loads a scene with one eagle and these three flight points, steps the engine by hand
// and reads back the controller's public fields, the animator, the rigidbody and the collider. The
// points are shared data: the scene builder turns them into markers Point0 to Point2, and the
// flight test compares the eagle's targets with the same coordinates. Their order matters, because
// the eagle's current point is checked as an index into this list. Flight, gliding and a survived
// hit start from the default position, while the fall starts lower.
const std::vector<Vec3> kPoints = {{40, 20, 40}, {-6, 18, 2}, {-40, 22, -30}};

// From the default start, Point1 is sqrt(36 + 9 + 4) = 7 m away and the other two are over 50 m,
// so the nearest point is unambiguous. `fields` is a JSON fragment without braces; the comma is
// added only when it isn't empty.
HuntScene eagleScene(const std::string& fields, Vec3 at = {0, 15, 0}) {
    HuntScene scene;
    for (size_t i = 0; i < kPoints.size(); ++i)
        scene.marker("Point" + std::to_string(i), {kPoints[i].x, kPoints[i].y, kPoints[i].z});
    scene.animal("eagle", "Eagle", {at.x, at.y, at.z},
                 R"("movingpoints": ["Point0", "Point1", "Point2"])" +
                     std::string(fields.empty() ? "" : ", ") + fields);
    return scene;
}

bool isFlightPoint(const Vec3& p) {
    for (const Vec3& q : kPoints)
        if (glm::distance(p, q) < 1e-4f) return true;
    return false;
}

// Created nearest to point 1, the eagle flies there first, makes 3 - 1 = 2 hops, then heads for a
// flight point drawn at random, followed by three hops, and so on.
TEST(Eagle, FliesToTheNearestPointThenHopsBeforeEachRandomPoint) {
    WildlifeTest t;
    t.load(eagleScene(R"("speed": 30)"));
    auto& eagle = t.get<eagleController>("Eagle");
    EXPECT_EQ(eagle.curpnt, 1);
    EXPECT_NEAR(glm::distance(eagle.targetpos, kPoints[1]), 0.0f, 1e-4f);

    std::vector<Vec3> targets = {eagle.targetpos};
    std::vector<Vec3> arrivals;
    const Transform& body = t.find("Eagle").transform();
    // A changed target means the previous one was reached, so the body's position in that frame is
    // stored as its arrival: arrivals[i - 1] belongs to targets[i - 1].
    t.stepUntil(
        [&] {
            if (glm::distance(eagle.targetpos, targets.back()) > 1e-5f) {
                targets.push_back(eagle.targetpos);
                arrivals.push_back(body.position());
            }
            return targets.size() >= 8;
        },
        60);
    // The loop below indexes `pointAt` by target, so the count must be exactly 8 before it runs.
    ASSERT_EQ(targets.size(), 8u);
    // Flight point, hop, hop, random point, hop, hop, hop, random point.
    const std::vector<bool> pointAt = {true, false, false, true, false, false, false, true};
    for (size_t i = 1; i < targets.size(); ++i) {
        const Vec3& from = arrivals[i - 1];
        // Arrival is judged on x and z separately, with 1e-4 for rounding; height is not compared.
        EXPECT_LE(std::fabs(from.x - targets[i - 1].x), 0.08f + 1e-4f) << "arrival " << i;
        EXPECT_LE(std::fabs(from.z - targets[i - 1].z), 0.08f + 1e-4f) << "arrival " << i;
        if (pointAt[i]) {
            EXPECT_TRUE(isFlightPoint(targets[i])) << "target " << i;
        } else {
            EXPECT_FLOAT_EQ(targets[i].y, targets[i - 1].y) << "a hop keeps the target's height";
            // A hop is measured from where the eagle was, not from its old target. With 20 m on
            // each axis, a diagonal hop can reach about 28 m.
            EXPECT_LE(std::fabs(targets[i].x - from.x), 20.0f);
            EXPECT_LE(std::fabs(targets[i].z - from.z), 20.0f);
        }
    }
}

TEST(Eagle, SwitchesToGlidingAfterFiveSecondsOfFlight) {
    WildlifeTest t;
    t.load(eagleScene(R"("speed": 4)"));
    auto& anm = t.get<Animator>("Eagle");
    // The checks fall at 4.8, 5.2 and 7.8 s. The last is still short of 5 + 3 = 8 s, the earliest
    // moment for the next switch.
    t.stepSeconds(4.8);
    EXPECT_FALSE(anm.getBool("gliding"));
    t.stepSeconds(0.4);
    EXPECT_TRUE(anm.getBool("gliding"));
    t.stepSeconds(2.6);
    EXPECT_TRUE(anm.getBool("gliding")) << "the next switch comes 3 to 8 s later";
}

TEST(Eagle, AHitItSurvivesChangesNothing) {
    WildlifeTest t;
    t.load(eagleScene(R"("speed": 4)"));
    auto& eagle = t.get<eagleController>("Eagle");
    t.stepSeconds(1);
    const Vec3 before = t.find("Eagle").transform().position();
    shoot(t.health("Eagle"), 30, t.hunt());
    t.stepSeconds(1);
    EXPECT_FALSE(eagle.dead);
    EXPECT_TRUE(eagle.enabled());
    EXPECT_TRUE(t.get<Rigidbody>("Eagle").isKinematic());
    // The eagle must have moved over 1 m in the second after the hit, which shows that it is still
    // flying.
    EXPECT_GT(glm::distance(t.find("Eagle").transform().position(), before), 1.0f);
}

// Killed 10 m up, the eagle falls with its collider on, lands once the ground is within 2 m below,
// leaves blood there and freezes 3 s later.
TEST(Eagle, AKilledEagleFallsLandsAndFreezes) {
    WildlifeTest t;
    t.load(eagleScene(R"("speed": 4)", {0, 10, 0}));
    auto& eagle = t.get<eagleController>("Eagle");
    auto& rb = t.get<Rigidbody>("Eagle");
    auto& anm = t.get<Animator>("Eagle");
    SceneObject& body = t.find("Eagle");

    shoot(t.health("Eagle"), 100, t.hunt());
    EXPECT_TRUE(eagle.dead);
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_TRUE(eagle.enabled());
    // At 9.8 m/s² half a second of free fall is about 1.2 m, so from 10 m the eagle is well below
    // 9.5 but not yet near the ground.
    t.stepSeconds(0.5);
    EXPECT_FALSE(eagle.diall);
    EXPECT_LT(body.transform().position().y, 9.5f);
    EXPECT_TRUE(t.get<CapsuleCollider>("Eagle").enabled()) << "it keeps its collider while it falls";

    ASSERT_TRUE(t.stepUntil([&] { return eagle.diall; }, 5));
    EXPECT_LE(body.transform().position().y, 2.0f + 0.5f);
    EXPECT_TRUE(t.engine().scene().find("animal_blood") != nullptr) << "no blood where it landed";
    t.step();
    EXPECT_TRUE(anm.isInState("land"));

    // The 0.1 s beyond the 3 s delay leaves room for frame rounding.
    t.stepSeconds(3.1);
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_FALSE(eagle.enabled());
    EXPECT_FALSE(t.get<CapsuleCollider>("Eagle").enabled());
    const Vec3 rest = body.transform().position();
    t.stepSeconds(1);
    EXPECT_LT(glm::distance(body.transform().position(), rest), 1e-4f);
}

}  // namespace
}  // namespace hunt::testing
