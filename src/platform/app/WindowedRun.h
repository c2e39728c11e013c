#pragma once
// WindowedRun: the game in a window (or on SDL's offscreen driver), at real time, or at a fixed
// frame time when a script drives it.

#include "platform/app/LaunchOptions.h"

namespace hunt {
class Engine;
}

namespace hunt::app {

/// Returns the program's exit code.
int runWindowed(Engine& engine, const LaunchOptions& options);

}  // namespace hunt::app
