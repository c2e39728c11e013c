// Rigid bodies: falling and resting, forces, frozen time, contact events, and colliders that game
// code moves being found where their objects are.

#include "PhysicsTestSupport.h"
#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hunt::testing {
namespace {

// A heightmap extends from its object's position towards +x and +z, so -50 centres the 100 m
// square on the origin. The surface lies at y 3 + 2 = 5, the number the heights below are worked
// out from.
const char* kFlatGround = R"({"name": "Ground", "tag": "dirt", "position": [-50, 3, -50], "components": [
    {"type": "TerrainCollider", "heightmap": {"heightmap": "test_flat", "size": 100, "height": 2}}]})";

TEST(Bodies, ACrateFallsOntoTheTerrainAndComesToRestOnIt) {
    TestEngine t;
    // The crate is turned only about y, so it meets the ground with a whole face. Its centre
    // starts at 7 and its underside at 6.5, which leaves 1.5 m to fall.
    t.loadSceneJson(sceneWith(std::string(kFlatGround) + R"(,
        {"name": "Crate", "position": [4, 7, -6], "rotation": [0, 30, 0], "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "mass": 5}]})"));
    SceneObject& crate = t.find("Crate");
    auto& body = t.get<Rigidbody>("Crate");
    EXPECT_TRUE(body.isSimulated());

    t.step(30);
    EXPECT_LT(crate.transform().position().y, 7.0f) << "it falls";
    EXPECT_LT(body.velocity().y, -1.0f);
    // Being slow is not enough by itself: the height bound ties the stillness to a crate lying
    // near the ground at 5. The 600 frames cap the wait, so a crate that never settles fails the
    // test instead of hanging it.
    ASSERT_TRUE(t.stepUntil(
        [&] { return glm::length(body.velocity()) < 0.01f && crate.transform().position().y < 6.0f; }, 600));
    t.stepSeconds(1.0);
    // The ground is at 3 + 2; the crate's centre rests half its height above it, where it fell.
    EXPECT_NEAR(crate.transform().position().y, 5.5f, 0.03f);
    EXPECT_NEAR(crate.transform().position().x, 4.0f, 0.05f);
    EXPECT_NEAR(crate.transform().position().z, -6.0f, 0.05f);
    EXPECT_NEAR(angleBetween(crate.transform().up(), Vec3(0, 1, 0)), 0.0f, 1.0f) << "it lands flat";
}

TEST(Bodies, NothingMovesWhileTimeIsFrozen) {
    TestEngine t;
    t.loadSceneJson(sceneWith(std::string(kFlatGround) + R"(,
        {"name": "Ball", "position": [0, 10, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]})"));
    // Ten frames of falling give the ball a velocity that is not zero, so the comparison after the
    // freeze has something to lose.
    t.step(10);
    auto& ball = t.get<Rigidbody>("Ball");
    Vec3 before = t.find("Ball").transform().position();
    Vec3 velocity = ball.velocity();
    // The push is given while time still runs but before any further step, so it is pending when
    // the time scale drops to zero.
    ball.addForce({0, 500, 0});
    t.time().setTimeScale(0.0f);
    t.step(120);
    // Compared exactly, without a tolerance: a single step taken during the 120 frozen frames
    // would show up as gravity or as the pending push.
    EXPECT_EQ(t.find("Ball").transform().position(), before);
    EXPECT_EQ(ball.velocity(), velocity);
    t.time().setTimeScale(1.0f);
    t.step(2);
    // Gravity alone could only make the upward velocity smaller than it was, so a larger value has
    // to come from the push made before the freeze.
    EXPECT_GT(ball.velocity().y, velocity.y) << "the force waited for the next step";
}

TEST(Bodies, PushesThatAreNotFiniteOrTooLargeNeverPutANaNInTheTransform) {
    TestEngine t;
    EventLog::instance().setEcho(false);
    t.loadSceneJson(sceneWith(std::string(kFlatGround) + R"(,
        {"name": "Ball", "position": [0, 10, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]})"));
    auto& ball = t.get<Rigidbody>("Ball");
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity and NaN go in through the force, impulse, velocity and torque calls in turn,
    // because each of them is a separate way into the simulation.
    ball.addForce({inf, 0, 0});
    ball.addForce({std::nanf(""), 0, 0}, ForceMode::Impulse);
    ball.setVelocity({0, -inf, 0});
    ball.addTorque({0, inf, 0});
    t.step(5);
    EXPECT_TRUE(isFinite(ball.velocity())) << "refused at the call";
    for (int i = 0; i < 20; ++i) {
        // 3.4e38 is finite, just under the largest float, so a plain finiteness check lets it
        // through. Adding two of them, or squaring one for a length, overflows to infinity, which
        // is why the push is repeated and the transform checked after every frame.
        ball.addForce({3.4e38f, 3.4e38f, -3.4e38f}, ForceMode::VelocityChange);
        ball.addTorque({3.4e38f, 0, 3.4e38f}, ForceMode::VelocityChange);
        t.step();
        ASSERT_TRUE(isFinite(t.find("Ball").transform().position())) << "frame " << i;
        ASSERT_TRUE(isFinite(t.find("Ball").transform().rotation())) << "frame " << i;
    }
    EventLog::instance().setEcho(true);
}

// One push and the velocity expected at two moments, which separates the modes that wait for a
// step from those that act in the call. With mass 2 and a 0.02 s step, a force of 10 gives 10 / 2
// * 0.02 = 0.1 and an acceleration of 10 gives 10 * 0.02 = 0.2, while an impulse of 10 gives 10 /
// 2 = 5 at once.
struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 push;
    Vec3 velocityAtOnce;        // right after the call
    Vec3 velocityAfterOneStep;  // after the next 0.02 s step
};

// Mass 2, no gravity.
const ForceCase kForces[] = {
    {"force lasts one step", ForceMode::Force, {10, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}},
    {"acceleration ignores mass", ForceMode::Acceleration, {10, 0, 0}, {0, 0, 0}, {0.2f, 0, 0}},
    {"impulse at once", ForceMode::Impulse, {0, 0, 10}, {0, 0, 5}, {0, 0, 5}},
    {"velocity change ignores mass", ForceMode::VelocityChange, {0, 4, 0}, {0, 4, 0}, {0, 4, 0}},
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ChangeTheVelocity) {
    const ForceCase& c = GetParam();
    TestEngine t;
    t.loadSceneJson(sceneWith(R"({"name": "Puck", "components": [{"type": "SphereCollider"},
        {"type": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0}]})"));
    auto& body = t.get<Rigidbody>("Puck");
    // The world is stepped directly rather than through engine frames, so exactly one step of
    // exactly 0.02 s lies between the checks.
    PhysicsWorld& world = *physics::world(t.scene());
    body.addForce(c.push, c.mode);
    EXPECT_LT(glm::length(body.velocity() - c.velocityAtOnce), 1e-4f);
    world.step(0.02f);
    EXPECT_LT(glm::length(body.velocity() - c.velocityAfterOneStep), 1e-4f);
    // A second step without a push must leave the velocity as it was. A force kept from the first
    // step would bring 0.1 up to 0.2.
    world.step(0.02f);
    EXPECT_LT(glm::length(body.velocity() - c.velocityAfterOneStep), 1e-4f)
        << "nothing more without a new push";
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterized test, so
// the readable case name has its spaces replaced: "impulse at once" becomes "impulse_at_once".
INSTANTIATE_TEST_SUITE_P(Modes, Forces, ::testing::ValuesIn(kForces), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST(Bodies, TorqueSpinsAndKinematicBodiesIgnorePushes) {
    TestEngine t;
    t.loadSceneJson(sceneWith(R"({"name": "Spinner", "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "useGravity": false}]},
        {"name": "Carried", "position": [5, 0, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "isKinematic": true}]})"));
    // In Impulse mode the spin changes inside the call, so it is read back before any step has
    // run. The ten frames afterwards show that the spin also turns the transform.
    t.get<Rigidbody>("Spinner").addTorque({0, 0.5f, 0}, ForceMode::Impulse);
    EXPECT_GT(t.get<Rigidbody>("Spinner").angularVelocity().y, 1.0f);
    t.step(10);
    EXPECT_GT(angleBetween(t.find("Spinner").transform().rotation(), Quat(1, 0, 0, 0)), 10.0f);

    auto& carried = t.get<Rigidbody>("Carried");
    EXPECT_FALSE(carried.isSimulated());
    // The same kind of call that moves a dynamic body must leave a kinematic one exactly where it
    // was placed, hence the comparison without a tolerance.
    carried.addForce({0, 1000, 0}, ForceMode::Impulse);
    t.step(10);
    EXPECT_EQ(t.find("Carried").transform().position(), Vec3(5, 0, 0));
}

