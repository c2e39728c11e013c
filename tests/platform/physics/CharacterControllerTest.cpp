// A capsule walked through colliders: capsule casts and contacts, then the CharacterController on
// flat ground, hills, walls, steps, steep faces, loose bodies and the end of the ground.

#include "PhysicsTestSupport.h"
#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hunt::testing {
namespace {

// A 100 m square centred on the origin with its surface at y 0, so a walker's foot height can be
// read directly as its height above the ground.
const char* kFlatGround =
    R"({"name": "Ground", "position": [-50, 0, -50], "components": [{"type": "TerrainCollider",
    "heightmap": {"heightmap": "test_flat", "size": 100, "height": 0}}]})";

// The two points are the centres of the capsule's round ends. With a radius of 0.35 the lower end
// touches the foot and the upper one reaches 1.45 + 0.35 = 1.8 m.
Capsule standingAt(Vec3 foot) { return {foot + Vec3(0, 0.35f, 0), foot + Vec3(0, 1.45f, 0), 0.35f}; }

// ---- Capsule queries -----------------------------------------------------------------------------

TEST(CapsuleQueries, ACastStopsWhereTheCapsuleWouldTouch) {
    TestEngine t;
    t.loadSceneJson(sceneWith(std::string(kFlatGround) + R"(,
        {"name": "Wall", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "size": [4, 2, 1]}]})"));
    RaycastHit hit;
    // Standing on the ground (touching it) and walking ahead: the ground is passed, the wall is met.
    ASSERT_TRUE(physics::capsuleCast(t.scene(), standingAt({0, 0, 0}), {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    // The wall is 1 m deep around z 5, so its near face is at 4.5. The capsule's side runs ahead
    // of its axis by the radius, which leaves 4.15 m.
    EXPECT_NEAR(hit.distance, 4.5f - 0.35f, 0.03f);
    EXPECT_LT(hit.normal.z, -0.99f) << "the normal faces the capsule";
    // Pushing into the ground it stands on stops it at once; leaving it finds nothing.
    ASSERT_TRUE(physics::capsuleCast(t.scene(), standingAt({0, 0, 0}), {0, -1, 0}, 1.0f, hit));
    EXPECT_EQ(hit.object->name(), "Ground");
    EXPECT_NEAR(hit.distance, 0.0f, 0.03f);
    EXPECT_FALSE(physics::capsuleCast(t.scene(), standingAt({0, 0, 0}), {0, 1, 0}, 3.0f, hit));
}

TEST(CapsuleQueries, LooseBodiesAreNeitherMetNorTouched) {
    TestEngine t;
    t.loadSceneJson(sceneWith(R"({"name": "Case", "position": [0, 1, 2],
        "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Rigidbody", "useGravity": false}]},
        {"name": "Post", "position": [0, 1, 0.2], "components": [{"type": "BoxCollider", "size": [0.2, 2, 0.2]},
            {"type": "Rigidbody", "isKinematic": true}]})"));
    RaycastHit hit;
    ASSERT_TRUE(physics::capsuleCast(t.scene(), standingAt({0, 0, -3}), {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.object->name(), "Post") << "a kinematic body stops it; the dynamic case before it does not";
    // The post covers z 0.1 to 0.3, inside the 0.35 radius of a capsule standing at the origin, so
    // it touches without any cast.
    auto touching = physics::capsuleContacts(t.scene(), standingAt({0, 0, 0}));
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0].collider->object().name(), "Post");
}

