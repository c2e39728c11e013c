// Ray, sphere-cast, overlap and nearest-point queries over every collider shape, layer masks,
// switched-off colliders and hidden objects, and the rules for queries that start inside.

#include "PhysicsTestSupport.h"
#include "TestEngine.h"

#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cctype>

namespace hunt::testing {
namespace {

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = 0.02f) {
    // The tolerance is a straight-line distance between the two points, not a limit per axis, and
    // a gap of exactly that size still passes. A NaN coordinate makes the comparison false, so it
    // is reported as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// ---- Every shape: a ray straight down onto its top --------------------------------------------------

struct ShapeCase {
    // Also becomes the test's name once the generator below has cleaned it, so two rows may not
    // differ only in punctuation.
    const char* name;
    const char* object;  // one object entry named "Target"
    // Must lie straight above `top`, because the tests work out the expected distance from the two
    // y values alone.
    Vec3 rayFrom;        // the ray runs straight down from here
    Vec3 top;            // where it must meet the shape (normal straight up)
    Vec3 probe;          // a point outside the shape ...
    Vec3 nearest;        // ... and its nearest point on the shape
};

// The numbers follow from each entry. The box is centred at y = 1 with half height 1, so its top
// is at 2. The capsules' height includes their round ends: height 4 along X reaches x = 2 from the
// centre, and x = 1.5 is the last place where the top is still level. The terrain starts at its
// object's position and adds its own height, 3 + 2 = 5. The mesh square reaches 2 from its centre,
// doubled to 4 by the scale, so a ray at 3.5 would miss if scale were ignored.
const ShapeCase kShapes[] = {
    {"box",
     R"({"name": "Target", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]})",
     {0.5f, 10, 0.5f},
     {0.5f, 2, 0.5f},
     {5, 1, 0.3f},
     {1, 1, 0.3f}},
    {"box turned, scaled, off centre",
     R"({"name": "Target", "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [2, 1, 1],
         "components": [{"type": "BoxCollider", "size": [1, 1, 1], "center": [0.5, 0.5, 0]}]})",
     // Turned 90 degrees right, the object's +X (doubled) points along world -Z: the box spans z in [-2, 0].
     {0, 10, -1.9f},
     {0, 1, -1.9f},
     {0, 0.5f, -5},
     {0, 0.5f, -2}},
    {"sphere, scaled",
     R"({"name": "Target", "position": [0, 1, 0], "scale": [2, 2, 2],
         "components": [{"type": "SphereCollider", "radius": 0.5}]})",
     {0, 10, 0},
     {0, 2, 0},
     {0, 1, 5},
     {0, 1, 1}},
    {"capsule along Y",
     R"({"name": "Target", "components": [{"type": "CapsuleCollider", "center": [0, 1, 0],
         "radius": 0.5, "height": 2}]})",
     {0, 10, 0},
     {0, 2, 0},
     {3, 1, 0},
     {0.5f, 1, 0}},
    {"capsule along X",
     R"({"name": "Target", "position": [0, 1, 0], "components": [{"type": "CapsuleCollider",
         "radius": 0.5, "height": 4, "direction": 0}]})",
     {1.5f, 10, 0},
     {1.5f, 1.5f, 0},
     {5, 1, 0},
     {2, 1, 0}},
    {"terrain",
     R"({"name": "Target", "position": [-50, 3, -50], "components": [{"type": "TerrainCollider",
         "heightmap": {"heightmap": "test_flat", "size": 100, "height": 2}}]})",
     {10, 20, 7},
     {10, 5, 7},
     {10, 9, 7},
     {10, 5, 7}},
    {"mesh, scaled",
     R"({"name": "Target", "position": [0, 1, 0], "scale": [2, 1, 2], "components": [
         {"type": "MeshCollider", "mesh": {"mesh": "test_square", "size": 4}}]})",
     {3.5f, 10, -3.5f},
     {3.5f, 1, -3.5f},
     {0, 4, 0},
     {0, 1, 0}},
};

// GoogleTest builds a new fixture for each pairing of a test with a row, so every case runs in its
// own engine with a freshly loaded scene.
class ShapeQueries : public ::testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override { t.loadSceneJson(sceneWith(GetParam().object)); }
    TestEngine t;
};

// For the plain box the ray starts at y = 10 and the top is at 2, so the distance must be 8, and a
// second ray of only 7.9 must miss.
TEST_P(ShapeQueries, RayMeetsTheTopWithItsNormalAndDistance) {
    const ShapeCase& c = GetParam();
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(t.scene(), c.rayFrom, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.object, &t.find("Target"));
    EXPECT_TRUE(near(hit.point, c.top));
    EXPECT_TRUE(near(hit.normal, {0, 1, 0}, 0.01f));
    EXPECT_NEAR(hit.distance, c.rayFrom.y - c.top.y, 0.02f);
    // No row gives its object a rigid body, so the hit must report none beside the collider's
    // object.
    EXPECT_EQ(hit.rigidbody, nullptr);

    RaycastHit tooShort;
    EXPECT_FALSE(physics::raycast(t.scene(), c.rayFrom, {0, -1, 0}, c.rayFrom.y - c.top.y - 0.1f, tooShort));
}

