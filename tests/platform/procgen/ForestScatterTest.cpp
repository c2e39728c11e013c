// ForestScatter in a scene: fills its renderer when the scene wakes, copies its collider template
// at every place, shares the ground with the other scatters and keeps clear of keep-outs.

#include "TestEngine.h"

#include "platform/content/TemplateLibrary.h"
#include "platform/procgen/ForestScatter.h"
#include "platform/render/InstancedMeshRenderer.h"

#include <gtest/gtest.h>

namespace hunt {
namespace {

// Both scatters use the same heightmap and hang under one Ground object, so their places share one
// local space, offset from the world by (5, 0, 5). Only Trees names a collider template, which
// makes Bushes the case without copies. The seeds differ so that the two do not simply draw the
// same places.
const char* kScene = R"({"objects": [
  {"name": "Start", "position": [30, 0, 30], "components": [{"type": "ScatterKeepOut", "radius": 10}]},
  {"name": "Ground", "position": [5, 0, 5], "children": [
    {"name": "Trees", "components": [
      {"type": "InstancedMeshRenderer", "mesh": {"mesh": "pine", "height": 6}},
      {"type": "ForestScatter", "heightmap": {"heightmap": "hills", "size": 60, "resolution": 31, "height": 4},
       "rules": {"count": 40, "seed": 3, "woodland": 0, "spacing": 4}, "collider": {"template": "test_trunk"}}]},
    {"name": "Bushes", "components": [
      {"type": "InstancedMeshRenderer", "mesh": {"mesh": "bush"}},
      {"type": "ForestScatter", "heightmap": {"heightmap": "hills", "size": 60, "resolution": 31, "height": 4},
       "rules": {"count": 40, "seed": 4, "woodland": 0, "spacing": 3}}]}
  ]}
]})";

class ForestScatterScene : public ::testing::Test {
protected:
    // The template has to be registered before SetUp loads the scene, because the scatter copies
    // it while the scene wakes. Doing it in the install hook, as the engine is built, keeps that
    // order.
    testing::TestEngine engine{{.install = [](Engine& e, const std::filesystem::path&) {
        e.service<content::TemplateLibrary>().addFromJson(
            "test_trunk", R"({"object": {"name": "test_trunk", "tag": "wood"}})");
    }}};
    void SetUp() override { engine.loadSceneJson(kScene); }
    InstancedMeshRenderer& renderer(const char* path) { return engine.get<InstancedMeshRenderer>(path); }
};

// The renderer's instances and the copied trunks must match one to one and in the same order, so
// the loop compares them by index. It relies on the two counts having been found equal first.
TEST_F(ForestScatterScene, FillsItsRendererAndPutsAColliderAtEveryTree) {
    auto& trees = renderer("Ground/Trees");
    auto& scatter = engine.get<ForestScatter>("Ground/Trees");
    // More than half of the 40 trees asked for must find a place, despite the keep-out and the
    // spacing. Without this, an empty forest would pass the comparisons below.
    ASSERT_GT(scatter.placed(), 20);
    ASSERT_EQ(trees.instanceCount(), size_t(scatter.placed()));
    SceneObject& treesObject = engine.find("Ground/Trees");
    ASSERT_EQ(treesObject.children().size(), trees.instanceCount());
    for (size_t i = 0; i < trees.instanceCount(); ++i) {
        const MeshInstance& tree = trees.instances()[i];
        const SceneObject& trunk = *treesObject.children()[i];
        EXPECT_EQ(trunk.tag(), "wood");
        // Both positions are relative to the Trees object, so they must be equal exactly, with no
        // conversion through Ground's offset.
        EXPECT_EQ(trunk.transform().localPosition(), tree.position);
        EXPECT_NEAR(trunk.transform().localScale().x, tree.scale, 1e-6f);
    }
    EXPECT_TRUE(engine.find("Ground/Bushes").children().empty()) << "no collider template, no copies";
}

// Each plant claims half its spacing times its scale: 4 / 2 = 2 for a tree and 3 / 2 = 1.5 for a
// bush. At scale 1 a tree and a bush must stand at least 3.5 apart, less a small allowance for
// rounding. Changing a spacing in the scene means changing these factors too.
TEST_F(ForestScatterScene, ScattersKeepClearOfKeepOutsAndOfEachOther) {
    auto& trees = renderer("Ground/Trees");
    auto& bushes = renderer("Ground/Bushes");
    ASSERT_GT(bushes.instanceCount(), 0u);
    // The ground object sits at (5, 0, 5): the keep-out at world (30, 30) is local (25, 25).
    Vec2 keepOut(25, 25);
    for (const MeshInstance& t : trees.instances()) {
        // Distances are measured on the ground plane, so the y of this Vec2 holds z and
        // differences in height do not count.
        Vec2 pt(t.position.x, t.position.z);
        EXPECT_GE(glm::length(pt - keepOut), 10.0f);
        for (const MeshInstance& b : bushes.instances())
            ASSERT_GE(glm::length(pt - Vec2(b.position.x, b.position.z)),
                      2.0f * t.scale + 1.5f * b.scale - 1e-3f);
    }
}

TEST_F(ForestScatterScene, TheSameSceneGrowsTheSameForest) {
    // A copy, not a reference: the next load replaces the scene and the renderer that owns this
    // list.
    std::vector<MeshInstance> first = renderer("Ground/Trees").instances();
    engine.loadSceneJson(kScene, "again.json");
    const auto& second = renderer("Ground/Trees").instances();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, since the same seed and rules should repeat the same arithmetic and
        // not merely come close.
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].rotationY, second[i].rotationY);
    }
}

}  // namespace
}  // namespace hunt
