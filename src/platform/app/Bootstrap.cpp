#include "platform/app/Bootstrap.h"

#include "platform/boot/EngineServices.h"
#include "platform/content/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/store/DataPaths.h"
#include "platform/store/Settings.h"

#include <algorithm>
#include <cctype>

namespace hunt::app {

std::unique_ptr<Engine> createEngine(const LaunchOptions& options) {
    DataPaths paths = DataPaths::resolve(options.dataDir);
    Settings settings =
        Settings::load(content::contentPath("settings.json"), paths.userSettingsFile(), options.settings);
    uint64_t seed = options.seed ? *options.seed : uint64_t(settings.getInt("seed", 1));

    auto engine = std::make_unique<Engine>(EngineOptions{seed, options.headless});
    boot::placeServices(*engine, std::move(settings), {paths.dataDir, {}});
    return engine;
}

bool queueFirstScene(Engine& engine, const LaunchOptions& options) {
    SceneManager& scenes = engine.scenes();
    if (options.sceneFile) return scenes.loadSceneFile(*options.sceneFile);
    if (options.scene) {
        const std::string& s = *options.scene;
        bool numeric =
            !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
        return numeric ? scenes.loadScene(std::stoi(s)) : scenes.loadScene(s);
    }
    return scenes.loadScene(0);
}

}  // namespace hunt::app
