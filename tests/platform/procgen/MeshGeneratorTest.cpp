// Every mesh generator makes a mesh a renderer and a rig can use, the same one every time.

#include "platform/content/Mesh.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/procgen/AnimalMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace hunt {
namespace {

using Json = nlohmann::ordered_json;

// The library hands back a general asset, and the cast turns one of another type into null. Tests
// that use the result without asserting it therefore count on the spec naming a mesh generator.
std::shared_ptr<Mesh> makeMesh(const Json& spec) {
    return std::dynamic_pointer_cast<Mesh>(AssetLibrary::get("mesh", spec));
}

// One row of the table below: what to generate and the least that must be true of the result. A
// row that leaves out solidAxes is held to being solid.
struct MeshCase {
    // JSON text, parsed inside the test and printed as it stands when a case fails.
    const char* spec;
    // Names that must be found; further parts in the mesh are not an error.
    std::vector<std::string> parts;
    // An inclusive ceiling that keeps a generator's cost in bounds, not an exact count.
    size_t maxTriangles;
    /// Axes with real extent: 3 for solids, 2 for flat pieces (decals, water, shadows).
    int solidAxes = 3;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MeshCase; without it a failing case would be shown as raw bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.spec; }

// Must stand above kCases, which copies it while both are being initialized in order of
// definition. The rabbit has no neck in its row, so it spells out its own list.
const std::vector<std::string> kQuadrupedParts = {"body",   "neck",   "head",   "tail",
                                                  "leg_fl", "leg_fr", "leg_bl", "leg_br"};

// Several rows repeat a generator with other sizes and seeds, so that the limits hold beyond its
// defaults. In the terrain row, 17 samples a side make 16 cells, hence 16 * 16 * 2 = 512 triangles
// against a limit of 1000.
const MeshCase kCases[] = {
    {R"({"mesh": "pine"})", {"trunk", "crown"}, 300},
    {R"({"mesh": "pine", "height": 4, "seed": 9, "variation": 0.3})", {"trunk", "crown"}, 300},
    {R"({"mesh": "pine", "height": 25, "seed": 2})", {"trunk", "crown"}, 300},
    {R"({"mesh": "pine", "height": 12, "seed": 3, "snow": 0.8})", {"trunk", "crown"}, 300},
    {R"({"mesh": "broadleaf"})", {"trunk", "crown"}, 300},
    {R"({"mesh": "broadleaf", "height": 14, "seed": 5})", {"trunk", "crown"}, 300},
    {R"({"mesh": "bush", "size": 2, "seed": 3})", {"bush"}, 300},
    {R"({"mesh": "grass", "height": 0.8, "blades": 12})", {"grass"}, 60},
    {R"({"mesh": "reeds", "height": 2, "blades": 14})", {"reeds"}, 100},
    {R"({"mesh": "rock", "size": 3, "seed": 4})", {"rock"}, 200},
    {R"({"mesh": "rock", "size": 0.3, "seed": 11})", {"rock"}, 200},
    {R"({"mesh": "rock", "size": 3, "seed": 4, "top": [0.9, 0.92, 0.96]})", {"rock"}, 200},
    {R"({"mesh": "log", "length": 6, "radius": 0.4})", {"log"}, 200},
    {R"({"mesh": "stump"})", {"stump"}, 200},
    {R"({"mesh": "water", "size": 120, "length": 80})", {"water"}, 512, 2},
    {R"({"mesh": "drum", "seed": 2})", {"drum"}, 200},
    {R"({"mesh": "cartridge"})", {"case"}, 100},
    {R"({"mesh": "impact_mark", "size": 0.2})", {"mark"}, 40, 2},
    {R"({"mesh": "blob_shadow", "size": 0.8, "length": 1.4})", {"shadow"}, 40, 2},
    {R"({"mesh": "wolf"})", kQuadrupedParts, 1500},
    {R"({"mesh": "wolf", "seed": 7, "variation": 0.2})", kQuadrupedParts, 1500},
    {R"({"mesh": "boar"})", kQuadrupedParts, 1500},
    {R"({"mesh": "fox"})", kQuadrupedParts, 1500},
    {R"({"mesh": "stag"})", kQuadrupedParts, 1500},
    {R"({"mesh": "rabbit"})", {"body", "head", "tail", "leg_fl", "leg_fr", "leg_bl", "leg_br"}, 1500},
    {R"({"mesh": "eagle"})", {"body", "head", "wing_l", "wing_r", "tail", "legs"}, 1500},
    {R"({"mesh": "rifle", "model": 0})", {"stock", "barrel", "scope", "bolt"}, 1500},
    {R"({"mesh": "rifle", "model": 7})", {"stock", "barrel", "scope", "bolt"}, 1500},
    {R"({"mesh": "terrain", "heightmap": {"heightmap": "hills", "size": 50, "resolution": 17}, "chunks": 2})",
     {"chunk_0_0", "chunk_1_0", "chunk_0_1", "chunk_1_1"},
     1000},
};

class EveryGenerator : public ::testing::TestWithParam<MeshCase> {};

// Conditions that later lines build on are ASSERTs and stop the case; independent measurements are
// EXPECTs, so one run reports them all.
TEST_P(EveryGenerator, MakesAWellFormedMeshWithItsParts) {
    const MeshCase& c = GetParam();
    auto mesh = makeMesh(Json::parse(c.spec));
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    EXPECT_LE(mesh->triangleCount(), c.maxTriangles);
    // An index equal to the vertex count is already one past the end, hence the strict comparison.
    for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    for (const MeshVertex& v : mesh->vertices) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(std::isfinite(v.position[k]));
            ASSERT_TRUE(std::isfinite(v.normal[k]));
        }
        // A triangle with no area can leave a zero normal, which is finite and passes the check
        // above but fails here.
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        // NaN fails both comparisons, so colours need no separate test for being finite.
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(v.color[k] >= 0.0f && v.color[k] <= 1.0f);
    }
    Vec3 extent = mesh->boundsMax - mesh->boundsMin;
    // Counts the axes along which the mesh is thicker than a thousandth. A level sheet of 120 by
    // 80 gives 1 + 0 + 1 = 2, enough for a flat piece but not for a solid.
    int solid = int(extent.x > 1e-3f) + int(extent.y > 1e-3f) + int(extent.z > 1e-3f);
    EXPECT_GE(solid, c.solidAxes);

    for (const std::string& name : c.parts) {
        const MeshPart* part = mesh->part(name);
        ASSERT_TRUE(part) << "no part " << name;
        EXPECT_GT(part->indexCount, 0u) << name;
        // The sum is the end of the part's range, one past its last index, so it may equal the
        // size of the list.
        EXPECT_LE(part->firstIndex + part->indexCount, mesh->indices.size()) << name;
        // A joint may sit slightly outside the surface it turns, so the bounds are widened by 0.05
        // on every side.
        Vec3 slack(0.05f);
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(part->pivot, mesh->boundsMin - slack)) &&
                    glm::all(glm::lessThanEqual(part->pivot, mesh->boundsMax + slack)))
            << name << " pivot outside the mesh";
    }
}

