#pragma once
// EngineServices: the one list of the engine services a run of the game has, placed at its start
// by the program (app::createEngine) and by the test harness alike. Nothing is made on first use:
// `engine.service<T>()` for a type not placed here is an error naming it, so a new service is
// added to placeServices, where every run gets it.
//
// A windowed run adds what needs the window (the renderer, the sound device, the house-ad panel)
// once it is open.

#include "platform/store/SaveStore.h"

#include <filesystem>

namespace hunt {
class Engine;
class Settings;
}  // namespace hunt

namespace hunt::boot {

struct ServiceOptions {
    /// The folder of the save and the preferences (created on the first write, not here).
    std::filesystem::path dataDir;
    SaveStoreOptions save;
};

/// Places, in this order: Settings (from `settings`), the SaveStore configured from them, the
/// PrefStore, Input, Screen (sized by "screen.width" and "screen.height"), the content (templates
/// and the scene index), QualitySettings, AudioEngine (the null output; a window installs a
/// device), CallbackQueue, AdNetwork, VideoAds, Device, LinkOpener (no browser; a window gives it
/// one), RemoteConfig, ActivityIndicator, and the UI's Gui and scripted touches.
void placeServices(Engine& engine, Settings settings, const ServiceOptions& options);

}  // namespace hunt::boot
