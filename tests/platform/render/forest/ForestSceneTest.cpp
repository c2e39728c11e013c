// The first hunting ground drawn through the offscreen driver: sky above the horizon, ground
// below it, and a picture with detail in it rather than one flat colour.

#include "RenderFixture.h"  // from the folder above
#include "StoreServices.h"

#include "platform/content/ContentPaths.h"
#include "platform/core/TypeRegistry.h"

#include <filesystem>

namespace hunt::testing {
namespace {

/// The hunt scene's game components read the saved state: the stores a run of the game has.
class ForestTest : public RenderTest {
protected:
    TestEngineOptions engineOptions() const override { return {12345, 1.0f / 60.0f, installStores}; }
};

TEST_F(ForestTest, SceneShowsSkyAboveAndGroundBelow) {
    if (!std::filesystem::exists(content::contentPath("scenes/hunt_forest.json")))
        GTEST_SKIP() << "the forest scene is not in the content yet";
    for (const char* type : {"ForestScatter", "TerrainCollider", "NavMeshSurface", "RigPoser"})
        if (!TypeRegistry::instance().find(type)) GTEST_SKIP() << type << " is not built yet";
    test().loadScene("hunt_forest");
    Frame f = render(3);
    std::filesystem::create_directories(content::generatedDir());
    EXPECT_TRUE(renderer().saveScreenshot((content::generatedDir() / "forest_test.png").string()));

    Vec3 sky = f.average(0.0f, 0.85f, 1.0f, 1.0f);
    Vec3 ground = f.average(0.0f, 0.0f, 1.0f, 0.2f);
    EXPECT_GT(sky.b, sky.r) << "a blue sky at the top";
    EXPECT_GT(sky.r + sky.g + sky.b, ground.r + ground.g + ground.b) << "the sky is brighter than the ground";
    EXPECT_LT(ground.b, ground.g) << "the ground below is not sky-coloured";
    EXPECT_GT(f.variance(0, 0, 1, 1), 0.002f) << "not one flat colour";
}

}  // namespace
}  // namespace hunt::testing