TEST(Bodies, AKinematicBodyMadeDynamicFallsAndItsOwnRayDoesNotStopIt) {
    // The eagle: kinematic in flight, dynamic when shot, landing when a 2 m ray down meets ground.
    TestEngine t;
    // Only the eagle has a Rigidbody. The head is a collider on a child object, so it has to
    // travel with the parent's body and be reported as part of it.
    t.loadSceneJson(sceneWith(std::string(kFlatGround) + R"(,
        {"name": "Eagle", "position": [0, 20, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 2},
            {"type": "Rigidbody", "isKinematic": true}],
         "children": [{"name": "Head", "tag": "animalhead", "position": [0, 0.1, 0.7], "components": [
            {"type": "SphereCollider", "radius": 0.15}]}]})"));
    SceneObject& eagle = t.find("Eagle");
    auto& body = t.get<Rigidbody>("Eagle");
    t.step(30);
    EXPECT_EQ(eagle.transform().position(), Vec3(0, 20, 0)) << "kinematic bodies do not fall";

    RaycastHit down;
    EXPECT_FALSE(physics::raycast(t.scene(), eagle.transform().position(), {0, -1, 0}, 2.0f, down))
        << "the ray starts inside the eagle's own capsule and must not see it";
    body.setIsKinematic(false);
    int frames = 0;
    // The ray is cast before each step, so when the loop ends on a hit, `down` describes the
    // ground as seen from the eagle's present position. The frame count ends the loop if the
    // ground is never met.
    while (!physics::raycast(t.scene(), eagle.transform().position(), {0, -1, 0}, 2.0f, down) &&
           frames < 600) {
        t.step();
        ++frames;
    }
    ASSERT_LT(frames, 600);
    EXPECT_EQ(down.object->name(), "Ground");
    // The ground is at 5 and the ray is 2 m long, so the first hit comes with the eagle at 7 or a
    // little lower. The extra 0.1 is tolerance.
    EXPECT_LT(eagle.transform().position().y, 7.1f);
    // The head rides on the body without pushing it away: the fall is straight down.
    EXPECT_NEAR(eagle.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(eagle.transform().position().z, 0.0f, 1e-3f);

    RaycastHit head;
    ASSERT_TRUE(physics::raycast(t.scene(), t.find("Eagle/Head").transform().position() + Vec3(0, 5, 0),
                                 {0, -1, 0}, 10.0f, head));
    // A hit names two things: `object` is the one carrying the collider, here the child, while
    // `rigidbody` and `transform()` lead to the body above it.
    EXPECT_EQ(head.object->name(), "Head");
    EXPECT_EQ(head.rigidbody, &body) << "a collider below a body belongs to it";
    EXPECT_EQ(head.transform(), &eagle.transform());
}

// ---- Contacts -------------------------------------------------------------------------------------

TEST(Contacts, EachSideHearsOnceWhenAPairStartsTouching) {
    TestEngine t;
    // The rock's top is at 0.5 and the crate's underside at 3 - 0.5 = 2.5, which makes the 2 m
    // fall that the contact speed below is worked out from. The bystander stands 10 m away, out of
    // reach of both.
    t.loadSceneJson(sceneWith(R"({"name": "Rock", "tag": "rock", "position": [0, 0, 0], "components": [
            {"type": "BoxCollider", "size": [4, 1, 4]}, {"type": "CollisionProbe"}]},
        {"name": "Crate", "tag": "crate", "position": [0, 3, 0], "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "CollisionProbe"}]},
        {"name": "Bystander", "position": [10, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "CollisionProbe"}]})"));
    auto& crate = t.get<CollisionProbe>("Crate");
    auto& rock = t.get<CollisionProbe>("Rock");
    ASSERT_TRUE(t.stepUntil([&] { return !crate.contacts.empty(); }, 300));
    ASSERT_EQ(crate.contacts.size(), 1u);
    ASSERT_EQ(rock.contacts.size(), 1u);
    EXPECT_EQ(crate.contacts[0].otherTag, "rock");
    EXPECT_EQ(rock.contacts[0].otherTag, "crate");
    EXPECT_GT(crate.contacts[0].normal.y, 0.99f) << "from the rock towards the crate";
    // Each side is given the normal that points towards itself, so the rock sees the same contact
    // with the sign turned. The speed has no side and must be equal for both.
    EXPECT_LT(rock.contacts[0].normal.y, -0.99f);
    // Fallen 2 m: about 6.3 m/s at the moment of contact.
    EXPECT_NEAR(crate.contacts[0].speed, 6.3f, 0.5f);
    EXPECT_FLOAT_EQ(crate.contacts[0].speed, rock.contacts[0].speed);

    t.stepSeconds(3.0);
    EXPECT_EQ(crate.contacts.size(), 1u) << "resting on the rock is one contact, not one a step";
    EXPECT_EQ(rock.contacts.size(), 1u);
    EXPECT_TRUE(t.get<CollisionProbe>("Bystander").contacts.empty());

    // Lifted off and dropped again: a new contact.
    t.find("Crate").transform().setPosition({0, 3, 0});
    // Moving the crate away ends the touching pair, and that is what lets the second landing count
    // as a new start.
    ASSERT_TRUE(t.stepUntil([&] { return crate.contacts.size() == 2; }, 300));
    EXPECT_EQ(rock.contacts.size(), 2u);
}

