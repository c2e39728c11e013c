/*
 * Starts a headless engine on a data folder named after the benchmark and the process, then moves
 * it from scene to scene. Each move plays one frame of a sixtieth of a second before it returns.
 */
#include "BenchGame.h"

#include "platform/app/Bootstrap.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

#include <fstream>
#include <unistd.h>

namespace hunt {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

BenchGame::BenchGame(std::string_view name)
    : m_dir(std::filesystem::temp_directory_path() /
            ("hunt-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
    EventLog::instance().setEcho(false);
    std::filesystem::create_directories(m_dir);
    std::ofstream(m_dir / "empty.json") << R"({"objects": []})";
    app::LaunchOptions options;
    options.headless = true;
    options.dataDir = m_dir.string();
    m_engine = app::createEngine(options);
}

BenchGame::~BenchGame() {
    // Reset by hand because members are destroyed after this body, which would leave the engine
    // alive while its folder is deleted.
    m_engine.reset();
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_dir, ignored);
}

Scene& BenchGame::load(const std::string& scene) {
    m_engine->scenes().loadScene(scene);
    m_engine->runFrame(kFrame);
    return *m_engine->activeScene();
}

void BenchGame::leave() {
    m_engine->scenes().loadSceneFile((m_dir / "empty.json").string());
    m_engine->runFrame(kFrame);
}

}  // namespace hunt
