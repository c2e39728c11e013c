// The first hunting ground as a scene: everything the hunt looks for is there, the forest has
// grown where it should, the animals stand on the ground and the first view looks over a clearing.

#include "StoreServices.h"
#include "TestEngine.h"

#include "platform/content/Heightmap.h"
#include "platform/content/Mesh.h"
#include "platform/core/TypeRegistry.h"
#include "platform/procgen/ForestLayout.h"
#include "platform/procgen/ForestScatter.h"
#include "platform/procgen/ScatterPlacement.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Water.h"
#include "platform/rig/RigPoser.h"

#include <gtest/gtest.h>

#include <map>

namespace hunt {
namespace {

/// The scene is loaded once for all cases: they only look at it.
class HuntForest : public ::testing::Test {
protected:
    // Returning early leaves `engine` null, which SetUp reads as the sign to skip each case.
    static void SetUpTestSuite() {
        if (!TypeRegistry::instance().find("NavMeshSurface") ||
            !TypeRegistry::instance().find("TerrainCollider"))
            return;
        engine = std::make_unique<testing::TestEngine>(
            testing::TestEngineOptions{12345, 1.0f / 60.0f, testing::installStores});
        engine->loadScene("hunt_forest");
    }
    // Takes the engine down while the test program is still running normally, rather than among
    // the static objects at exit.
    static void TearDownTestSuite() { engine.reset(); }
    void SetUp() override {
        if (!engine) GTEST_SKIP() << "needs the physics and navigation modules";
        // Any scatter will do as the source of the ground. The layout is then worked out from that
        // heightmap's own spec, so the checks follow the scene's seed and size without repeating
        // them. A failure here keeps the test body from running.
        auto* scatter = engine->scene().findObjectOfType<ForestScatter>();
        ASSERT_TRUE(scatter && scatter->heightmap);
        ground = scatter->heightmap;
        layout = gen::forestLayout(ground->spec());
    }
    Scene& scene() { return engine->scene(); }

    // Static, because GoogleTest makes a new fixture object for every case. A case that changed
    // the scene would pass that change on to the ones after it.
    static std::unique_ptr<testing::TestEngine> engine;
    std::shared_ptr<Heightmap> ground;
    gen::ForestLayout layout;
};
std::unique_ptr<testing::TestEngine> HuntForest::engine;

TEST_F(HuntForest, HoldsWhatTheHuntLooksFor) {
    SceneObject* camera = scene().findWithTag("MainCamera");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->name(), "Main Camera");
    EXPECT_TRUE(camera->getComponent<Camera>());
    EXPECT_GE(scene().findAllWithTag("Respawn").size(), 1u);
    EXPECT_GE(scene().findAllWithTag("escape").size(), 4u);
    // rfind with position 0 can match only at the start, so this checks that the name begins with
    // "EscapePoint" and allows any ending.
    for (SceneObject* e : scene().findAllWithTag("escape")) EXPECT_EQ(e->name().rfind("EscapePoint", 0), 0u);
    auto* settings = scene().findObjectOfType<RenderSettings>();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->fog);
    auto* water = scene().findObjectOfType<Water>();
    ASSERT_TRUE(water);
    EXPECT_NEAR(water->height(), layout.waterLevel, 1e-3f);

    std::map<std::string, int> species;
    // Hidden ones too: the mission table shows only the played mission's animals.
    for (RigPoser* p : scene().findObjectsOfType<RigPoser>(true)) ++species[p->species];
    // Indexing the map adds a missing species with a count of 0, so one that is absent fails the
    // check like one with too few.
    for (const char* s : {"wolf", "boar", "fox", "stag", "rabbit", "eagle"}) EXPECT_GE(species[s], 2) << s;
}

// Adds up the plants over all scatters, since one kind may be spread over several of them, and
// checks every single instance for dry ground.
TEST_F(HuntForest, TheForestGrowsOnDryLandAndLeavesTheStartsAndEscapesClear) {
    size_t trees = 0, grass = 0;
    // Holds x and z of every start and escape point in world space. The instance positions below
    // are compared with these as they are, so the check counts on the scatters adding no offset of
    // their own.
    std::vector<Vec2> clear;
    for (const char* tag : {"Respawn", "escape"})
        for (SceneObject* o : scene().findAllWithTag(tag))
            clear.push_back(Vec2(o->transform().position().x, o->transform().position().z));
    for (ForestScatter* s : scene().findObjectsOfType<ForestScatter>()) {
        auto* r = s->getComponent<InstancedMeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        std::string kind = r->mesh->spec().value("mesh", "");
        if (kind == "pine" || kind == "broadleaf") trees += r->instanceCount();
        if (kind == "grass") grass += r->instanceCount();
        for (const MeshInstance& i : r->instances()) {
            ASSERT_GT(gen::groundHeight(*ground, i.position.x, i.position.z), layout.waterLevel);
            // Scatters without spacing may grow right up to the starts and escapes, but have
            // already been checked for dry ground.
            if (s->rules.spacing <= 0) continue;
            // ASSERT rather than EXPECT, so that one misplaced scatter does not print thousands of
            // failures.
            for (Vec2 c : clear) ASSERT_GT(glm::length(Vec2(i.position.x, i.position.z) - c), 4.0f) << kind;
        }
    }
    EXPECT_GT(trees, 1500u);
    EXPECT_GT(grass, 5000u);
}

// Looks only at the animals that are shown, unlike the count of species above, which asks for
// hidden ones as well.
TEST_F(HuntForest, AnimalsStandOnTheGroundAndEaglesFlyAboveIt) {
    for (RigPoser* p : scene().findObjectsOfType<RigPoser>()) {
        Vec3 at = p->transform().position();
        float h = gen::groundHeight(*ground, at.x, at.z);
        if (p->species == "eagle") {
            // Eagles are measured against the ground beneath them and must be more than 15 above
            // it. The checks for standing animals are then skipped.
            EXPECT_GT(at.y, h + 15.0f) << p->object().name();
            continue;
        }
        EXPECT_NEAR(at.y, h, 0.05f) << p->object().name();
        // Checks the ground's height, not the animal's, and keeps a margin of 0.5 over the water
        // so that nobody stands right at the shore.
        EXPECT_GT(h, layout.waterLevel + 0.5f) << p->object().name() << " stands on dry land";
    }
}

TEST_F(HuntForest, TheFirstViewLooksOverAClearing) {
    Transform& camera = scene().findWithTag("MainCamera")->transform();
    // Walk along the view until it meets the ground; it should land in the open, in a clearing.
    Vec3 p = camera.position(), dir = camera.forward();
    // Allows a view that is level or tilted up very slightly, since the limit is 0.05 and not 0.
    ASSERT_LT(dir.y, 0.05f) << "looking at the ground, not the sky";
    float openAhead = 0;
    // Only the x and z of the view are used, so the steps shrink when it points down: with a
    // horizontal part of 0.9, the last step at 79 looks about 71 ahead.
    for (float d = 5; d < 80; d += 1) {
        Vec3 q = p + Vec3(dir.x, 0, dir.z) * d;
        // Keeps the best value along the way, so one point well inside a clearing is enough and
        // trees before or behind it do not matter.
        openAhead = std::max(openAhead, layout.clearingWeight(Vec2(q.x, q.z)));
    }
    EXPECT_GT(openAhead, 0.9f);
}

}  // namespace
}  // namespace hunt
