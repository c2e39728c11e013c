#pragma once
// Bootstrap: makes the engine a run of `hunt` needs, in the order the game relies on: settings,
// then the save store configured from them (before any scene loads, so a run started at any scene
// reads and writes the same file), the preference store, the content, and the engine services
// of the mode (headless or windowed).

#include "platform/app/LaunchOptions.h"

#include <memory>

namespace hunt {
class Engine;
}

namespace hunt::app {

/// Throws std::runtime_error with a message for the player when the settings cannot be read.
std::unique_ptr<Engine> createEngine(const LaunchOptions& options);

/// Queues the first scene: --scene-file, --scene, or build index 0. False when there is none.
bool queueFirstScene(Engine& engine, const LaunchOptions& options);

}  // namespace hunt::app
