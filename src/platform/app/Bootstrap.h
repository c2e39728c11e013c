#pragma once
// Bootstrap: makes the engine a run of `hunt` needs: the settings from their three layers, then
// every engine service (boot::placeServices), the save store configured before any scene loads.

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
