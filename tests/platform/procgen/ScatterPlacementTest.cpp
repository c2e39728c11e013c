// Where the forest's plants go: only on dry, not too steep ground, out of the clearings, in the
// woods or the open as asked, keeping their distance, the same places every time.

#include "platform/content/Heightmap.h"
#include "platform/core/Asset.h"
#include "platform/procgen/ScatterPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hunt {
namespace {

using Json = nlohmann::ordered_json;

// Checks where scattered plants land on a generated forest, and that ground height follows the
// terrain's triangles. The fixture builds the heightmap and the forest layout from one spec, so
// both describe the same forest; spec is declared first because the other two members are
// initialised from it. place() runs the rules in a fresh occupancy, which keeps its results
// independent of earlier calls, while the sharing test passes one occupancy through two scatters.
// The ground height test needs no forest and uses a single hand-made cell.
class ForestScatterRules : public ::testing::Test {
protected:
    Json spec = {{"heightmap", "forest"}, {"seed", 7}, {"resolution", 161}};
    std::shared_ptr<Heightmap> ground =
        std::dynamic_pointer_cast<Heightmap>(AssetLibrary::get("heightmap", spec));
    std::optional<gen::ForestLayout> layout = gen::forestLayout(spec);

    std::vector<gen::ScatterPlace> place(const gen::ScatterRules& rules) {
        gen::ScatterOccupancy room;
        return gen::scatterPlaces(*ground, layout, rules, room);
    }
    // Averages the layout's woodland value at the places' x and z. No places gives 0 rather than a
    // division by zero.
    float meanWoodland(const std::vector<gen::ScatterPlace>& places) const {
        double sum = 0;
        for (const auto& p : places) sum += layout->woodland(Vec2(p.position.x, p.position.z));
        return places.empty() ? 0.0f : float(sum / double(places.size()));
    }
};

TEST_F(ForestScatterRules, TreesStandOnDryGentleGroundOutsideClearingsAndApart) {
    gen::ScatterRules trees;
    trees.count = 600;
    trees.seed = 4;
    trees.spacing = 4.0f;
    trees.maxSlope = 30.0f;
    trees.sink = 0.2f;
    auto places = place(trees);
    // The count is a request: as many as 99 of the 600 may find no place. The floor also keeps the
    // loops below from passing on an empty list.
    ASSERT_GT(places.size(), 500u);
    for (size_t i = 0; i < places.size(); ++i) {
        const auto& p = places[i];
        Vec2 at(p.position.x, p.position.z);
        float h = gen::groundHeight(*ground, at.x, at.y);
        ASSERT_GT(h, layout->waterLevel + trees.waterMargin - 1e-3f);
        ASSERT_NEAR(p.position.y, h - trees.sink * p.scale, 1e-4f) << "on the ground, sunk a little";
        // The y of a unit normal is the cosine of the slope, so at most 30 degrees means a y of at
        // least about 0.866.
        ASSERT_GE(ground->normal(at.x, at.y).y, std::cos(30.0f * kDegToRad) - 1e-4f);
        ASSERT_LE(layout->clearingWeight(at), 0.25f);
        ASSERT_GE(p.scale, trees.minScale);
        ASSERT_LE(p.scale, trees.maxScale);
        for (size_t k = 0; k < i; ++k) {
            // Each plant claims half the spacing times its own scale: scales of 0.8 and 1.2 need
            // 4.0 * 0.5 * 2.0 = 4 between them. As k stays below i, each pair is measured once.
            float room = trees.spacing * 0.5f * (p.scale + places[k].scale);
            ASSERT_GE(glm::length(at - Vec2(places[k].position.x, places[k].position.z)), room - 1e-3f);
        }
    }
    // The same rules give the same forest.
    auto again = place(trees);
    // Sizes are compared first because the loop indexes both lists. The positions must then match
    // exactly, without a tolerance.
    ASSERT_EQ(again.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) ASSERT_EQ(again[i].position, places[i].position);
}

TEST_F(ForestScatterRules, WoodlandPreferenceSendsPlantsIntoTheWoodsOrTheOpen) {
    gen::ScatterRules woods, open, anywhere;
    woods.count = open.count = anywhere.count = 1500;
    // With no spacing to keep, crowding cannot push plants off the ground they prefer, so the
    // averages show the preference itself.
    woods.spacing = open.spacing = anywhere.spacing = 0.0f;
    woods.woodland = 1.0f;
    open.woodland = -1.0f;
    anywhere.woodland = 0.0f;
    open.inClearings = anywhere.inClearings = true;
    auto inWoods = place(woods), inOpen = place(open);
    // The run without a preference is the baseline; the other two must fall more than 0.15 to
    // either side of it.
    float even = meanWoodland(place(anywhere));
    EXPECT_GT(meanWoodland(inWoods), even + 0.15f);
    EXPECT_LT(meanWoodland(inOpen), even - 0.15f);
    int inAClearing = 0;
    for (const auto& p : inOpen)
        inAClearing += layout->clearingWeight(Vec2(p.position.x, p.position.z)) > 0.5f;
    EXPECT_GT(inAClearing, 0) << "grass grows in the clearings";
}

TEST_F(ForestScatterRules, ScattersShareTheRoomAndKeepOutOfTakenCircles) {
    gen::ScatterOccupancy room;
    Vec2 start(118, 100);
    // Taken before either scatter runs, the circle is one entry of the room, hence the 1 in the
    // size check.
    room.add(start, 7.0f);
    gen::ScatterRules trees;
    trees.count = 800;
    trees.spacing = 4.0f;
    auto first = gen::scatterPlaces(*ground, layout, trees, room);
    // A new seed with the same room: the second scatter must fit its plants in between those of
    // the first.
    trees.seed = 99;
    auto second = gen::scatterPlaces(*ground, layout, trees, room);
    EXPECT_EQ(room.size(), 1 + first.size() + second.size());
    for (const auto& b : second) {
        Vec2 pb(b.position.x, b.position.z);
        EXPECT_GE(glm::length(pb - start), 7.0f);
        for (const auto& a : first)
            ASSERT_GE(glm::length(pb - Vec2(a.position.x, a.position.z)), 2.0f * (a.scale + b.scale) - 1e-3f);
    }
}

TEST(GroundHeight, FollowsTheTrianglesOfEachCell) {
    Heightmap map;
    map.size = 2.0f;
    map.resolution = 2;
    // Corners 0, 0 / 0, 4 across the diagonal from (1, 0) to (0, 1): a fold, not a blend.
    map.heights = {0.0f, 0.0f, 0.0f, 4.0f};
    EXPECT_FLOAT_EQ(gen::groundHeight(map, 0.5f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(gen::groundHeight(map, 1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(gen::groundHeight(map, 2.0f, 2.0f), 4.0f);
    // Beyond the diagonal the ground is a plane rising to the raised corner. At 0.75 of the cell
    // each way that is 4 * (0.75 + 0.75 - 1) = 2, where a bilinear blend would give 4 * 0.75 *
    // 0.75 = 2.25.
    EXPECT_FLOAT_EQ(gen::groundHeight(map, 1.5f, 1.5f), 2.0f);
    // On the fold the triangles give 0, so sample() cannot stand in for groundHeight() where
    // things must touch the ground.
    EXPECT_NE(gen::groundHeight(map, 1.0f, 1.0f), map.sample(1.0f, 1.0f));
}

}  // namespace
}  // namespace hunt