// No name generator is given, so cases are named by their position in kCases; inserting a row
// renames those after it.
INSTANTIATE_TEST_SUITE_P(Meshes, EveryGenerator, ::testing::ValuesIn(kCases));

TEST(MeshGenerators, SameSpecMakesTheSameMeshAndTheSeedChangesIt) {
    for (const char* name : {"pine", "broadleaf", "bush", "rock", "wolf", "eagle", "grass"}) {
        Json spec = {{"mesh", name}, {"seed", 3}};
        auto first = makeMesh(spec);
        // Without this the second request could return the cached object and the mesh would be
        // compared with itself. The ASSERT_NE below proves that it really was generated twice.
        AssetLibrary::clearCache();
        auto second = makeMesh(spec);
        ASSERT_NE(first, second);
        ASSERT_EQ(first->vertices.size(), second->vertices.size()) << name;
        for (size_t i = 0; i < first->vertices.size(); ++i) {
            ASSERT_EQ(first->vertices[i].position, second->vertices[i].position) << name;
            ASSERT_EQ(first->vertices[i].color, second->vertices[i].color) << name;
        }
        auto other = makeMesh(Json{{"mesh", name}, {"seed", 4}});
        // Unequal vertex counts already settle the question, and they also keep the loop from
        // running, so it never indexes past the end of the shorter list.
        bool differs = other->vertices.size() != first->vertices.size();
        for (size_t i = 0; !differs && i < first->vertices.size(); ++i)
            differs = first->vertices[i].position != other->vertices[i].position ||
                      first->vertices[i].color != other->vertices[i].color;
        EXPECT_TRUE(differs) << name << " ignores its seed";
    }
}