TEST(Contacts, AStaticColliderPutAgainstABodyAtRestTouchesIt) {
    TestEngine t;
    t.loadSceneJson(sceneWith(R"({"name": "Rock", "position": [0, 0, 0], "components": [
            {"type": "BoxCollider", "size": [4, 1, 4]}]},
        {"name": "Crate", "tag": "crate", "position": [0, 3, 0], "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "CollisionProbe"}]},
        {"name": "Post", "tag": "post", "position": [10, 0, 0], "components": [
            {"type": "BoxCollider"}, {"type": "CollisionProbe"}]})"));
    auto& crate = t.get<CollisionProbe>("Crate");
    ASSERT_TRUE(t.stepUntil([&] { return !crate.contacts.empty(); }, 300));
    // Long enough at rest for the simulation to put the crate to sleep.
    t.stepSeconds(4.0);
    const Vec3 rest = t.find("Crate").transform().position();
    // Two unit boxes touch when their centres are 0.5 + 0.5 = 1 apart, so 0.95 makes them overlap
    // by 0.05. The post has no Rigidbody and the crate lies still, so the contact has to come from
    // the collider being moved and not from any motion of the body.
    t.find("Post").transform().setPosition(rest + Vec3(0.95f, 0, 0));
    t.step(2);
    // The first entry is the landing on the rock, so the post is looked for at index 1.
    ASSERT_EQ(crate.contacts.size(), 2u);
    EXPECT_EQ(crate.contacts[1].otherTag, "post");
    ASSERT_EQ(t.get<CollisionProbe>("Post").contacts.size(), 1u);
    EXPECT_EQ(t.get<CollisionProbe>("Post").contacts[0].otherTag, "crate");
}