TEST(CapsuleQueries, ContactsGiveTheWayOutAndHowDeep) {
    TestEngine t;
    t.loadSceneJson(sceneWith(std::string(kFlatGround) + R"(,
        {"name": "Rock", "position": [0.5, 1, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]})"));
    // Sunk 0.1 m into the ground and 0.35 m into the rock on its right.
    auto found = physics::capsuleContacts(t.scene(), standingAt({0, -0.1f, 0}));
    ASSERT_EQ(found.size(), 2u);
    // The contacts are told apart by name, because the test does not rely on the order they come
    // in.
    for (const ShapeContact& c : found) {
        if (c.collider->object().name() == "Ground") {
            EXPECT_NEAR(c.depth, 0.1f, 0.02f);
            EXPECT_GT(c.normal.y, 0.99f);
        } else {
            // The axis passes 0.5 m from the rock's centre and the radii add up to 0.5 + 0.35 =
            // 0.85, so the overlap is 0.35.
            EXPECT_NEAR(c.depth, 0.35f, 0.02f);
            EXPECT_LT(c.normal.x, -0.99f) << "out of the rock is to the left";
        }
    }
    EXPECT_TRUE(physics::capsuleContacts(t.scene(), standingAt({-3, 0.1f, 0})).empty());
}

// ---- The walker ------------------------------------------------------------------------------------

class Walker : public ::testing::Test {
protected:
    // The walker is added after a comma, so `objects` must hold at least one entry. Its position
    // is where the foot stands, not the middle of the capsule.
    void load(const std::string& objects, Vec3 foot = {0, 0, 0}) {
        t.loadSceneJson(sceneWith(objects + R"(, {"name": "Walker", "position": [)" + std::to_string(foot.x) +
                                  "," + std::to_string(foot.y) + "," + std::to_string(foot.z) +
                                  R"(], "components": [{"type": "CharacterController"}]})"));
    }
    // Looked up anew on each call, so that it also finds the right walker after a test has called
    // load() again.
    CharacterController& body() { return t.get<CharacterController>("Walker"); }
    Vec3 foot() { return t.find("Walker").transform().position(); }
    /// `frames` moves of `step` each, with gravity's pull as a walker would add it.
    void walk(Vec3 step, int frames) {
        // The controller is moved directly, without engine frames, so distances are simply step
        // times count. The 0.05 m downward in every move presses the walker onto the ground, and
        // on level ground it must not add any sideways drift.
        for (int i = 0; i < frames; ++i) body().move(step + Vec3(0, -0.05f, 0));
    }
    TestEngine t;
};

TEST_F(Walker, WalksOnFlatGroundAndStandsOnIt) {
    load(kFlatGround, {0, 0.5f, 0});
    // Twenty moves bring it down by up to 1 m, more than the 0.5 m it starts above the ground.
    walk({0, 0, 0}, 20);
    EXPECT_TRUE(body().isGrounded());
    EXPECT_NEAR(foot().y, 0.0f, 0.05f);
    walk({0.05f, 0, 0}, 40);
    EXPECT_NEAR(foot().x, 2.0f, 0.01f);
    EXPECT_NEAR(foot().y, 0.0f, 0.05f);
}

TEST_F(Walker, FollowsHillsUpAndDownWithoutTakingOff) {
    load(R"({"name": "Ground", "position": [-40, 0, -40], "components": [{"type": "TerrainCollider",
        "heightmap": {"heightmap": "test_hills", "size": 80, "height": 3}}]})",
         {0, 5, 0});
    auto& ground = t.get<TerrainCollider>("Ground");
    // The surface under the start is 2 + 3 sin(4) cos(4), about 3.5, so the 5 m of downward motion
    // on offer are plenty to land from y 5.
    walk({0, 0, 0}, 100);
    for (int i = 0; i < 600; ++i) {
        walk({0.05f, 0, 0.02f}, 1);
        Vec3 f = foot();
        ASSERT_TRUE(body().isGrounded()) << "at x " << f.x;
        // surfaceHeight() takes positions measured from the terrain's corner, which lies at (-40,
        // -40), hence the 40 added to both.
        ASSERT_NEAR(f.y, ground.surfaceHeight(f.x + 40, f.z + 40), 0.12f) << "at x " << f.x;
    }
    // 600 moves of 0.05 would cover 30 m on a level floor, so only 1 m may be lost to the slopes.
    EXPECT_GT(foot().x, 29.0f) << "the hills' slopes (under 20 degrees) never stop it";
}