// A part can be asked for by itself, as an object of its own to hang on a joint. Its corners must
// then be relative to that joint.
TEST(MeshGenerators, APartAloneIsThatPartMovedToItsPivot) {
    auto whole = makeMesh(Json{{"mesh", "wolf"}});
    const MeshPart* head = whole->part("head");
    ASSERT_TRUE(head);
    auto alone = makeMesh(Json{{"mesh", "wolf"}, {"part", "head"}});
    EXPECT_EQ(alone->indices.size(), head->indexCount);
    ASSERT_EQ(alone->parts.size(), 1u);
    EXPECT_EQ(alone->parts[0].pivot, Vec3(0.0f));
    // Corners are compared through the index lists, as the lone part may number its vertices
    // differently. With a pivot at height 0.7, a corner at 0.9 in the whole animal must be at 0.2
    // here.
    for (uint32_t k = 0; k < head->indexCount; ++k) {
        Vec3 expected = whole->vertices[whole->indices[head->firstIndex + k]].position - head->pivot;
        ASSERT_NEAR(glm::length(alone->vertices[alone->indices[k]].position - expected), 0.0f, 1e-6f);
    }
}

// The renderer drops a generated mesh's triangles once they are on the GPU; whoever reads them
// later gets the same triangles back, made again from its generator parameters.
TEST(MeshGenerators, ReleasedTrianglesComeBackTheSame) {
    // A whole mesh, a single part and a single terrain chunk: making one again has to honour the
    // narrowing parameters too, not just the generator's name.
    for (
        const Json& spec :
        {Json{{"mesh", "rock"}, {"seed", 5}}, Json{{"mesh", "wolf"}, {"part", "leg_fl"}},
         Json::parse(
             R"({"mesh": "terrain", "heightmap": {"heightmap": "hills", "size": 50, "resolution": 17}, "chunks": 2, "chunk": [1, 0]})")}) {
        auto mesh = makeMesh(spec);
        // A copy by value, since releasing empties the lists of the mesh itself and would leave
        // nothing to compare with.
        const Mesh before = *mesh;
        mesh->releaseGeometry();
        ASSERT_TRUE(mesh->geometryReleased()) << spec.dump();
        EXPECT_TRUE(mesh->vertices.empty() && mesh->indices.empty()) << spec.dump();
        // Counts, bounds and parts must outlive the triangles. The vertex list is empty by now, so
        // vertexCount() cannot simply be its size.
        EXPECT_EQ(mesh->vertexCount(), before.vertices.size()) << spec.dump();
        EXPECT_EQ(mesh->triangleCount(), before.triangleCount()) << spec.dump();
        EXPECT_EQ(mesh->boundsMax, before.boundsMax) << spec.dump();
        EXPECT_EQ(mesh->parts.size(), before.parts.size()) << spec.dump();

        // The result tells whether anything had to be restored: true the first time, false once
        // the triangles are back.
        ASSERT_TRUE(mesh->restoreGeometry()) << spec.dump();
        EXPECT_FALSE(mesh->restoreGeometry()) << spec.dump();
        EXPECT_EQ(mesh->indices, before.indices) << spec.dump();
        ASSERT_EQ(mesh->vertices.size(), before.vertices.size()) << spec.dump();
        // Equality is exact, with no tolerance, so a generator must depend on nothing but its
        // parameters.
        for (size_t i = 0; i < before.vertices.size(); ++i) {
            ASSERT_EQ(mesh->vertices[i].position, before.vertices[i].position) << spec.dump();
            ASSERT_EQ(mesh->vertices[i].normal, before.vertices[i].normal) << spec.dump();
            ASSERT_EQ(mesh->vertices[i].color, before.vertices[i].color) << spec.dump();
        }
    }
}

TEST(MeshGenerators, KeptAndHandMadeMeshesKeepTheirTriangles) {
    // A collider's tree points into the lists: once kept, released or not before, they stay.
    auto kept = makeMesh(Json{{"mesh", "rock"}, {"seed", 6}});
    // Released first on purpose: keepGeometry() then has to bring the triangles back as well as
    // hold on to them.
    kept->releaseGeometry();
    kept->keepGeometry();
    EXPECT_FALSE(kept->geometryReleased());
    // The address is compared, not just the contents: an equal list rebuilt elsewhere would still
    // leave pointers into the old one dangling.
    const MeshVertex* data = kept->vertices.data();
    kept->releaseGeometry();
    EXPECT_FALSE(kept->geometryReleased());
    EXPECT_EQ(kept->vertices.data(), data);

    // Nothing could make a mesh built by hand again.
    Mesh handMade;
    // One triangle brings three vertices of its own, the number expected after the release.
    handMade.addTriangle(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Color(1.0f));
    handMade.releaseGeometry();
    EXPECT_FALSE(handMade.geometryReleased());
    EXPECT_EQ(handMade.vertices.size(), 3u);
}