// The reported distance is how far the sphere's centre travels, while the reported point lies on
// the shape. Over the plain box the centre stops at 10 - 2 - 0.25 = 7.75, yet the point is still
// at y = 2. Subtracting one radius is right only because the surface at `top` faces straight up in
// every row.
TEST_P(ShapeQueries, SphereCastTouchesOneRadiusEarlier) {
    const ShapeCase& c = GetParam();
    RaycastHit hit;
    ASSERT_TRUE(physics::sphereCast(t.scene(), c.rayFrom, 0.25f, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.object, &t.find("Target"));
    EXPECT_NEAR(hit.distance, c.rayFrom.y - c.top.y - 0.25f, 0.03f);
    EXPECT_TRUE(near(hit.point, c.top, 0.03f));
    EXPECT_GT(hit.normal.y, 0.99f);
}

TEST_P(ShapeQueries, OverlapFindsTheShapeOnlyWhenTouching) {
    const ShapeCase& c = GetParam();
    auto found = physics::overlapSphere(t.scene(), c.top + Vec3(0, 0.1f, 0), 0.2f);
    // This has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->object(), &t.find("Target"));
    EXPECT_TRUE(physics::overlapSphere(t.scene(), c.top + Vec3(0, 0.3f, 0), 0.2f).empty());
}

// Asks the collider itself rather than the scene. For the plain box the probe (5, 1, 0.3) is only
// outside along x, so x is pulled back to 1 and the other two coordinates stay as they were. For
// the scaled sphere the radius is 0.5 * 2 = 1, which brings z = 5 back to 1.
TEST_P(ShapeQueries, NearestPoint) {
    const ShapeCase& c = GetParam();
    auto* collider = t.find("Target").getComponent<Collider>();
    EXPECT_TRUE(near(collider->closestPoint(c.probe), c.nearest, 0.01f));
    // A point on the surface is its own nearest point.
    EXPECT_TRUE(near(collider->closestPoint(c.top), c.top, 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeQueries, ::testing::ValuesIn(kShapes), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
    // within a suite must differ. "sphere, scaled" becomes "sphere__scaled".
    std::string n = info.param.name;
    // The loop variable is a reference, so the copy in `n` is changed in place. The cast inside
    // matters because isalnum is undefined for negative char values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The ground starts at its object's position, so with size 80 it covers x from -30 to 50 and z
// from -40 to 40. All four places in the loop lie inside that, and their y is 0 so that a height
// can simply be added.
TEST(TerrainQueries, RaysMeetTheHeightsOfTheGrid) {
    TestEngine t;
    t.loadSceneJson(sceneWith(R"({"name": "Ground", "position": [-30, 1, -40], "components": [
        {"type": "TerrainCollider", "heightmap": {"heightmap": "test_hills", "size": 80, "height": 3}}]})"));
    auto& terrain = t.get<TerrainCollider>("Ground");
    for (Vec3 at : {Vec3(0, 0, 0), Vec3(12.3f, 0, -7.7f), Vec3(-25, 0, 31), Vec3(44, 0, 33.3f)}) {
        RaycastHit hit;
        ASSERT_TRUE(physics::raycast(t.scene(), at + Vec3(0, 50, 0), {0, -1, 0}, 100.0f, hit));
        // surfaceHeight takes coordinates measured from the terrain's corner and leaves out the
        // object's own height. World (0, 0) is therefore asked for as (30, 40), and the object's y
        // of 1 is added back.
        float expected = 1.0f + terrain.surfaceHeight(at.x + 30, at.z + 40);
        EXPECT_NEAR(hit.point.y, expected, 0.01f) << "at " << at.x << ", " << at.z;
        EXPECT_TRUE(near(terrain.closestPoint(at + Vec3(0, expected, 0)), at + Vec3(0, expected, 0), 0.01f));
    }
    // Beyond its edges the terrain is not there.
    RaycastHit miss;
    // x = 60 is 10 beyond the edge at 50, while z = 0 is well inside, so only the x edge can cause
    // this miss.
    EXPECT_FALSE(physics::raycast(t.scene(), {60, 50, 0}, {0, -1, 0}, 100.0f, miss));
}

// ---- Masks, switched-off colliders and hidden objects -----------------------------------------------

struct MaskCase {
    const char* name;
    const char* nearLayer;
    // Must take in the far box's layer in each row that hides the near box, because the test
    // demands a hit either way and only then checks which box it was.
    LayerMask mask;
    bool switchOff;   // the near collider is switched off
    bool hide;        // the near object is hidden
    bool hideParent;  // the near object's parent is hidden
    bool nearSeen;    // queries see the near box (else they see the far one behind it)
};

// The rows that use this rely on the layer called "Animal" being number 9. If the two drift apart,
// masking out this bit no longer hides the near box.
const LayerMask kAnimal = layers::mask(9);
const MaskCase kMasks[] = {
    {"default layer, default mask", "Default", layers::kDefaultQueryMask, false, false, false, true},
    {"Ignore Raycast under the default mask", "Ignore Raycast", layers::kDefaultQueryMask, false, false,
     false, false},
    {"Ignore Raycast when asked for everything", "Ignore Raycast", layers::kEverything, false, false, false,
     true},
    {"a layer the mask leaves out", "Animal", layers::kDefaultQueryMask & ~kAnimal, false, false, false,
     false},
    {"the only layer the mask takes", "Animal", kAnimal | layers::mask(0), false, false, false, true},
    {"switched off", "Default", layers::kDefaultQueryMask, true, false, false, false},
    {"hidden", "Default", layers::kDefaultQueryMask, false, true, false, false},
    {"parent hidden", "Default", layers::kDefaultQueryMask, false, false, true, false},
};

class MaskQueries : public ::testing::TestWithParam<MaskCase> {};

// The near box fills z from 4 to 6 and the far one from 9 to 11, both across the line the queries
// take from the origin. Whatever hides the near box must let the ray and the sweep through to the
// far one, not just make them miss.
TEST_P(MaskQueries, DecideWhatIsSeen) {
    const MaskCase& c = GetParam();
    TestEngine t;
    // The near box is a child of Holder so that a row can hide it through its parent alone. The
    // layer name is spliced into the JSON as it stands, so it may hold no quotes or backslashes.
    t.loadSceneJson(sceneWith(std::string(R"({"name": "Holder", "children": [{"name": "Near", "layer": ")") +
                              c.nearLayer + R"(", "position": [0, 0, 5], "components": [
                                  {"type": "BoxCollider", "size": [2, 2, 2]}]}]},
        {"name": "Far", "position": [0, 0, 10], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]})"));
    // The three switches act after loading, so these rows also check that queries follow a change
    // made to a scene already in use.
    if (c.switchOff) t.find("Holder/Near").getComponent<BoxCollider>()->setEnabled(false);
    if (c.hide) t.find("Holder/Near").setActive(false);
    if (c.hideParent) t.find("Holder").setActive(false);
    const char* expected = c.nearSeen ? "Near" : "Far";

    RaycastHit ray, sweep;
    ASSERT_TRUE(physics::raycast(t.scene(), {0, 0, 0}, {0, 0, 1}, 50.0f, ray, c.mask));
    EXPECT_EQ(ray.object->name(), expected);
    ASSERT_TRUE(physics::sphereCast(t.scene(), {0, 0, 0}, 0.5f, {0, 0, 1}, 50.0f, sweep, c.mask));
    EXPECT_EQ(sweep.object->name(), expected);
    // The sphere spans z from 4.5 to 5.5 and cannot reach the far box, so the count is 1 or 0 and
    // never stands for the wrong box.
    EXPECT_EQ(physics::overlapSphere(t.scene(), {0, 0, 5}, 0.5f, c.mask).size(), c.nearSeen ? 1u : 0u);

    // Switched back on or shown again, the near box is back in every query.
    t.find("Holder").setActive(true);
    t.find("Holder/Near").setActive(true);
    t.find("Holder/Near").getComponent<BoxCollider>()->setEnabled(true);
    // Uses the widest mask instead of the row's own, because the rows on "Ignore Raycast" or a
    // left-out layer would still not see the near box under theirs.
    ASSERT_TRUE(physics::raycast(t.scene(), {0, 0, 0}, {0, 0, 1}, 50.0f, ray, layers::kEverything));
    EXPECT_EQ(ray.object->name(), "Near");
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskQueries, ::testing::ValuesIn(kMasks), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// ---- Queries that start inside -----------------------------------------------------------------------

TEST(QueriesFromInside, ARayLeavesTheBoxItStartsInAndHitsTheNext) {
    TestEngine t;
    t.loadSceneJson(
        sceneWith(R"({"name": "Around", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"name": "Ahead", "position": [0, 0, 6], "components": [{"type": "SphereCollider", "radius": 1}]})"));
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(t.scene(), {0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.object->name(), "Ahead");
    EXPECT_NEAR(hit.distance, 5.0f, 0.01f);
    EXPECT_TRUE(near(hit.normal, {0, 0, -1}, 0.01f));
}

TEST(QueriesFromInside, AHeadHighSweepIgnoresTheGroundItStartsInButFindsPrey) {
    // A wolf's prey search: radius 5 from a head 1 m above the ground, along the ground.
    TestEngine t;
    // At the start the sphere reaches from y = -4 to 6, so it already overlaps both the ground and
    // the wolf's own capsule. Either one would hide the prey if a sweep reported what it touches
    // at the start.
    t.loadSceneJson(
        sceneWith(R"({"name": "Ground", "position": [-50, 0, -50], "components": [{"type": "TerrainCollider",
            "heightmap": {"heightmap": "test_flat", "size": 100, "height": 0}}]},
        {"name": "Wolf", "position": [0, 0.5, 0], "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1, "direction": 2}]},
        {"name": "Rabbit", "position": [1, 0.2, 12], "components": [{"type": "SphereCollider", "radius": 0.3}]})"));
    RaycastHit hit;
    // The rabbit lies 1 to the side and 0.8 below the path, about 1.28 away from it. With radii of
    // 5 and 0.3 together, contact comes at about 12 - 5.14 = 6.86, within the length of 10.
    ASSERT_TRUE(physics::sphereCast(t.scene(), {0, 1, 0}, 5.0f, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.object->name(), "Rabbit");
    EXPECT_LT(hit.distance, 10.0f);
    // With the rabbit hidden, the same sweep must find nothing, which shows that the ground is
    // ignored along the whole way and not only at the first step.
    t.find("Rabbit").setActive(false);
    EXPECT_FALSE(physics::sphereCast(t.scene(), {0, 1, 0}, 5.0f, {0, 0, 1}, 10.0f, hit));
}

// The result has one entry per collider, not per object: the big box, which holds the whole query
// sphere, and both colliders of Body make three.
TEST(QueriesFromInside, OverlapFindsEveryColliderOnceIncludingOneItLiesIn) {
    TestEngine t;
    t.loadSceneJson(
        sceneWith(R"({"name": "Big", "components": [{"type": "BoxCollider", "size": [10, 10, 10]}]},
        {"name": "Body", "position": [0.5, 0, 0], "components": [{"type": "CapsuleCollider"}, {"type": "SphereCollider", "radius": 0.3}]},
        {"name": "Away", "position": [20, 0, 0], "components": [{"type": "SphereCollider"}]})"));
    auto found = physics::overlapSphere(t.scene(), {0, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 3u);
    int big = 0, body = 0;
    // The conditional picks which counter to raise. Anything not called "Big" counts as body, so
    // the total of 3 checked before is what rules out strays.
    for (Collider* c : found) (c->object().name() == "Big" ? big : body)++;
    EXPECT_EQ(big, 1);
    EXPECT_EQ(body, 2);
    EXPECT_TRUE(t.get<BoxCollider>("Big").containsPoint({4, 4, 4}));
    EXPECT_FALSE(t.get<BoxCollider>("Big").containsPoint({6, 0, 0}));
}

// A zero direction, a zero length and a zero radius each count as a miss. In particular, a sweep
// of radius 0 does not turn into a ray, although a ray along the same line would meet the box.
TEST(QueriesFromInside, DegenerateQueriesFindNothing) {
    TestEngine t;
    t.loadSceneJson(
        sceneWith(R"({"name": "Box", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]})"));
    RaycastHit hit;
    EXPECT_FALSE(physics::raycast(t.scene(), {0, 0, 0}, {0, 0, 0}, 10.0f, hit));
    EXPECT_FALSE(physics::raycast(t.scene(), {0, 0, 0}, {0, 0, 1}, 0.0f, hit));
    EXPECT_FALSE(physics::sphereCast(t.scene(), {0, 0, 0}, 0.0f, {0, 0, 1}, 10.0f, hit));
    // All three misses share one hit, so a single check here covers them all.
    EXPECT_EQ(hit.collider, nullptr) << "a miss leaves the hit untouched";
    // The direction has length 3 on purpose: callers need not pass a unit vector.
    EXPECT_TRUE(physics::raycast(t.scene(), {0, 0, 0}, {0, 0, 3}, 1e9f, hit))
        << "long rays are cut, not refused";
}

// Both queries must cope with a scene that never held a collider, giving a plain miss and an empty
// list.
TEST(QueriesFromInside, ASceneWithoutCollidersAnswersNothing) {
    TestEngine t;
    t.emptyScene();
    RaycastHit hit;
    EXPECT_FALSE(physics::raycast(t.scene(), {0, 0, 0}, {0, 0, 1}, 10.0f, hit));
    EXPECT_TRUE(physics::overlapSphere(t.scene(), {0, 0, 0}, 10.0f).empty());
}

}  // namespace
}  // namespace hunt::testing
