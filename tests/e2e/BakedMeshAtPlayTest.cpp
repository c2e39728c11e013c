// A hunting ground's navigation mesh is baked by the build. At play the game never bakes one, even
// when the build's file is missing or was baked from another version of the scene: the hunt starts
// at once and says plainly what is wrong.

#include "StoreServices.h"
#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace hunt::testing {
namespace {

namespace fs = std::filesystem;

int logLines(const std::string& level, const std::string& containing) {
    int count = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data.value("level", "") == level &&
            e.data.value("text", "").find(containing) != std::string::npos)
            ++count;
    return count;
}

TEST(BakedMeshAtPlay, AGroundWithoutItsBuildTimeMeshStartsWithoutBaking) {
    struct Case {
        const char* what;
        const char* standIn;  // the ground whose baked file takes the forest's place; null: none
        bool hasMesh;
        const char* level;
        const char* says;
    };
    const Case cases[] = {
        {"no file", nullptr, false, "error", "no navigation mesh for hunt_forest"},
        {"a file baked from another scene", "hunt_valley", true, "warning", "another version of hunt_forest"},
    };
    const fs::path generated = fs::temp_directory_path() / ("hunt-e2e-nav-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(generated);
        fs::create_directories(generated / "scenes");
        if (c.standIn)
            fs::copy_file(fs::path(HUNT_GENERATED_DIR) / "scenes" / (std::string(c.standIn) + ".nav"),
                          generated / "scenes" / "hunt_forest.nav");
        ::setenv("HUNT_GENERATED_DIR", generated.c_str(), 1);
        EventLog::instance().setEcho(false);
        EventLog::instance().clear();
        {
            TestEngine t(TestEngineOptions{1, 1.0f / 30.0f, installStores});
            t.engine().service<SaveStore>().saveString("language", "english");
            t.loadScene("hunt_forest");
            t.step(90);  // three seconds of the hunt
            EXPECT_EQ(t.scene().system<NavMeshWorld>().mesh() != nullptr, c.hasMesh);
            EXPECT_EQ(logLines(c.level, c.says), 1);
            EXPECT_EQ(logLines("info", "at load"), 0) << "nothing baked at play";
        }
        EventLog::instance().setEcho(true);
        ::unsetenv("HUNT_GENERATED_DIR");
    }
    fs::remove_all(generated);
}

}  // namespace
}  // namespace hunt::testing
