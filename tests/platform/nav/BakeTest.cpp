// Baking to a .nav file and back, and a scene reading its baked file when it still matches it,
// baking afresh at load when it does not.

#include "NavTestSupport.h"
#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/nav/Navigation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace hunt::testing {
namespace {

// Turns scene geometry into a walking mesh, stores it in a file, and checks when a scene uses that
// file and when it bakes again. In the file tests one engine loads a scene and bakeToFile() writes
// its mesh; another then loads the same or a changed scene, and the log shows whether it had to
// bake. The remaining tests look at which geometry and settings give a mesh at all. The wall
// stands between these two points, so the path length shows which mesh is in use.
const Vec3 kWest(20, 0, 30), kEast(40, 0, 30);

// Counts log lines whose text begins with "baking "; rfind from position 0 can match only at the
// start. The counts of 1, 0 and 1 expected below hold only if the log starts empty for each
// engine.
int bakesAtLoad() {
    int count = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data.value("text", "").rfind("baking ", 0) == 0) ++count;
    return count;
}

/// Points the generated folder at a fresh temporary one for the test's length.
class BakedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::instance().setEcho(false);
        // The process id keeps test programs that run at the same time out of each other's folder.
        // A folder left over under the same id is removed next.
        m_dir = std::filesystem::temp_directory_path() / ("hunt-nav-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        ::setenv("HUNT_GENERATED_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("HUNT_GENERATED_DIR");
        std::filesystem::remove_all(m_dir);
        EventLog::instance().setEcho(true);
    }

    /// Bakes the running scene's mesh as navbake would, into the generated folder.
    std::filesystem::path bakeToFile(TestEngine& t) {
        // The scene must contain a surface, as those from navScene() do, because the pointer is
        // used directly.
        auto* surface = t.scene().findObjectOfType<NavMeshSurface>();
        TriangleList geometry;
        collectNavGeometry(t.scene(), *surface, geometry);
        NavMeshData data;
        // An EXPECT and not an ASSERT, since ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(bakeNavMesh(geometry, surface->settings(), data));
        auto file = navFileFor(t.scene());
        EXPECT_TRUE(writeNavFile(file, data));
        return file;
    }

    std::filesystem::path m_dir;
};

TEST_F(BakedFiles, ABakedFileReadsBackToTheSameMesh) {
    TestEngine t;
    t.loadSceneJson(navScene());
    auto file = bakeToFile(t);
    EXPECT_EQ(file, m_dir / "scenes" / "test_scene.nav");

    NavMeshData data;
    ASSERT_TRUE(readNavFile(file, data));
    // Built from the file's data alone, so that its answers can be compared with those of the
    // scene's own mesh.
    NavMesh fromFile;
    ASSERT_TRUE(fromFile.load(data));
    EXPECT_EQ(fromFile.tileCount(), int(data.tiles.size()));
    // A tile is 64 * 0.4 = 25.6 m wide, so 60 m need three tiles a side.
    EXPECT_GT(fromFile.tileCount(), 1) << "a 60 m map at 64 cells of 0.4 m is several tiles";

    NavMeshPath read, baked;
    EXPECT_TRUE(fromFile.calculatePath(kWest, kEast, read));
    EXPECT_TRUE(nav::calculatePath(t.scene(), kWest, kEast, baked));
    EXPECT_NEAR(read.length(), baked.length(), 1e-3f);
    EXPECT_GT(read.length(), 30.0f) << "around the wall";
    EXPECT_FALSE(fromFile.calculatePath(kWest, {50, 3, 50}, read)) << "the plateau is out of reach";
}

TEST_F(BakedFiles, ASceneReadsItsFileWhileItMatchesAndBakesWhenItDoesNot) {
    {
        // Each block ends its engine before the next one starts, leaving the file as the only
        // thing passed on.
        TestEngine t;
        t.loadSceneJson(navScene());
        EXPECT_EQ(bakesAtLoad(), 1) << "no file yet";
        bakeToFile(t);
    }
    {
        TestEngine t;
        t.loadSceneJson(navScene());
        EXPECT_EQ(bakesAtLoad(), 0);
        EXPECT_TRUE(t.scene().system<NavMeshWorld>().loadedFromFile());
        NavMeshPath path;
        EXPECT_TRUE(nav::calculatePath(t.scene(), kWest, kEast, path));
        EXPECT_GT(path.length(), 30.0f);
    }
    {
        // The wall moved out of the way since the bake: the file no longer matches.
        TestEngine t;
        // Moved to z = 5, the wall reaches only to about z = 17.3, clear of the line between the
        // points at z = 30. Using the old file would still give the way round of over 30 m.
        t.loadSceneJson(navScene("", "[30, 0, 5]"));
        EXPECT_EQ(bakesAtLoad(), 1);
        EXPECT_FALSE(t.scene().system<NavMeshWorld>().loadedFromFile());
        NavMeshPath path;
        EXPECT_TRUE(nav::calculatePath(t.scene(), kWest, kEast, path));
        EXPECT_LT(path.length(), 21.0f) << "straight across now";
    }
}

