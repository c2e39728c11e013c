#include "platform/app/LaunchOptions.h"

#include <CLI/CLI.hpp>

namespace hunt::app {

std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& out) {
    CLI::App cli{"hunt: a first-person hunting game"};
    cli.set_version_flag("--version", std::string("hunt ") + HUNT_VERSION);
    cli.add_flag("--headless", out.headless, "Run without a window or a sound device, at a fixed frame time");
    cli.add_option("--data-dir", out.dataDir, "Keep saves, preferences and user settings in DIR")
        ->type_name("DIR");
    cli.add_option("--seed", out.seed, "Seed of every random draw (overrides the seed setting)")
        ->type_name("N");
    cli.add_option("--fps", out.fps, "Frames per second of a headless run's fixed frame time (default 60)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--set", out.settings, "Override a setting (repeatable)")->type_name("KEY=VALUE");
    cli.add_option("--scene", out.scene, "Start at this scene instead of scene 0")->type_name("INDEX|NAME");
    cli.add_option("--scene-file", out.sceneFile, "Start at a scene file from outside the content")
        ->type_name("FILE");
    cli.add_option("--script", out.script, "Headless runner script, - for standard input")->type_name("FILE");
    cli.add_flag("--fullscreen", out.fullscreen, "Open the window full screen");
    cli.add_option("--window", out.window, "Window size")->type_name("WxH");
    cli.add_flag("--freecam", out.freecam, "Fly a free camera (mouse and WASD)");
    cli.add_option("--screenshot", out.screenshot,
                   "Write a PNG of the screen after --frames frames, then quit")
        ->type_name("FILE");
    cli.add_option("--frames", out.frames, "Frames to run before quitting")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace hunt::app