TEST(Contacts, ASwitchedOffColliderNeverTouches) {
    TestEngine t;
    t.loadSceneJson(sceneWith(std::string(kFlatGround) + R"(,
        {"name": "Ghost", "position": [0, 8, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"},
            {"type": "CollisionProbe"}]})"));
    // Switched off before the first step, so the ghost never has ground to touch.
    t.get<TerrainCollider>("Ground").setEnabled(false);
    // Two seconds of free fall cover about 4.9 * 2 * 2 = 19.6 m, enough to carry the ghost from 8
    // past the surface at 5 and well below zero.
    t.stepSeconds(2.0);
    EXPECT_TRUE(t.get<CollisionProbe>("Ghost").contacts.empty());
    EXPECT_LT(t.find("Ghost").transform().position().y, 0.0f) << "it fell through where the ground was";
}

// ---- Colliders moved by game code ----------------------------------------------------------------------

struct MoveCase {
    // Also used as the test's name, with underscores for spaces.
    const char* name;
    const char* objects;  // the moved object is "Mover", or its collider is "Mover/Part"
    // The object that carries the collider. When a parent is moved this is the child, "Part", and
    // not the "Mover" itself.
    const char* hitName;
};

// Every shape here sits at the origin and reaches 0.5 m from its centre, box and sphere alike, so
// one set of expected heights serves all the cases.
const MoveCase kMoves[] = {
    {"static collider", R"({"name": "Mover", "components": [{"type": "BoxCollider"}]})", "Mover"},
    {"kinematic body",
     R"({"name": "Mover", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]})",
     "Mover"},
    {"collider below a moved parent",
     R"({"name": "Mover", "children": [{"name": "Part", "components": [{"type": "SphereCollider"}]}]})",
     "Part"},
    {"dynamic body placed by code",
     R"({"name": "Mover", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]})",
     "Mover"},
};

class MovedColliders : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovedColliders, AreHitAtTheirNewPlaceInTheSameFrame) {
    const MoveCase& c = GetParam();
    TestEngine t;
    t.loadSceneJson(sceneWith(c.objects));
    RaycastHit hit;
    // Shows that the collider is found at the origin to begin with. Without this, the miss after
    // the move would prove nothing.
    ASSERT_TRUE(physics::raycast(t.scene(), {0, 10, 0}, {0, -1, 0}, 20.0f, hit));

