// Transform conventions: +Y up, +Z forward, +X right; Euler angles applied Z, X, Y, read back in [0, 360).

#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace hunt::testing {
namespace {

// Checks rotations, parenting, world matrices and the small math helpers against values worked out
// by hand or built by glm. Tests that need objects start their own TestEngine and an empty scene,
// so no transform carries over from one test to the next. Most results are compared component by
// component within an absolute tolerance, while the world matrix of a moving root is compared byte
// by byte.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, PositiveTurnsLookRightAndDown) {
    // A positive turn about Y swings forward (+Z) to the right (+X); the next line's positive turn
    // about X tips it down to -Y.
    expectNear(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    expectNear(quatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    // Z first, then X, then Y: a roll stays a roll after the turn.
    expectNear(quatFromEuler({0, 90, 90}) * Vec3(1, 0, 0), quatFromEuler({0, 90, 0}) * Vec3(0, 1, 0));
}

TEST(Transform, EulerAnglesReadBackInRange) {
    // Negative angles and whole extra turns must come back wrapped: -10 reads as 350, and 370 as
    // 10.
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 370, 0}, {80, 200, 5}, {0, 0, 0}};
    for (const Vec3& e : cases) {
        Vec3 back = eulerFromQuat(quatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Rotations are compared rather than angles, since different triples can mean the same
        // rotation: (-10, -20, -30) and (350, 340, 330), for one.
        EXPECT_LT(angleBetween(quatFromEuler(back), quatFromEuler(e)), 0.01f)
            << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, ChildrenFollowParentsAndReparentingKeepsWhatItShould) {
    TestEngine t;
    Scene& s = t.emptyScene();
    SceneObject& parent = s.createObject("Parent");
    SceneObject& child = s.createObject("Child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's quarter turn carries the child's local +Z offset of 2 onto world +X, giving 10
    // + 2 = 12.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    SceneObject& other = s.createObject("Other");
    other.transform().setPosition({0, 5, 0});
    // With true the child stays put in the world, so its local position becomes (12, 0, 0) - (0,
    // 5, 0) = (12, -5, 0).
    child.setParent(&other, true);
    expectNear(child.transform().position(), {12, 0, 0});
    // With false that local position is kept as it is, and the place in the world changes instead.
    child.setParent(&parent, false);
    expectNear(child.transform().localPosition(), {12, -5, 0});
}

// Moves that keep the rotation reuse the turned columns: the matrix must still be glm's, bit for bit
// (the sign of a zero included), as positions cross the axes and the turn or scale changes between.
TEST(Transform, WorldMatrixIsGlmsBitForBitAsARootMoves) {
    TestEngine t;
    Scene& s = t.emptyScene();
    SceneObject& o = s.createObject("Mover");
    SceneObject& reparented = s.createObject("Reparented");
    // Holds only for a root: the reference is built from the local values alone, while
    // localToWorld takes in any parent.
    auto expectGlms = [](const Transform& tr) {
        const Mat4 glms = glm::translate(Mat4(1.0f), tr.localPosition()) *
                          glm::mat4_cast(tr.localRotation()) * glm::scale(Mat4(1.0f), tr.localScale());
        const Mat4& ours = tr.localToWorld();
        // Bytes are compared because == treats 0 and -0 as equal and would miss a wrong sign.
        EXPECT_EQ(std::memcmp(&ours, &glms, sizeof(Mat4)), 0)
            << tr.localPosition().x << "," << tr.localPosition().y << "," << tr.localPosition().z;
    };
    const Vec3 turns[] = {{0, 0, 0}, {0, 90, 0}, {0, -90, 0}, {0, 180, 0}, {30, 45, 60}, {90, 0, 0}};
    const Vec3 scales[] = {{1, 1, 1}, {-1, 2, 0.5f}};
    // The first round takes x from zero through 0.5, -0.5, -0.5, 1.5 and 1.5, so it crosses the
    // axis both ways; the last step adds a negative zero.
    const Vec3 steps[] = {{0.5f, 0, 0}, {-1, 0, 0}, {0, -0.25f, 0.75f}, {2, 1, -3}, {-0.0f, 0, 0}};
    Transform& tr = o.transform();
    for (const Vec3& scale : scales) {
        tr.setLocalScale(scale);
        expectGlms(tr);
        for (const Vec3& turn : turns) {
            // The position is still the one the previous turn ended on, so this checks a changed
            // rotation at an old place.
            tr.setLocalEulerAngles(turn);
            expectGlms(tr);
            tr.setLocalPosition({-0.0f, 0.0f, -0.0f});
            expectGlms(tr);
            for (int round = 0; round < 3; ++round) {
                for (const Vec3& step : steps) {
                    // Rotation and scale stay fixed over these moves, which is the case where the
                    // turned columns are reused.
                    tr.setLocalPosition(tr.localPosition() + step);
                    expectGlms(tr);
                }
            }
        }
    }
    // A root that spent a while under a parent: its matrix was the product, not its own.
    Transform& r = reparented.transform();
    r.setLocalEulerAngles({0, 90, 0});
    r.setLocalPosition({1, 2, 3});
    expectGlms(r);
    reparented.setParent(&o, false);
    // Called for its effect, not its result: the matrix is worked out as a product with the
    // turned, scaled parent. Columns left over from that product would then fail the last check,
    // after a move that keeps the rotation.
    r.localToWorld();
    reparented.setParent(nullptr, false);
    r.setLocalPosition({-1, 2, 3});
    expectGlms(r);
}

TEST(Transform, RefusesValuesThatAreNotFiniteAndSaysSoOnce) {
    TestEngine t;
    EventLog::instance().setEcho(false);
    Scene& scene = t.emptyScene();
    SceneObject& o = scene.createObject("Boar");
    o.transform().setLocalPosition({1, 2, 3});
    o.transform().setLocalEulerAngles({0, 90, 0});
    o.transform().setLocalScale({2, 2, 2});
    const Mat4 before = o.transform().localToWorld();
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    o.transform().setLocalPosition({nan, 0, 0});
    o.transform().setPosition({0, inf, 0});
    o.transform().translate({0, 0, -inf});
    o.transform().setLocalRotation(Quat(nan, 0, 0, 0));
    // All four numbers are finite here, but a quaternion of zero length describes no rotation, so
    // it must be refused too.
    o.transform().setRotation(Quat(0, 0, 0, 0));
    o.transform().setLocalEulerAngles({0, inf, 0});
    o.transform().setLocalScale({1, nan, 1});
    // Exact equality also catches a NaN that slipped in, as NaN never equals anything.
    EXPECT_EQ(o.transform().localToWorld(), before);
    int lines = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        lines += e.kind == "log" && e.data["tag"] == "TRANSFORM";
    // Seven calls were refused on this one object, yet only the first may be logged.
    EXPECT_EQ(lines, 1);
    EventLog::instance().setEcho(true);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    TestEngine t;
    SceneObject& o = t.emptyScene().createObject("O");
    o.transform().setPosition({1, 1, 1});
    o.transform().lookAt({1, 1, 11});
    expectNear(o.transform().forward(), {0, 0, 1});
    // The argument is a point, not a direction: from (1, 1, 1) the target lies at (-10, 0, 0), so
    // forward is -X.
    o.transform().lookAt({-9, 1, 1});
    expectNear(o.transform().forward(), {-1, 0, 0});
    expectNear(o.transform().up(), {0, 1, 0});
}

TEST(MathHelpers, LerpAndRandomRangesIncludeTheirEnds) {
    // A factor outside 0 to 1 is clamped, so 2 gives the end value, not 20.
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
    Random r(7);
    bool sawLow = false, sawHigh = false;
    // With three possible values, 2000 draws make missing either end practically impossible, and
    // the fixed seed keeps the run repeatable.
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawLow |= v == 1;
        sawHigh |= v == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Drawing from the two in turn also shows that they share no state.
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000)) << "the same seed repeats";
}

}  // namespace
}  // namespace hunt::testing
