/*
 * Builds the engine from the launch options and queues its first scene. createEngine takes the
 * folder lock before it reads the settings, since the services placed later work on files in that
 * folder, and it clears leftover temporaries only when the lock is held. queueFirstScene then
 * picks a scene file, a named or numbered scene, or scene 0, in that order.
 */
#include "platform/app/Bootstrap.h"

#include "platform/boot/EngineServices.h"
#include "platform/content/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/DataPaths.h"
#include "platform/store/DurableFile.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace hunt::app {

DataFolderInUse::DataFolderInUse(const std::filesystem::path& dataDir)
    : std::runtime_error("another copy of the game is using " + dataDir.string() +
                         "; close it first, or give this one a folder of its own with --data-dir") {}

std::unique_ptr<Engine> createEngine(const LaunchOptions& options) {
    DataPaths paths = DataPaths::resolve(options.dataDir);
    DataFolderLock::Attempt lock = DataFolderLock::acquire(paths.dataDir);
    if (lock.taken) throw DataFolderInUse(paths.dataDir);
    // Only a lock held by another copy stops the start; if locking fails for another reason, the
    // run goes on with a warning and skips the cleanup below.
    if (!lock.lock) log::warn("APP", "running without the data-folder lock: " + lock.problem);
    Settings settings =
        Settings::load(content::contentPath("settings.json"), paths.userSettingsFile(), options.settings);
    uint64_t seed = 1;
    // The launch option wins over the setting. A setting of 7 gives seed 7, while -5 is reported
    // and leaves the seed at 1.
    if (options.seed) {
        seed = *options.seed;
    } else if (const int setting = settings.getInt("seed", 1); setting >= 0) {
        seed = uint64_t(setting);
    } else {
        log::warn("APP", "the 'seed' setting is a whole number from 0, not " + std::to_string(setting) +
                             "; using 1");
    }

    auto engine = std::make_unique<Engine>(EngineOptions{seed, options.headless});
    if (lock.lock) {
        // The engine takes the lock over, so it outlives this function and stays held as long as
        // the engine keeps the service.
        engine->emplaceService<DataFolderLock>(std::move(*lock.lock));
    }
    boot::placeServices(*engine, std::move(settings), {paths.dataDir, {}});
    // The folder is ours alone now, so what a killed run left half-written can go.
    if (engine->findService<DataFolderLock>()) {
        removeLeftoverTemporaries(engine->service<SaveStore>().filePath());
        removeLeftoverTemporaries(engine->service<PrefStore>().filePath());
    }
    // The save's key derivation runs while the window and the first scene come up.
    engine->service<SaveStore>().prefetch();
    return engine;
}

bool queueFirstScene(Engine& engine, const LaunchOptions& options) {
    SceneManager& scenes = engine.scenes();
    if (options.sceneFile) return scenes.loadSceneFile(*options.sceneFile);
    if (!options.scene) return scenes.loadScene(0);
    const std::string& s = *options.scene;
    // all_of is true for an empty string, hence the separate check. A name made only of digits is
    // taken as a build index, never as a scene name.
    const bool numeric =
        !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!numeric) return scenes.loadScene(s);
    // Digits past an int's range name no scene, rather than ending the program.
    int index = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), index);
    // "12" loads index 12; "99999999999" overflows int, so from_chars reports an error and the
    // result is false without a call to loadScene.
    return error == std::errc() && end == s.data() + s.size() && scenes.loadScene(index);
}

}  // namespace hunt::app