TEST_F(BakedFiles, ADamagedFileIsBakedOverAtLoad) {
    {
        TestEngine first;
        first.loadSceneJson(navScene());
        auto file = bakeToFile(first);
        // The file still exists under its name, so the reader has to notice that its second half
        // is gone.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }

    TestEngine t;
    t.loadSceneJson(navScene());
    EXPECT_EQ(bakesAtLoad(), 1);
    NavMeshPath path;
    EXPECT_TRUE(nav::calculatePath(t.scene(), kWest, kEast, path));
}

TEST(Baking, SettingsAndGeometryThatGiveNoMeshAreRefused) {
    EventLog::instance().setEcho(false);
    NavMeshData data;
    TriangleList nothing;
    EXPECT_FALSE(bakeNavMesh(nothing, NavBakeSettings{}, data));

    TriangleList wall;  // one upright triangle: nothing to stand on
    // All three corners have z = 0, so the triangle stands upright.
    wall.vertices = {{0, 0, 0}, {0, 5, 0}, {5, 0, 0}};
    wall.indices = {0, 1, 2};
    EXPECT_FALSE(bakeNavMesh(wall, NavBakeSettings{}, data));

    NavBakeSettings bad;
    // The same floor bakes with default settings below, so the refusal comes from the cell size
    // alone.
    bad.cellSize = 0.0f;
    TriangleList floor;
    // The corner order makes the triangle face up: (0, 0, 10) x (10, 0, 0) = (0, 100, 0).
    floor.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}};
    floor.indices = {0, 1, 2};
    EXPECT_FALSE(bakeNavMesh(floor, bad, data));
    EXPECT_TRUE(bakeNavMesh(floor, NavBakeSettings{}, data));
    EventLog::instance().setEcho(true);
}

TEST(Baking, GroundUnderTheWaterLevelIsNoWay) {
    EventLog::instance().setEcho(false);
    TestEngine t;
    // The water level lies between the hill at 0.8 and the hollow at -1.1, so one sample point
    // stays dry and the other is flooded.
    t.loadSceneJson(navScene("", "[30, 0, 30]", R"(, "waterLevel": -0.5)"));
    NavMeshHit hit;
    EXPECT_TRUE(nav::samplePosition(t.scene(), {10, navGround(10, 10), 10}, 1.0f, hit)) << "a hill, 0.8 m up";
    EXPECT_FALSE(nav::samplePosition(t.scene(), {20, navGround(20, 30), 30}, 1.0f, hit))
        << "a hollow, 1.1 m down";
    NavMeshPath path;
    // The start is on dry ground; the flooded end alone is enough to leave no path.
    EXPECT_FALSE(nav::calculatePath(t.scene(), {10, 0, 10}, {20, -1, 30}, path));
    EventLog::instance().setEcho(true);
}

TEST(Baking, LeavesOutAgentsDynamicBodiesExcludedTagsAndHiddenObjects) {
    EventLog::instance().setEcho(false);
    TestEngine t;
    // Wolf, Crate, Deer and Gone each break one rule. The surface sets no fields, so leaving out
    // the tag "animal" comes from its defaults.
    t.loadSceneJson(R"({"objects": [
        {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "NavMeshSurface"}]},
        {"name": "Rock", "position": [5, 1, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Wolf", "position": [-5, 1, 0], "components": [{"type": "CapsuleCollider"}, {"type": "NavMeshAgent"}]},
        {"name": "Crate", "position": [0, 5, 5], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
        {"name": "Deer", "tag": "animal", "position": [0, 1, -5], "components": [{"type": "BoxCollider"}]},
        {"name": "Gone", "active": false, "position": [3, 1, 3], "components": [{"type": "BoxCollider"}]}]})");
    TriangleList geometry;
    collectNavGeometry(t.scene(), *t.scene().findObjectOfType<NavMeshSurface>(), geometry);
    // Two boxes of 12 triangles with 3 indices each make 72; one more box would add 36.
    EXPECT_EQ(geometry.indices.size(), 2u * 12u * 3u) << "the floor's and the rock's boxes only";
    EventLog::instance().setEcho(true);
}

}  // namespace
}  // namespace hunt::testing
