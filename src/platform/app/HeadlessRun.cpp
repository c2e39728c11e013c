#include "platform/app/HeadlessRun.h"

#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"

#include <iostream>
#include <sstream>

namespace hunt::app {

int runHeadless(Engine& engine, const LaunchOptions& options) {
    const float frameTime = 1.0f / float(options.fps);
    // The first frame starts the first scene, so a script begins with a scene running.
    engine.runFrame(frameTime);
    if (auto error = engine.scenes().takeError()) {
        std::cerr << "hunt: " << *error << '\n';
        return 1;
    }
    if (options.autoplay) {
        // The bot is a runner command that the game registers; a run without it says so.
        ScriptRunner runner(engine, frameTime, std::cout, std::cerr);
        std::istringstream line(autoplayLine(options));
        return runner.run(line, "--autoplay");
    }
    if (options.script) {
        ScriptRunner runner(engine, frameTime, std::cout, std::cerr);
        return runner.runFile(*options.script);
    }
    // Without a script: the given number of frames, or until the game quits.
    for (long frame = 1; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        engine.runFrame(frameTime);
        if (auto error = engine.scenes().takeError()) {
            std::cerr << "hunt: " << *error << '\n';
            return 1;
        }
    }
    return engine.quitCode();
}

}  // namespace hunt::app
