#pragma once
// Bootstrap: makes the engine a run of `hunt` needs: the settings from their three layers, then
// every engine service (boot::placeServices), the save store configured before any scene loads.

#include "platform/app/LaunchOptions.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace hunt {
class Engine;
}

namespace hunt::app {

/// Another copy of the game holds the data folder's lock.
struct DataFolderInUse : std::runtime_error {
    explicit DataFolderInUse(const std::filesystem::path& dataDir);
};

/// Takes the data folder's lock (DataFolderLock.h), reads the settings and places every service.
/// Throws DataFolderInUse, or std::runtime_error with a message for the player when the settings
/// cannot be read.
std::unique_ptr<Engine> createEngine(const LaunchOptions& options);

/// Queues the first scene: --scene-file, --scene, or build index 0. False when there is none.
bool queueFirstScene(Engine& engine, const LaunchOptions& options);

}  // namespace hunt::app