TEST(MeshGenerators, BadParametersAreLoggedAndFallBack) {
    EventLog::instance().setEcho(false);
    // The log is a single shared instance, so entries of earlier tests must go before warnings are
    // counted. Echo is off to keep the expected ones out of the test output.
    EventLog::instance().clear();
    // A height of the wrong type gives way to the default height, so the tree is as tall as one
    // made without the parameter.
    auto tree = makeMesh(Json{{"mesh", "pine"}, {"height", "tall"}});
    auto defaultTree = makeMesh(Json{{"mesh", "pine"}});
    EXPECT_EQ(tree->boundsMax.y, defaultTree->boundsMax.y);
    // A fox has no wing, and an unknown part yields the whole animal instead of an empty mesh.
    auto whole = makeMesh(Json{{"mesh", "fox"}, {"part", "wing_l"}});
    EXPECT_EQ(whole->triangleCount(), makeMesh(Json{{"mesh", "fox"}})->triangleCount());
    int warnings = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data.dump().find("ASSETS") != std::string::npos) ++warnings;
    // One warning for the height and one for the part; the two well-formed requests must add none.
    EXPECT_EQ(warnings, 2);
    // Only EXPECTs stand above, which do not leave the test early, so later tests get their echo
    // back even when this one fails.
    EventLog::instance().setEcho(true);
}

// The 32 cells of a side do not divide by 3, so the chunks cannot all be the same size. A cell
// dropped or drawn twice at a seam would change the sum from 32 * 32 * 2 = 2048.
TEST(MeshGenerators, TerrainChunksTogetherAreTheWholeGround) {
    Json map = {{"heightmap", "hills"}, {"size", 60}, {"resolution", 33}, {"seed", 2}};
    auto whole = makeMesh(Json{{"mesh", "terrain"}, {"heightmap", map}, {"chunks", 3}});
    size_t sum = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            auto chunk =
                makeMesh(Json{{"mesh", "terrain"}, {"heightmap", map}, {"chunks", 3}, {"chunk", {i, j}}});
            // The first number of a part's name counts along x, the second along z, in the same
            // order as the "chunk" parameter.
            const MeshPart* part = whole->part("chunk_" + std::to_string(i) + "_" + std::to_string(j));
            ASSERT_TRUE(part);
            EXPECT_EQ(chunk->indices.size(), part->indexCount);
            sum += chunk->triangleCount();
        }
    }
    EXPECT_EQ(sum, whole->triangleCount());
    EXPECT_EQ(whole->triangleCount(), size_t(32 * 32 * 2));
    EXPECT_NEAR(whole->boundsMax.x, 60.0f, 1e-4f);
    EXPECT_NEAR(whole->boundsMax.z, 60.0f, 1e-4f);
}

TEST(MeshGenerators, TerrainChunksAtAnyStepMeetTheirNeighboursWithoutASlit) {
    // Far chunks are drawn with fewer samples; where one meets a nearer, finer neighbour their
    // edges must be the same line, or the sky shows through a dashed slit between them.
    Json map = {{"heightmap", "hills"}, {"size", 60}, {"resolution", 34}, {"seed", 3}};
    auto chunk = [&](int i, int j, int step) {
        return makeMesh(
            Json{{"mesh", "terrain"}, {"heightmap", map}, {"chunks", 3}, {"chunk", {i, j}}, {"step", step}});
    };
    // The corners on the line x (axis 0) or z (axis 2) = at.
    auto along = [](const Mesh& m, int axis, float at) {
        std::vector<std::array<float, 3>> points;
        for (const MeshVertex& v : m.vertices)
            if (std::abs(v.position[axis] - at) < 1e-4f)
                points.push_back({v.position.x, v.position.y, v.position.z});
        // Triangles meeting at a corner may each carry a copy of it. Sorting puts equal points
        // side by side, as std::unique requires, and gives both chunks' lists one order to compare
        // in.
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        return points;
    };
    // 34 samples leave 33 gaps of about 1.818, or 11 to a chunk, which puts the first seam at 20.
    const float spacing = 60.0f / 33.0f, edge = float(33 / 3) * spacing;
    struct Case {
        int fine, coarse;
        bool acrossX;
    };
    // Neither 2 nor 4 divides a chunk's 11 cells, so a coarse grid does not end on the seam by
    // itself. The pairs cover seams in both directions, and one where neither side is at full
    // detail.
    for (Case c : {Case{1, 2, true}, Case{1, 4, true}, Case{2, 4, false}, Case{1, 4, false}}) {
        SCOPED_TRACE(std::to_string(c.fine) + " meets " + std::to_string(c.coarse));
        auto a = chunk(0, 0, c.fine);
        auto b = c.acrossX ? chunk(1, 0, c.coarse) : chunk(0, 1, c.coarse);
        auto shared = along(*a, c.acrossX ? 0 : 2, edge);
        // 11 cells have 12 samples along an edge. Even a chunk at step 2 must keep them all there.
        EXPECT_EQ(shared.size(), size_t(33 / 3 + 1)) << "every sample of the edge";
        EXPECT_EQ(along(*b, c.acrossX ? 0 : 2, edge), shared);
        // Every chunk has 11 by 11 cells here, so chunk (1, 0) at full detail serves as the
        // yardstick for either neighbour.
        EXPECT_LT(b->triangleCount(), chunk(1, 0, 1)->triangleCount()) << "still coarser";
    }
}

