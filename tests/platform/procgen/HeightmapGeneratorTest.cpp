// The ground generators: repeatable from their seed, and the forest shaped as its layout says.

#include "GroundMeasures.h"

#include "platform/content/Heightmap.h"
#include "platform/core/Asset.h"
#include "platform/procgen/ForestLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hunt {
namespace {

using Json = nlohmann::ordered_json;

// The library hands out assets by kind and spec. The result is null if the asset is not a
// Heightmap.
std::shared_ptr<Heightmap> makeMap(const Json& spec) {
    return std::dynamic_pointer_cast<Heightmap>(AssetLibrary::get("heightmap", spec));
}

TEST(HillsHeightmap, FollowsItsParametersAndSeed) {
    Json spec = {{"heightmap", "hills"}, {"size", 80}, {"resolution", 33}, {"height", 12}, {"seed", 5}};
    auto map = makeMap(spec);
    ASSERT_EQ(map->resolution, 33);
    // The resolution counts samples along one side, not cells, so 33 gives 33 * 33 heights.
    ASSERT_EQ(map->heights.size(), size_t(33 * 33));
    EXPECT_FLOAT_EQ(map->size, 80.0f);
    EXPECT_GE(map->minHeight(), 0.0f);
    EXPECT_LE(map->maxHeight(), 12.0f);
    EXPECT_GT(map->maxHeight() - map->minHeight(), 2.0f) << "hills, not a plain";

    // Without this the next call could return the cached map, and comparing it with itself would
    // say nothing about the generator. The first map stays valid because `map` still shares
    // ownership of it.
    AssetLibrary::clearCache();
    EXPECT_EQ(makeMap(spec)->heights, map->heights);
    Json other = spec;
    other["seed"] = 6;
    // Only the seed differs, so a generator that ignored it would be caught here.
    EXPECT_NE(makeMap(other)->heights, map->heights);
}

class ForestMap : public ::testing::Test {
protected:
    // Has to be declared before `map` and `layout`: members are initialised in order of
    // declaration and both are built from it.
    Json spec = {{"heightmap", "forest"}, {"seed", 7}};
    std::shared_ptr<Heightmap> map = makeMap(spec);
    gen::ForestLayout layout = gen::forestLayout(spec);

    /// Mean slope (rise per metre) over the samples within `radius` of `centre`, or over all
    /// land above water when radius is 0.
    float meanSlope(Vec2 centre, float radius) const {
        double sum = 0;
        int n = 0;
        // Samples every 2.5 units and stays 2 units inside the edges of the map.
        for (float z = 2; z < map->size - 2; z += 2.5f) {
            for (float x = 2; x < map->size - 2; x += 2.5f) {
                if (radius > 0 && glm::length(Vec2(x, z) - centre) > radius) continue;
                if (radius == 0 && map->sample(x, z) < layout.waterLevel + 0.5f) continue;
                Vec3 n3 = map->normal(x, z);
                // Turns the unit normal into rise over run, the sine of the tilt divided by its
                // cosine. A normal with y = 0.8 gives 0.6 / 0.8 = 0.75, and level ground gives 0.
                sum += std::sqrt(1.0f - n3.y * n3.y) / n3.y;
                ++n;
            }
        }
        // Gives 0 when no sample qualified, instead of dividing by zero.
        return n ? float(sum / n) : 0.0f;
    }
};

TEST_F(ForestMap, HasALakeBasinBelowTheWaterLevel) {
    EXPECT_FLOAT_EQ(map->size, 400.0f);
    Vec2 c = layout.lakeCentre;
    EXPECT_LT(map->sample(c.x, c.y), layout.waterLevel - 2.0f);
    // Under water over a good part of the lake's radius, dry land well beyond it.
    int wet = 0, total = 0;
    // Goes once round the lake in 21 steps. At each angle the point at half the radius must be
    // wet, and the one at two and a half radii must be dry.
    for (float a = 0; a < 6.28f; a += 0.3f) {
        Vec2 p = c + Vec2(std::cos(a), std::sin(a)) * layout.lakeRadius * 0.5f;
        wet += map->sample(p.x, p.y) < layout.waterLevel;
        ++total;
        Vec2 far = c + Vec2(std::cos(a), std::sin(a)) * layout.lakeRadius * 2.5f;
        EXPECT_GT(map->sample(far.x, far.y), layout.waterLevel);
    }
    EXPECT_EQ(wet, total);
}

TEST_F(ForestMap, ItsEdgesRiseAboveItsMeanAndItsClearingsAreFlatter) {
    EXPECT_GT(testing::edgeRise(*map), 8.0);
    // A radius of 0 selects all land above water, and the centre is then not used.
    float land = meanSlope(Vec2(0.0f), 0.0f);
    for (const gen::Clearing& c : layout.clearings) {
        // Only the inner half of the clearing is measured, so its rim, where the ground may
        // already blend into the hills, does not count.
        EXPECT_LT(meanSlope(c.centre, c.radius * 0.5f), land)
            << "clearing at " << c.centre.x << ", " << c.centre.y;
        EXPECT_GT(map->sample(c.centre.x, c.centre.y), layout.waterLevel + 0.5f);
    }
}

TEST_F(ForestMap, LayoutComesFromTheSpecAndScalesWithTheSize) {
    Json custom = {{"heightmap", "forest"},
                   {"size", 200},
                   {"lake", {50, 60, 20}},
                   {"clearings", {{100, 100, 15}}},
                   {"waterLevel", 2}};
    // The lake and each clearing are given as x, z and radius, so the last number of each triple
    // is what the radius checks read back.
    gen::ForestLayout l = gen::forestLayout(custom);
    EXPECT_EQ(l.lakeCentre, Vec2(50, 60));
    EXPECT_FLOAT_EQ(l.lakeRadius, 20.0f);
    ASSERT_EQ(l.clearings.size(), 1u);
    EXPECT_FLOAT_EQ(l.clearings[0].radius, 15.0f);
    auto small = makeMap(custom);
    EXPECT_LT(small->sample(50, 60), 2.0f);
    // With no lake in the spec, the radius follows the size: 200 is half of the fixture's 400, so
    // the lake is half as wide.
    EXPECT_FLOAT_EQ(gen::forestLayout(Json{{"heightmap", "forest"}, {"size", 200}}).lakeRadius,
                    layout.lakeRadius * 0.5f);
    // Nothing grows in a clearing or the lake.
    EXPECT_FLOAT_EQ(l.woodland(Vec2(100, 100)), 0.0f);
    EXPECT_FLOAT_EQ(l.woodland(Vec2(50, 60)), 0.0f);
}

}  // namespace
}  // namespace hunt
