#include "platform/app/Bootstrap.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/ContentScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/DataPaths.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/store/StoreSetup.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cctype>

namespace hunt::app {

std::unique_ptr<Engine> createEngine(const LaunchOptions& options) {
    DataPaths paths = DataPaths::resolve(options.dataDir);
    Settings settings =
        Settings::load(content::contentPath("settings.json"), paths.userSettingsFile(), options.settings);
    uint64_t seed = options.seed ? *options.seed : uint64_t(settings.getInt("seed", 1));

    auto engine = std::make_unique<Engine>(EngineOptions{seed, options.headless});
    Settings& kept = engine->emplaceService<Settings>(std::move(settings));
    SaveStore& store = engine->emplaceService<SaveStore>(paths.dataDir);
    configureSaveStore(store, kept);
    engine->emplaceService<PrefStore>(paths.dataDir);
    InputConfig input;
    input.mouseSensitivity = kept.getFloat("input.mouseSensitivity", input.mouseSensitivity);
    engine->emplaceService<Input>(input);
    // A window sets the screen from its own size; headless runs lay the UI out on the setting's.
    engine->service<Screen>().setSize(kept.getInt("screen.width", Screen::kDefaultWidth),
                                      kept.getInt("screen.height", Screen::kDefaultHeight));
    content::installContent(*engine);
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
