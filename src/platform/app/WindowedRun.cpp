/*
 * Opens the window, installs the renderer, sound, link handler and ad overlay, then drives the
 * engine in one of three ways: autoplay, a script, or a plain loop until the game quits. Each way
 * pumps window events into the input before it runs a frame, and takes a screenshot only after a
 * frame has been run. The window must exist before the renderer and outlive the scenes. The result
 * is the exit code: 2 when there is no usable window, 1 when a scene fails to load or a requested
 * final screenshot can't be written, otherwise the runner's or the engine's own code.
 */
#include "platform/app/WindowedRun.h"

#include "platform/app/HouseAdOverlay.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/ScriptTarget.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/FreeCamera.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/Settings.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace hunt::app {

namespace {

// Later sources win: the WindowOptions defaults, then the settings, then a well-formed --window
// for the size. Fullscreen comes from the launch options alone.
render::WindowOptions windowOptions(Engine& engine, const LaunchOptions& options) {
    render::WindowOptions w;
    Settings& settings = engine.service<Settings>();
    w.width = settings.getInt("screen.width", w.width);
    w.height = settings.getInt("screen.height", w.height);
    w.vsync = settings.getBool("render.vsync", w.vsync);
    w.fullscreen = options.fullscreen;
    if (options.window) {
        int width = 0, height = 0;
        char x = 0;
        // All three fields must be read: "1280x720" gives 1280, 'x' and 720, while "1280" fills
        // only one and keeps the size from the settings.
        if (std::sscanf(options.window->c_str(), "%d%c%d", &width, &x, &height) == 3 &&
            (x == 'x' || x == 'X') && width > 0 && height > 0) {
            w.width = width;
            w.height = height;
        } else {
            log::warn("APP", "--window takes WIDTHxHEIGHT, e.g. 1280x720; keeping " +
                                 std::to_string(w.width) + "x" + std::to_string(w.height));
        }
    }
    return w;
}

/// Puts a free camera on the main camera of the scene that runs now.
void addFreeCamera(Engine& engine) {
    Scene* scene = engine.activeScene();
    if (!scene) return;
    // A camera that already has a FreeCamera is left as it is, so a second call adds nothing.
    if (Camera* main = Camera::main(*scene); main && !main->getComponent<FreeCamera>())
        main->object().addComponent<FreeCamera>();
}

// The bool exists only so that its initialiser runs, which registers the command during static
// initialisation, without a call from runWindowed.
const bool screenshotCommand = [] {
    ScriptRunner::addCommand("screenshot", [](ScriptRunner& r, const ScriptRunner::Line& l) {
        if (l.words.size() < 2) throw ScriptError("usage: screenshot FILE");
        if (r.engine().headless())
            throw ScriptError(
                "a headless run draws nothing; run the script without --headless "
                "(SDL_VIDEODRIVER=offscreen draws without a display)");
        if (!render::saveScreenshot(l.words[1])) throw ScriptError("could not write '" + l.words[1] + "'");
    });
    return true;
}();

}  // namespace

