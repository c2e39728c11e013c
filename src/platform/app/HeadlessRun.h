#pragma once
// HeadlessRun: a run without window or sound device, at a fixed frame time, driven by a script or
// for a number of frames.

#include "platform/app/LaunchOptions.h"

namespace hunt {
class Engine;
}

namespace hunt::app {

/// Returns the program's exit code.
int runHeadless(Engine& engine, const LaunchOptions& options);

}  // namespace hunt::app