    // No step runs between this move and the queries below, so the queries themselves have to take
    // the new transform into account.
    t.find("Mover").transform().setPosition({30, 0, -12});
    EXPECT_FALSE(physics::raycast(t.scene(), {0, 10, 0}, {0, -1, 0}, 20.0f, hit))
        << "gone from the old place";
    ASSERT_TRUE(physics::raycast(t.scene(), {30, 10, -12}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.object->name(), c.hitName);
    EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);

    // Grown threefold, it is hit sooner, and a sweep sees the change as well.
    t.find("Mover").transform().setLocalScale(Vec3(3.0f));
    ASSERT_TRUE(physics::raycast(t.scene(), {30, 10, -12}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 0.01f);
    ASSERT_TRUE(physics::sphereCast(t.scene(), {30, 10, -12}, 0.5f, {0, -1, 0}, 20.0f, hit));
    // The scaled shape's top is at 1.5, and a sphere of radius 0.5 touches it with its centre at
    // 2. Starting from 10, it travels 8.
    EXPECT_NEAR(hit.distance, 8.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovedColliders, ::testing::ValuesIn(kMoves), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

// The world hears of moves from the transforms themselves: none is missed when game code reads a
// moved transform, moves it again, carries it to a new parent, or switches off one of its colliders.
TEST(MovedColliders, EveryMoveReachesTheNextQuery) {
    TestEngine t;
    t.loadSceneJson(sceneWith(R"(
        {"name": "Pair", "components": [{"type": "BoxCollider"}, {"type": "SphereCollider", "radius": 2}]},
        {"name": "Holder", "position": [50, 0, 0]},
        {"name": "Rider", "children": [{"name": "Part", "position": [0, 0, -20],
                                        "components": [{"type": "BoxCollider"}]}]})"));
    // Drops a ray from y 10 to y -10 at the given place and returns the name of the object it
    // meets.
    auto hitAt = [&](float x, float z) -> std::string {
        RaycastHit hit;
        if (!physics::raycast(t.scene(), {x, 10, z}, {0, -1, 0}, 20.0f, hit)) return "";
        return hit.object->name();
    };
    Transform& pair = t.find("Pair").transform();
    pair.setPosition({30, 0, 0});
    EXPECT_EQ(pair.position().x, 30.0f);  // read back before any query
    pair.setPosition({-30, 0, 0});
    EXPECT_EQ(hitAt(-30, 0), "Pair");
    // The place in between must be empty too: the first move was read back but never queried, and
    // it may not leave a collider behind.
    EXPECT_EQ(hitAt(30, 0), "");
    EXPECT_EQ(hitAt(0, 0), "");

    pair.setPosition({0, 0, 30});
    t.get<BoxCollider>("Pair").setEnabled(false);
    // At 1.5 m from the centre the ray passes outside the box, which reaches 0.5, but inside the
    // sphere of radius 2. A hit can therefore only come from the collider that is still on.
    EXPECT_EQ(hitAt(1.5f, 30), "Pair") << "the sphere left on the object moved with it";
    pair.setPosition({0, 0, 40});
    EXPECT_EQ(hitAt(1.5f, 40), "Pair");

    // With false the rider keeps its local position instead of its place in the world. The part's
    // local (0, 0, -20) below a holder at x 50 then puts it at (50, 0, -20).
    t.find("Rider").setParent(&t.find("Holder"), false);
    EXPECT_EQ(hitAt(50, -20), "Part");
    EXPECT_EQ(hitAt(0, -20), "");
    // Asked again after a step, since the simulation must not carry the collider back to where it
    // was.
    t.step();
    EXPECT_EQ(hitAt(50, -20), "Part");
}

TEST(MovedCollidersFields, ChangingAShapeFieldTakesEffectAtTheNextQuery) {
    TestEngine t;
    t.loadSceneJson(sceneWith(
        R"({"name": "Post", "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 2}]})"));
    auto& capsule = t.get<CapsuleCollider>("Post");
    RaycastHit hit;
    // The ray passes 0.5 m from the axis: outside a radius of 0.2, inside the 0.6 set next.
    EXPECT_FALSE(physics::raycast(t.scene(), {0.5f, 10, 0}, {0, -1, 0}, 20.0f, hit));
    capsule.setRadius(0.6f);
    ASSERT_TRUE(physics::raycast(t.scene(), {0.5f, 10, 0}, {0, -1, 0}, 20.0f, hit));
    // Direction 0 lays the capsule along x. With a height of 6 it reaches about 3 m to each side,
    // so the ray at 2.5 now meets it close to its radius above the axis. Upright, it reached only
    // 0.6.
    capsule.setDirection(0);
    capsule.setHeight(6.0f);
    ASSERT_TRUE(physics::raycast(t.scene(), {2.5f, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 0.6f, 0.01f);
}

TEST(MovedCollidersFields, TemplatesCopyColliderAndBodyFields) {
    TestEngine t;
    t.loadSceneJson(sceneWith(R"({"name": "Shell", "active": false, "components": [
        {"type": "CapsuleCollider", "radius": 0.01, "height": 0.05, "direction": 2},
        {"type": "Rigidbody", "mass": 0.02, "drag": 0.5}]})"));
    // The template is inactive and so is its copy, which must be switched on before its body is
    // simulated.
    SceneObject& copy = t.scene().instantiate(t.find("Shell"), {0, 5, 0}, Quat(1, 0, 0, 0));
    copy.setActive(true);
    auto* capsule = copy.getComponent<CapsuleCollider>();
    auto* body = copy.getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(capsule->radius(), 0.01f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_FLOAT_EQ(body->mass(), 0.02f);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_TRUE(body->isSimulated());
    body->addForce({2, 0, 0}, ForceMode::Impulse);
    // An impulse of 2 on a mass of 0.02 gives 2 / 0.02 = 100. It is read before any step, so the
    // copied drag has not yet slowed the body.
    EXPECT_NEAR(body->velocity().x, 100.0f, 0.01f);
}

}  // namespace
}  // namespace hunt::testing