struct Proportions {
    float height;    ///< top of the mesh
    float shoulder;  ///< top of the body part
    float length;    ///< along Z
    float span;      ///< along X
};

// The body made alone is relative to its pivot, so the pivot's height is added back: a pivot at
// 0.6 and a top at 0.2 give a shoulder of 0.8. Unlike the height, this is measured from y = 0, not
// from the lowest vertex.
Proportions measure(const std::string& species) {
    auto m = makeMesh(Json{{"mesh", species}});
    auto body = makeMesh(Json{{"mesh", species}, {"part", "body"}});
    const MeshPart* part = m->part("body");
    return {m->boundsMax.y - m->boundsMin.y, part->pivot.y + body->boundsMax.y,
            m->boundsMax.z - m->boundsMin.z, m->boundsMax.x - m->boundsMin.x};
}

TEST(AnimalMeshes, SpeciesKeepTheirRealSizesAndOrder) {
    Proportions stag = measure("stag"), wolf = measure("wolf"), fox = measure("fox"),
                rabbit = measure("rabbit"), boar = measure("boar"), eagle = measure("eagle");
    EXPECT_GT(stag.shoulder, wolf.shoulder);
    EXPECT_GT(wolf.shoulder, fox.shoulder);
    EXPECT_GT(fox.shoulder, rabbit.shoulder);
    EXPECT_GT(stag.height, wolf.height);
    EXPECT_GT(wolf.height, fox.height);
    EXPECT_GT(fox.height, rabbit.height);
    // The order above would survive scaling all species alike; these figures pin the scale itself.
    EXPECT_NEAR(wolf.shoulder, 0.8f, 0.1f);
    EXPECT_NEAR(stag.shoulder, 1.3f, 0.15f);
    EXPECT_NEAR(rabbit.shoulder, 0.25f, 0.06f);
    // The boar is low and long for its height.
    EXPECT_LT(boar.shoulder, wolf.shoulder);
    EXPECT_GT(boar.length / boar.shoulder, 1.8f);
    EXPECT_NEAR(eagle.span, 2.0f, 0.2f);
    EXPECT_GT(eagle.span, eagle.length);
}

// With parents first, a rig can be put together in one pass down the list, each joint finding its
// parent already there. The first joint is the root and names no parent.
TEST(AnimalMeshes, EveryPartHasItsJointAndAParentThatComesFirst) {
    for (const std::string& species : gen::animalSpecies()) {
        auto mesh = makeMesh(Json{{"mesh", species}});
        auto joints = gen::animalJoints(species);
        ASSERT_FALSE(joints.empty()) << species;
        EXPECT_EQ(joints.front().parent, "");
        EXPECT_EQ(joints.size(), mesh->parts.size()) << species << ": every part is a joint";
        for (size_t i = 0; i < joints.size(); ++i) {
            EXPECT_TRUE(mesh->part(joints[i].part)) << species << " " << joints[i].part;
            if (i == 0) continue;
            bool parentFirst = false;
            // Only joints before this one are searched, so a parent listed later, or a joint that
            // is its own parent, fails.
            for (size_t k = 0; k < i; ++k) parentFirst |= joints[k].part == joints[i].parent;
            EXPECT_TRUE(parentFirst) << species << " " << joints[i].part;
        }
    }
    // An unknown species gives an empty list, which callers can test for.
    EXPECT_TRUE(gen::animalJoints("unicorn").empty());
}

}  // namespace
}  // namespace hunt