int runWindowed(Engine& engine, const LaunchOptions& options) {
    auto window = render::Window::open(windowOptions(engine, options));
    if (!window) {
        std::cerr << "hunt: no window could be opened (is there a display?). Run under xvfb-run, with "
                     "SDL_VIDEODRIVER=offscreen, or with --headless.\n";
        return 2;
    }
    // SDL falls back to drawing offscreen when there is no display; a player would see nothing and
    // the game would never end. Only runs that asked for it, or that end by themselves, go on.
    const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
    const bool askedOffscreen = askedDriver && std::string(askedDriver) == "offscreen";
    // Autoplay is not among the exceptions: without --frames it is refused here too, since the
    // demo might go on unseen.
    if (window->videoDriver() == "offscreen" && !askedOffscreen && !options.frames && !options.script) {
        std::cerr << "hunt: there is no display to show the window on. Run under xvfb-run, with --headless, "
                     "or with SDL_VIDEODRIVER=offscreen and --frames N --screenshot FILE.\n";
        return 2;
    }
    render::installRenderer(engine, *window);
    // The GL context goes with the window: the scene and the renderer let go of theirs first.
    struct ReleaseBeforeWindow {
        Engine& engine;
        // Locals are destroyed in reverse order, so this runs before the window's destructor on
        // every return below, the early ones included. The scenes go while the render backend is
        // still registered.
        ~ReleaseBeforeWindow() {
            engine.scenes().unloadAll();
            engine.removeService<RenderBackend>();
        }
    } release{engine};
    audio::installSdlOutput(engine);
    // SDL_OpenURL returns 0 on success, which the handler turns into true.
    engine.service<LinkOpener>().setHandler(
        [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    engine.emplaceService<HouseAdOverlay>(engine);
    Input& input = engine.service<Input>();

    // Takes the pending load error, if there is one, and prints it. Callers run a frame before
    // asking, and return 1 on false.
    auto checkLoad = [&]() -> bool {
        if (auto error = engine.scenes().takeError()) {
            std::cerr << "hunt: " << *error << '\n';
            return false;
        }
        return true;
    };

    if (options.autoplay) {
        // A demo to watch: the bot plays in real time, at the frame rate the game asks for. With
        // --frames the demo stops there, after its screenshot, as a plain run does.
        long frame = 0;
        // Kept outside step, which returns nothing, so that the result of the screenshot can still
        // decide the exit code after the runner has finished.
        bool shotFailed = false;
        auto step = [&] {
            window->pumpEvents(input);
            engine.runFrame(window->frameSeconds());
            // The equality holds on one call only, so further steps by the runner don't repeat the
            // screenshot. With --frames 30 the 30th call takes it and asks the engine to quit.
            if (options.frames && ++frame == *options.frames) {
                if (options.screenshot && !render::saveScreenshot(*options.screenshot)) {
                    std::cerr << "hunt: could not write '" << *options.screenshot << "'\n";
                    shotFailed = true;
                }
                engine.quit(shotFailed ? 1 : 0);
            }
            window->limitFrameRate(engine.time().targetFrameRate());
        };
        // This first step counts as frame 1 of --frames.
        step();
        if (!checkLoad()) return 1;
        // The runner is given 1/fps, but step advances the game by the window's measured frame
        // time.
        ScriptRunner runner(engine, 1.0f / float(options.fps), std::cout, std::cerr);
        runner.setFrameStep(step);
        std::istringstream line(autoplayLine(options));
        const int code = runner.run(line, "--autoplay");
        // A failed screenshot overrides the runner's code, even when the script line itself
        // succeeded.
        return shotFailed ? 1 : code;
    }

    if (options.script) {
        // A script runs at the fixed frame time, as headless, but draws every frame.
        const float frameTime = 1.0f / float(options.fps);
        // There is no limitFrameRate here: each frame is worth 1/fps of game time, 0.02 s at 50
        // fps, however long it takes to draw.
        auto step = [&] {
            window->pumpEvents(input);
            engine.runFrame(frameTime);
        };
        step();
        if (!checkLoad()) return 1;
        // Comes after the first step because addFreeCamera does nothing while no scene is active.
        if (options.freecam) addFreeCamera(engine);
        ScriptRunner runner(engine, frameTime, std::cout, std::cerr);
        runner.setFrameStep(step);
        return runner.runFile(*options.script);
    }

    // Loading is checked after every frame here, so a scene that fails later in the game ends the
    // run as well.
    for (long frame = 1; !engine.quitRequested(); ++frame) {
        window->pumpEvents(input);
        engine.runFrame(window->frameSeconds());
        if (!checkLoad()) return 1;
        // Done once, for the scene active after the first frame; scenes loaded later don't get a
        // free camera from here.
        if (frame == 1 && options.freecam) addFreeCamera(engine);
        if (options.frames && frame >= *options.frames) {
            if (options.screenshot && !render::saveScreenshot(*options.screenshot)) {
                std::cerr << "hunt: could not write '" << *options.screenshot << "'\n";
                return 1;
            }
            // Leaves the loop rather than returning, so a run cut short by --frames still reports
            // the engine's quit code.
            break;
        }
        window->limitFrameRate(engine.time().targetFrameRate());
    }
    return engine.quitCode();
}

}  // namespace hunt::app
