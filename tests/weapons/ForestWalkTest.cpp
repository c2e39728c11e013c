// The hunter on the forest map: walking its hills on the ground, stopped by the trees, kept on the
// map at its edge and out of the lake beyond wading depth; the surfaces its shots can strike.

#include "StoreServices.h"
#include "TestEngine.h"
#include "hunt/controlsconfig.h"
#include "hunt/levelcontroller.h"
#include "weapons/FirstPersonController.h"
#include "wildlife/animalHealth.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Water.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace hunt::testing {
namespace {

// Drives the hunter through the forest scene with simulated keys and checks where its body ends up
// against downward rays cast on the terrain. The fixture loads the scene and closes the info panel
// before a test starts, then placeFacing sets the body down and turns it, and walk holds the
// forward key while frames run. Two of the tests don't walk at all and inspect the loaded missions
// and colliders instead.
class ForestWalk : public ::testing::Test {
protected:
    ForestWalk() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {}
    void SetUp() override {
        // The skip returns from SetUp, so without the map nothing below is loaded and the test
        // body doesn't run.
        if (!std::filesystem::exists("content/scenes/hunt_forest.json")) GTEST_SKIP() << "no forest map";
        t.loadScene("hunt_forest");
        t.get<controlsconfig>("Player/HUD").infoclose();
        t.stepSeconds(1.2);
    }
    Transform& body() { return t.find("Player").transform(); }
    FirstPersonController& fps() { return t.get<FirstPersonController>("Player"); }
    Input& input() { return t.engine().service<Input>(); }
    // The ray starts 50 above the point and is 100 long, so it finds terrain up to 50 above or
    // below the given height. The mask keeps trees and rocks on other layers from counting as
    // ground. A miss fails the test, and the returned height then means nothing.
    float groundAt(Vec3 p) {
        RaycastHit hit;
        EXPECT_TRUE(physics::raycast(t.scene(), p + Vec3(0, 50, 0), {0, -1, 0}, 100, hit,
                                     layers::mask(layers::byName("Terrain"))));
        return hit.point.y;
    }
    /// Puts the hunter at `at` (on the ground there), looking at `towards`.
    void placeFacing(Vec3 at, Vec3 towards) {
        body().setPosition(at);
        t.step(5);
        // The height passed in is replaced, once the five frames have settled the body, so the
        // look is about level on any slope.
        towards.y = body().position().y + 1.7f;
        fps().lookTowards(towards);
        t.step();
    }
    /// Holds W for `seconds`, calling `each` every frame.
    void walk(double seconds, const std::function<void()>& each = {}) {
        input().keyDown("w");
        // The callback runs after the step, so it sees the position that frame produced.
        for (double s = 0; s < seconds; s += t.frameTime()) {
            t.step();
            if (each) each();
        }
        // The extra frame lets the release take effect before the caller measures or places the
        // hunter again.
        input().keyUp("w");
        t.step();
    }
    // Horizontal distance only, so climbing or descending adds nothing.
    static float flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
    TestEngine t;
};

TEST_F(ForestWalk, WalksTheHillsWithItsFeetOnTheGround) {
    const Vec3 start = body().position();
    EXPECT_NEAR(start.y, groundAt(start), 0.05f) << "the mission starts it on the ground";
    int frames = 0, grounded = 0;
    walk(6.0, [&] {
        ++frames;
        grounded += t.get<CharacterController>("Player").isGrounded();
        // A failed ASSERT inside the lambda leaves only the lambda; the walk itself goes on.
        ASSERT_NEAR(body().position().y, groundAt(body().position()), 0.15f);
    });
    EXPECT_GT(flat(body().position(), start), 12.0f) << "about 3 m/s";
    // Six seconds are about 360 frames, so more than 324 must be grounded; brief hops over bumps
    // are tolerated.
    EXPECT_GT(grounded, frames * 9 / 10);
}

TEST_F(ForestWalk, EveryMissionStartsOnTheGroundAShortWalkFromItsTargetsFacingThem) {
    const auto& levels = t.get<levelcontroller>("Missions").levels;
    ASSERT_EQ(levels.size(), 12u);
    for (const levelbased& mission : levels) {
        SCOPED_TRACE("mission " + std::to_string(mission.levelnumber));
        ASSERT_TRUE(mission.playerpos);
        const Transform& marker = mission.playerpos->transform();
        EXPECT_NEAR(marker.position().y, groundAt(marker.position()), 0.02f) << "on the ground";
        // The huge start value makes a mission without targets fail the distance check below.
        float nearest = 1e9f, off = 0.0f;
        for (const Ref<animalHealth>& target : mission.tokil) {
            const Vec3 to = target->transform().position() - marker.position();
            if (glm::length(to) >= nearest) continue;
            nearest = glm::length(to);
            // Zeroing y on both vectors compares headings only, so a target uphill isn't counted
            // as off to the side.
            off = angleBetween(marker.forward() * Vec3(1, 0, 1), to * Vec3(1, 0, 1));
        }
        EXPECT_LT(nearest, 60.0f) << "within a short walk and well within a rifle's reach";
        EXPECT_LT(off, 15.0f) << "facing it";
    }
}

TEST_F(ForestWalk, ItsCollidersCarryEverySurfaceTheRifleTellsApart) {
    std::set<std::string> tags;
    for (Collider* c : t.scene().findObjectsOfType<Collider>()) tags.insert(c->object().tag());
    for (const char* surface : {"rock", "wood", "leaves", "water", "metal"})
        EXPECT_TRUE(tags.count(surface)) << "no collider strikes " << surface;
}

TEST_F(ForestWalk, TreesStopIt) {
    // A pine with nothing else around it, approached from 4 m away.
    CapsuleCollider* trunk = nullptr;
    for (CapsuleCollider* c : t.scene().findObjectsOfType<CapsuleCollider>()) {
        if (c->object().tag() != "wood") continue;
        const Vec3 p = c->transform().position();
        if (p.x < 50 || p.x > 350 || p.z < 50 || p.z > 350) continue;
        const Vec3 from = p + Vec3(-4, 0, 0);
        // The sphere sits halfway between start and trunk, 2 m up, and spans x from 4.5 m before
        // the trunk to 0.5 m past it. Exactly one wooden collider inside means the trunk itself
        // and no other tree in the way.
        auto near = physics::overlapSphere(t.scene(), from + Vec3(2, 2, 0), 2.5f);
        if (std::count_if(near.begin(), near.end(),
                          [&](Collider* n) { return n->object().tag() == "wood"; }) == 1) {
            trunk = c;
            break;
        }
    }
    ASSERT_NE(trunk, nullptr);
    const Vec3 axis = trunk->transform().position();
    placeFacing(axis + Vec3(-4, 0, 0), axis);
    walk(4.0);
    // Distance between the two centres at contact: the trunk's scaled radius plus 0.35 for the
    // hunter. A radius of 0.3 at scale 1 gives 0.65.
    const float reach = trunk->radius() * trunk->transform().lossyScale().x + 0.35f;
    EXPECT_GE(flat(body().position(), axis), reach - 0.02f);
    EXPECT_LT(flat(body().position(), axis), reach + 0.3f) << "it walked up to the trunk";
}

TEST_F(ForestWalk, TheMapsEdgeKeepsItIn) {
    struct Case {
        // Both starts are 6 m inside an edge and look 50 m beyond it, so twelve seconds are ample
        // to reach it.
        Vec3 from, towards;
    } cases[] = {{{6, 0, 200}, {-50, 0, 200}}, {{200, 0, 394}, {200, 0, 450}}};
    for (const Case& c : cases) {
        placeFacing(c.from, c.towards);
        input().keyDown("left shift");
        walk(12.0);
        input().keyUp("left shift");
        const Vec3 p = body().position();
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 400.0f);
        EXPECT_GE(p.z, 0.0f);
        EXPECT_LE(p.z, 400.0f);
        EXPECT_NEAR(p.y, groundAt(p), 0.2f) << "still on its feet";
    }
}

TEST_F(ForestWalk, ItWadesNoDeeperThanItsWadingDepth) {
    Water& lake = t.get<Water>("Lake");
    const Vec3 shore(215, 0, 215), centre = lake.transform().position();
    placeFacing(shore, centre);
    const Vec3 start = body().position();
    // Depth is the water level minus the ground under the hunter; on dry land it is negative and
    // passes.
    walk(15.0, [&] { ASSERT_LE(lake.height() - groundAt(body().position()), fps().m_WadeDepth + 0.05f); });
    // Without this, a hunter that never moved would pass the depth check.
    EXPECT_GT(flat(body().position(), start), 3.0f) << "it walked down to the water";
}

}  // namespace
}  // namespace hunt::testing
