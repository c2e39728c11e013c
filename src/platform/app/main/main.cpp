// hunt: the program. Parses the command line, makes the engine, starts the first scene and runs
// headless or in a window.

#include "platform/app/Bootstrap.h"
#include "platform/app/HeadlessRun.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Engine.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace hunt;
    app::LaunchOptions options;
    if (auto code = app::parseLaunchOptions(argc, argv, options)) return *code;
    // A screenshot without a frame count is taken once the first scene has settled.
    if (options.screenshot && !options.frames) options.frames = 30;
    std::unique_ptr<Engine> engine;
    try {
        engine = app::createEngine(options);
    } catch (const std::exception& e) {
        std::cerr << "hunt: " << e.what() << '\n';
        return 2;
    }
    if (!app::queueFirstScene(*engine, options)) {
        std::cerr << "hunt: there is no scene '"
                  << (options.sceneFile ? *options.sceneFile : options.scene.value_or("0"))
                  << "' to start at\n";
        return 1;
    }
    if (options.headless) return app::runHeadless(*engine, options);
    return app::runWindowed(*engine, options);
}
