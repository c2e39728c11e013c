// navbake: bakes the navigation mesh of one scene file.
//
//   navbake SCENE.json [OUT.nav]
//
// The scene is loaded headless through an engine made as a game run makes it (settings, stores in
// a throw-away data folder, content) and woken (every awake runs, no start or update), which is
// how it stands when its NavMeshSurface starts in the game; its walkable geometry is baked and
// written to OUT (by default generated/scenes/<scene>.nav). Exit status 0 on success, 1 on any
// failure, with the reason on standard error.

#include "platform/app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/nav/NavMeshSurface.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
/// A data folder of the bake's own, so the build never touches a player's saves.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hunt-navbake-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
}  // namespace

int main(int argc, char** argv) {
    using namespace hunt;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: navbake SCENE.json [OUT.nav]\n");
        return 1;
    }
    const std::filesystem::path sceneFile = argv[1];
    const std::filesystem::path out = argc == 3 ? std::filesystem::path(argv[2]) : navFileFor(sceneFile);

    ScratchFolder data;
    app::LaunchOptions options;
    options.headless = true;
    options.dataDir = data.path.string();
    std::unique_ptr<Engine> engine;
    try {
        engine = app::createEngine(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "navbake: %s\n", e.what());
        return 1;
    }
    if (!engine->scenes().loadSceneFile(sceneFile.string())) return 1;
    engine->scenes().processPending();
    Scene* scene = engine->activeScene();
    if (!scene) {
        std::fprintf(stderr, "navbake: %s did not load\n", sceneFile.string().c_str());
        return 1;
    }
    NavMeshSurface* surface = scene->findObjectOfType<NavMeshSurface>();
    if (!surface) {
        std::fprintf(stderr, "navbake: %s has no NavMeshSurface\n", sceneFile.string().c_str());
        return 1;
    }

    auto started = std::chrono::steady_clock::now();
    TriangleList geometry;
    collectNavGeometry(*scene, *surface, geometry);
    NavMeshData baked;
    if (!bakeNavMesh(geometry, surface->settings(), baked)) return 1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!writeNavFile(out, baked)) return 1;
    log::info("NAV", "baked " + sceneFile.filename().string() + ": " +
                         std::to_string(geometry.indices.size() / 3) + " triangles, " +
                         std::to_string(baked.tiles.size()) + " tiles in " + std::to_string(seconds) +
                         " s -> " + out.string());
    return 0;
}
