#pragma once
// LaunchOptions: what the command line asks of a run of `hunt`.

#include <optional>
#include <string>
#include <vector>

namespace hunt::app {

struct LaunchOptions {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<unsigned long long> seed;
    /// Frames per second of a headless run's fixed frame time.
    int fps = 60;
    /// `key=value` settings, in order.
    std::vector<std::string> settings;
    /// A build index or a scene name to start at instead of scene 0.
    std::optional<std::string> scene;
    std::optional<std::string> sceneFile;
    /// A script for the headless runner, "-" for standard input.
    std::optional<std::string> script;
    /// Let the bot play: the runner command `autoplay` with this mode ("mission", "campaign", or
    /// empty for the one that fits the scene that runs), in place of a script.
    std::optional<std::string> autoplay;
    /// Window: fullscreen, size.
    bool fullscreen = false;
    std::optional<std::string> window;
    /// Fly a free camera through the scene.
    bool freecam = false;
    /// Write a screenshot after `frames` frames and quit.
    std::optional<std::string> screenshot;
    std::optional<int> frames;
};

/// The runner line that --autoplay stands for.
std::string autoplayLine(const LaunchOptions& options);

/// Parses the command line. Returns the exit code when the run should end at once, having printed
/// what to print: 0 for --help and --version, 2 for a usage error (a bad option or value, options
/// that do not go together, a headless run that would never end).
std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& out);

}  // namespace hunt::app