TEST_F(Walker, WallsStopItAndItSlidesAlongThem) {
    load(std::string(kFlatGround) + R"(,
        {"name": "Trunk", "position": [0, 2, 3], "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 6}]},
        {"name": "Wall", "position": [10, 1, 3], "rotation": [0, 30, 0], "components": [{"type": "BoxCollider", "size": [30, 2, 0.5]}]})");
    // Unhindered this walk would cover 10 m. The trunk ends it where the two radii meet, at 3 -
    // 0.4 - 0.35 = 2.25.
    walk({0, 0, 0.05f}, 200);
    EXPECT_LT(foot().z, 3.0f - 0.4f - 0.35f + 0.01f) << "straight into the trunk: it stops";
    EXPECT_NEAR(foot().x, 0.0f, 0.01f);
    // Into a wall at an angle: it slides along it.
    t.find("Walker").transform().setPosition({10, 0, 0});
    walk({0, 0, 0.05f}, 200);
    EXPECT_LT(foot().x, 9.0f) << "it slid along the wall";
    // The wall's face, turned 30 degrees: the walker stays on its side of it, a radius away.
    const Vec3 face(0.5f, 0.0f, 0.866f);
    // The wall is 0.5 thick, so its face lies 0.25 from its centre plane and the walker's axis
    // must keep another 0.35 from that. The dot product measures the distance from the centre
    // plane, negative on the walker's side.
    EXPECT_LT(glm::dot(foot() - Vec3(10, 0, 3), face), -0.25f - 0.35f + 0.01f);
}

TEST_F(Walker, StepsUpLowLedgesButNotHighOnesNorSteepFaces) {
    struct Case {
        const char* name;
        const char* obstacle;
        float foot;  // where the obstacle begins, along the walk
        bool passes;
    } cases[] = {
        // Both ramps meet the ground at z 4 and climb from there.
        {"a 0.2 m step",
         R"({"name": "Step", "position": [0, 0.1, 3], "components": [{"type": "BoxCollider", "size": [4, 0.2, 2]}]})",
         2.0f, true},
        {"a 0.6 m ledge",
         R"({"name": "Step", "position": [0, 0.3, 3], "components": [{"type": "BoxCollider", "size": [4, 0.6, 2]}]})",
         2.0f, false},
        {"a 30 degree ramp",
         R"({"name": "Step", "position": [0, 0, 4], "rotation": [-30, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 6]}]})",
         4.0f, true},
        {"a 60 degree face",
         R"({"name": "Step", "position": [0, 0, 4], "rotation": [-60, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 6]}]})",
         4.0f, false},
    };
    // Each obstacle gets a freshly loaded scene, so every walk starts from the origin.
    for (const Case& c : cases) {
        load(std::string(kFlatGround) + "," + c.obstacle);
        walk({0, 0, 0}, 5);
        // 150 moves of 0.04 cover 6 m, enough to get the required half metre past an obstacle
        // beginning at 2 or at 4. One comparison serves both outcomes, since it is checked against
        // `passes`.
        walk({0, 0, 0.04f}, 150);
        EXPECT_EQ(foot().z > c.foot + 0.5f, c.passes) << c.name << ": z " << foot().z << ", y " << foot().y;
    }
}

TEST_F(Walker, APlacedCharacterStandsOnTopOfWhatItWasPutInto) {
    load(std::string(kFlatGround) + R"(,
        {"name": "Rock", "position": [5, 0.5, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]})");
    walk({0, 0, 0}, 3);
    struct Case {
        Vec3 placed;
        float standsAt;
    } cases[] = {{{0, -3, 0}, 0.0f}, {{5, 0.2f, 0}, 1.0f}, {{-2, 1.5f, 0}, 0.0f}};
    // The three places are below the ground, inside the rock, whose top is at 1, and in the open
    // air. From the last one the walker has to sink 1.5 m, and 60 moves allow for 3.
    for (const Case& c : cases) {
        t.find("Walker").transform().setPosition(c.placed);
        walk({0, 0, 0}, 60);
        EXPECT_NEAR(foot().y, c.standsAt, 0.05f) << c.placed.x << " " << c.placed.y;
        // The way out must lead straight up: being pushed out through the rock's side would change
        // x.
        EXPECT_NEAR(foot().x, c.placed.x, 0.01f);
        EXPECT_TRUE(body().isGrounded());
    }
}

TEST_F(Walker, NeverWalksOffTheEndOfTheGround) {
    load(kFlatGround, {48, 0, 0});
    // 10 m of walking from x 48 would end at 58, but the ground stops at 50.
    walk({0.05f, 0, 0}, 200);
    EXPECT_LE(foot().x, 50.0f);
    EXPECT_NEAR(foot().y, 0.0f, 0.05f);
    EXPECT_TRUE(body().isGrounded());
}

// A NaN or an overflowing speed upstream (a script's bad value, a division by a zero frame time)
// must not reach the transform, nor leave a velocity that poisons the next frame's sums.
TEST_F(Walker, MotionsThatAreNotFiniteOrTooLargeMoveNothingAndLeaveItWalking) {
    EventLog::instance().setEcho(false);
    load(kFlatGround, {0, 0.5f, 0});
    walk({0, 0, 0}, 20);
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    // The first four motions hold a NaN or an infinity. The other four are finite, yet their
    // squared lengths overflow a float, as 1e30 squared is 1e60, so checking the components alone
    // would not catch them.
    const Vec3 motions[] = {{nan, 0, 0},           {0, nan, 0},     {0, -inf, 0},     {inf, 0, -inf},
                            {3.4e38f, 0, 3.4e38f}, {0, 3.4e38f, 0}, {0, -3.4e38f, 0}, {1e30f, -1e30f, 0}};
    for (const Vec3& m : motions) {
        const Vec3 before = foot();
        body().move(m);
        ASSERT_TRUE(isFinite(foot())) << m.x << " " << m.y << " " << m.z;
        ASSERT_TRUE(isFinite(body().velocity())) << m.x << " " << m.y << " " << m.z;
        // An ordinary move straight afterwards shows whether anything of the bad one stayed behind
        // in the controller.
        body().move({0, -0.05f, 0});
        EXPECT_TRUE(body().isGrounded()) << m.x << " " << m.y << " " << m.z;
        EXPECT_NEAR(foot().y, 0.0f, 0.05f) << m.x << " " << m.y << " " << m.z;
        EXPECT_LT(glm::length(foot() - before), 60.0f) << "it stays on the ground it stood on";
    }
    // Back to the origin, so that 40 moves of 0.05 must end at x 2 as they do in the plain walking
    // test.
    t.find("Walker").transform().setPosition({0, 0, 0});
    walk({0, 0, 0}, 5);
    walk({0.05f, 0, 0}, 40);
    EXPECT_NEAR(foot().x, 2.0f, 0.01f) << "it walks on afterwards";
    EventLog::instance().setEcho(true);
}

}  // namespace
}  // namespace hunt::testing
