// The mountain, the marsh and the valley: each ground's water lies where its plan says and nowhere
// else, ridges close it in, its plan keeps trees out of its open ground, and its look is its own
// (snow on the mountain, reeds along the marsh's shores).

#include "GroundMeasures.h"

#include "platform/content/Heightmap.h"
#include "platform/content/Mesh.h"
#include "platform/core/Asset.h"
#include "platform/procgen/MarshLayout.h"
#include "platform/procgen/MountainLayout.h"
#include "platform/procgen/ScatterPlacement.h"
#include "platform/procgen/ValleyLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace hunt {
namespace {

using Json = nlohmann::ordered_json;

std::shared_ptr<Heightmap> makeMap(const Json& spec) {
    return std::dynamic_pointer_cast<Heightmap>(AssetLibrary::get("heightmap", spec));
}

struct GroundCase {
    const char* name;
    Json spec;
    /// Points that lie under the ground's water: the middle of its tarn, river or pond.
    std::vector<Vec2> wet;
    /// Points of its open ground: dry, gentle, free of trees.
    std::vector<Vec2> open;
    /// Whether a point lies in or beside one of its waters.
    std::function<bool(Vec2)> byWater;
};

void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

std::vector<GroundCase> groundCases() {
    gen::MountainLayout mountain = gen::mountainLayout(Json{{"heightmap", "mountain"}});
    gen::MarshLayout marsh = gen::marshLayout(Json{{"heightmap", "marsh"}});
    gen::ValleyLayout valley = gen::valleyLayout(Json{{"heightmap", "valley"}});
    auto centres = [](const std::vector<gen::Clearing>& list) {
        std::vector<Vec2> out;
        for (const gen::Clearing& c : list) out.push_back(c.centre);
        return out;
    };
    std::vector<Vec2> marshWet = centres(marsh.pools);
    // The river's middle, halfway along each stretch inside the map.
    for (size_t i = 1; i + 2 < marsh.river.size(); ++i)
        marshWet.push_back((marsh.river[i] + marsh.river[i + 1]) * 0.5f);
    return {
        {"mountain",
         {{"heightmap", "mountain"}, {"seed", 11}},
         {mountain.tarnCentre},
         centres(mountain.meadows),
         [mountain](Vec2 p) { return mountain.tarnDistance(p) < 1.2f; }},
        {"marsh",
         {{"heightmap", "marsh"}, {"seed", 5}},
         marshWet,
         centres(marsh.meadows),
         [marsh](Vec2 p) { return marsh.shoreDistance(p) < 3.0f; }},
        {"valley",
         {{"heightmap", "valley"}, {"seed", 3}},
         {valley.pondCentre},
         centres(valley.meadows),
         [valley](Vec2 p) { return valley.pondDistance(p) < 1.2f; }},
    };
}

class HuntingGround : public ::testing::TestWithParam<GroundCase> {
protected:
    const GroundCase& ground = GetParam();
    std::shared_ptr<Heightmap> map = makeMap(ground.spec);
    std::unique_ptr<gen::GroundPlan> plan = gen::groundPlan(ground.spec);
};

TEST_P(HuntingGround, HoldsWaterOnlyWhereItsPlanPutsIt) {
    ASSERT_TRUE(plan);
    const float water = plan->waterHeight();
    for (Vec2 p : ground.wet)
        EXPECT_LT(gen::groundHeight(*map, p.x, p.y), water - 1.0f) << p.x << ", " << p.y;
    for (Vec2 p : ground.open)
        EXPECT_GT(gen::groundHeight(*map, p.x, p.y), water + 0.5f) << p.x << ", " << p.y;
    // Below the water is only ground near something wet: no stray puddles over the map, which the
    // navigation bake would cut out of the walkable ground.
    int stray = 0;
    for (float z = 5; z < map->size - 5; z += 5)
        for (float x = 5; x < map->size - 5; x += 5)
            if (gen::groundHeight(*map, x, z) < water && !ground.byWater(Vec2(x, z))) ++stray;
    EXPECT_EQ(stray, 0);
}

TEST_P(HuntingGround, RidgesCloseItInAndItsOpenGroundIsGentleAndClearOfTrees) {
    EXPECT_GT(testing::edgeRise(*map), 5.0);
    for (Vec2 p : ground.open) {
        EXPECT_GT(plan->clearingWeight(p), 0.9f) << p.x << ", " << p.y;
        EXPECT_FLOAT_EQ(plan->woodland(p), 0.0f) << p.x << ", " << p.y;
        EXPECT_GT(map->normal(p.x, p.y).y, std::cos(20.0f * kDegToRad)) << p.x << ", " << p.y;
    }
    for (Vec2 p : ground.wet) EXPECT_FLOAT_EQ(plan->woodland(p), 0.0f) << p.x << ", " << p.y;
}

TEST_P(HuntingGround, IsTheSameGroundEveryTimeAndAnotherWithAnotherSeed) {
    AssetLibrary::clearCache();
    EXPECT_EQ(makeMap(ground.spec)->heights, map->heights);
    Json other = ground.spec;
    other["seed"] = 99;
    EXPECT_NE(makeMap(other)->heights, map->heights);
}

INSTANTIATE_TEST_SUITE_P(Grounds, HuntingGround, ::testing::ValuesIn(groundCases()),
                         [](const auto& info) { return std::string(info.param.name); });

float brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

TEST(MountainLook, SnowLiesWhereTheSlopeHoldsItAndOnThePinesAndRocks) {
    Json spec = {{"heightmap", "mountain"}};
    auto plan = gen::groundPlan(spec);
    gen::MountainLayout layout = gen::mountainLayout(spec);
    const Vec2 meadow = layout.meadows.front().centre;
    const float water = plan->waterHeight();
    EXPECT_GT(brightness(plan->groundColour(meadow, water + 5, Vec3(0, 1, 0), water)), 0.8f);
    Vec3 crag = glm::normalize(Vec3(1, 0.5f, 0));
    EXPECT_LT(brightness(plan->groundColour(meadow, water + 5, crag, water)), 0.55f);

    auto whiteFaces = [](const Mesh& m) {
        int white = 0;
        for (const MeshVertex& v : m.vertices) white += brightness(v.color) > 0.85f;
        return white;
    };
    auto plain =
        std::dynamic_pointer_cast<Mesh>(AssetLibrary::get("mesh", Json{{"mesh", "pine"}, {"seed", 3}}));
    auto snowy = std::dynamic_pointer_cast<Mesh>(
        AssetLibrary::get("mesh", Json{{"mesh", "pine"}, {"seed", 3}, {"snow", 0.8}}));
    EXPECT_EQ(whiteFaces(*plain), 0);
    EXPECT_GT(whiteFaces(*snowy), 20);

    // A snow-capped boulder keeps the shape its collider is made from.
    auto rock = std::dynamic_pointer_cast<Mesh>(
        AssetLibrary::get("mesh", Json{{"mesh", "rock"}, {"size", 2.6}, {"seed", 3}}));
    auto capped = std::dynamic_pointer_cast<Mesh>(AssetLibrary::get(
        "mesh", Json{{"mesh", "rock"}, {"size", 2.6}, {"seed", 3}, {"top", {0.9, 0.92, 0.96}}}));
    ASSERT_EQ(rock->vertices.size(), capped->vertices.size());
    for (size_t i = 0; i < rock->vertices.size(); ++i)
        ASSERT_EQ(rock->vertices[i].position, capped->vertices[i].position);
    EXPECT_GT(whiteFaces(*capped), whiteFaces(*rock));
}

TEST(MountainLook, ASnowfieldsFacetsStrayOnlyGentlyFromTheSnowsColour) {
    // Each face of the drawn ground is its plan's colour, a shade lighter or darker for the low-poly
    // look; on white snow the usual step read as a hard seam along the grid lines.
    Json map = {{"heightmap", "mountain"}, {"seed", 11}, {"resolution", 161}};
    auto mesh = std::dynamic_pointer_cast<Mesh>(AssetLibrary::get(
        "mesh", Json{{"mesh", "terrain"}, {"heightmap", map}, {"chunks", 4}, {"chunk", {1, 1}}}));
    auto plan = gen::groundPlan(map);
    const float water = plan->waterHeight();
    const gen::Clearing meadow = gen::mountainLayout(map).meadows.front();
    float widest = 0.0f;
    int snowy = 0;
    for (size_t t = 0; t + 3 <= mesh->vertices.size(); t += 3) {
        const MeshVertex* v = &mesh->vertices[t];
        Vec3 mid = (v[0].position + v[1].position + v[2].position) / 3.0f;
        if (glm::length(Vec2(mid.x, mid.z) - meadow.centre) > meadow.radius) continue;
        float own = brightness(plan->groundColour(Vec2(mid.x, mid.z), mid.y, v[0].normal, water));
        if (own < 0.8f) continue;
        widest = std::max(widest, std::abs(brightness(v[0].color) / own - 1.0f));
        ++snowy;
    }
    ASSERT_GT(snowy, 200);
    EXPECT_LT(widest, 0.02f);

    // Rock keeps the look's full step.
    Vec3 crag = glm::normalize(Vec3(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(plan->facetShade(meadow.centre, 50, crag, water), gen::GroundPlan::kFacetShade);
}

TEST(MarshScatter, ReedsKeepToTheShoresAndTreesKeepOutOfTheReedBeds) {
    Json spec = {{"heightmap", "marsh"}};
    auto map = makeMap(spec);
    auto plan = gen::groundPlan(spec);
    gen::MarshLayout layout = gen::marshLayout(spec);
    const float water = plan->waterHeight();
    gen::ScatterOccupancy room;

    gen::ScatterRules reeds;
    reeds.count = 800;
    reeds.seed = 3;
    reeds.woodland = -1.0f;
    reeds.inClearings = true;
    reeds.waterMargin = -0.3f;
    reeds.shoreBand = 0.8f;
    reeds.spacing = 0.0f;
    auto reedPlaces = gen::scatterPlaces(*map, plan.get(), reeds, room);
    ASSERT_GT(reedPlaces.size(), 200u);
    int standingInWater = 0;
    for (const auto& p : reedPlaces) {
        float h = gen::groundHeight(*map, p.position.x, p.position.z);
        ASSERT_GE(h, water - 0.3f);
        ASSERT_LE(h, water + 0.8f);
        standingInWater += h < water;
    }
    EXPECT_GT(standingInWater, 0) << "some reeds grow out of the shallows";

    gen::ScatterRules trees;
    trees.count = 400;
    trees.seed = 4;
    trees.spacing = 4.0f;
    auto treePlaces = gen::scatterPlaces(*map, plan.get(), trees, room);
    ASSERT_GT(treePlaces.size(), 50u);
    for (const auto& p : treePlaces) {
        Vec2 at(p.position.x, p.position.z);
        ASSERT_GT(layout.shoreDistance(at), 5.0f) << at.x << ", " << at.y;
        ASSERT_GT(p.position.y, water + 0.5f);
    }
}

}  // namespace
}  // namespace hunt
