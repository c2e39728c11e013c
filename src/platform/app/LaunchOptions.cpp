/*
 * Turns the command line into a LaunchOptions value and decides whether the run may start.
 * parseLaunchOptions binds the CLI11 options straight to the caller's fields, so parsing fills
 * them in place. Small check functions vet single values during the parse, and checkCombination
 * then looks at the finished set for options that clash. A returned number means stop now with
 * that exit code, an empty optional means carry on. autoplayLine renders the parsed autoplay mode
 * as a line for the script runner.
 */
#include "platform/app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <climits>

#include <charconv>
#include <filesystem>
#include <iostream>

namespace hunt::app {

namespace {

/// A script is a readable file, or "-" for standard input (a pipe will do: `--script <(...)`).
std::string checkScript(const std::string& value) {
    // CLI11 reads an empty string from a check as acceptance and any other text as the error to
    // show.
    if (value == "-") return {};
    std::error_code ec;
    // A folder exists too, so this test has to come before the one for existence. With an
    // error_code both calls answer false on failure instead of throwing, and a path that cannot be
    // examined is then reported as missing.
    if (std::filesystem::is_directory(value, ec)) return "'" + value + "' is a folder, not a script";
    if (!std::filesystem::exists(value, ec)) return "there is no script '" + value + "'";
    return {};
}

/// The converter would wrap "-1" and cap a number past 64 bits, each a seed nobody asked for.
std::string checkSeed(const std::string& value) {
    unsigned long long seed = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, seed);
    // "12x" reads 12 and stops at the x, so stop differs from end. 18446744073709551616, one past
    // the top, sets error instead.
    if (value.empty() || error != std::errc() || stop != end)
        return "--seed takes a whole number from 0 to 18446744073709551615, got '" + value + "'";
    return {};
}

/// Options that cannot go together, or a run that could never end: why, or nothing.
std::optional<std::string> checkCombination(const LaunchOptions& o) {
    // The tests run in order and the first clash found is the one reported.
    if (o.headless && o.screenshot) {
        return "--screenshot needs a window and --headless has none; drop --headless (with "
               "SDL_VIDEODRIVER=offscreen it draws without a display)";
    }
    if (o.headless && o.freecam) return "--freecam flies a camera in a window and --headless has none";
    if (o.headless && !o.script && !o.frames && !o.autoplay) {
        return "--headless without --script, --autoplay or --frames would run for ever; give one of them";
    }
    // Each of these would be taken silently and then ignored.
    if (o.script && (o.frames || o.screenshot)) {
        return "--script ends at its last line and takes its own pictures ('frames N', 'screenshot "
               "FILE'); --frames and --screenshot go with a run without a script";
    }
    if (o.headless && o.autoplay && o.frames) {
        return "--frames ends a demo in a window; a headless --autoplay runs until the bot is done";
    }
    // Only a windowed run without a script gets here with a screenshot, since the tests above have
    // turned the others away.
    if (o.screenshot && !o.frames) return "--screenshot is taken after --frames N frames; give --frames";
    return std::nullopt;
}

}  // namespace

std::string autoplayLine(const LaunchOptions& options) {
    // An absent option and an empty mode both give plain "autoplay"; "campaign" gives "autoplay
    // campaign".
    const std::string mode = options.autoplay.value_or("");
    return mode.empty() ? "autoplay" : "autoplay " + mode;
}

// Options that are not given leave their fields in out as they were, so the caller's values act as
// defaults. After a returned 2, out may be partly filled.
std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& out) {
    CLI::App cli{"hunt: a first-person hunting game"};
    cli.footer(
        "Exit codes: 0 the run ended, 1 it failed (a script line, a scene that does not load), 2 the "
        "command line was wrong or the data folder is in use by another copy.");
    cli.set_version_flag("--version", std::string("hunt ") + HUNT_VERSION);
    cli.add_flag("--headless", out.headless, "Run without a window or a sound device, at a fixed frame time");
    cli.add_option("--data-dir", out.dataDir, "Keep saves, preferences and user settings in DIR")
        ->type_name("DIR")
        ->check(
            [](const std::string& v) { return v.empty() ? std::string("--data-dir needs a folder") : ""; });
    cli.add_option("--seed", out.seed, "Seed of every random draw (overrides the seed setting)")
        ->type_name("N")
        ->check(checkSeed);
    cli.add_option("--fps", out.fps, "Frames per second of a headless run's fixed frame time (default 60)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--set", out.settings, "Override a setting (repeatable)")->type_name("KEY=VALUE");
    cli.add_option("--scene", out.scene, "Start at this scene instead of scene 0")->type_name("INDEX|NAME");
    cli.add_option("--scene-file", out.sceneFile, "Start at a scene file from outside the content")
        ->type_name("FILE");
    // The pointer is kept so that --autoplay can exclude this option. Giving both is therefore a
    // parse error, and checkCombination needs no test for the pair.
    CLI::Option* script =
        cli.add_option("--script", out.script, "Headless runner script, - for standard input")
            ->type_name("FILE")
            ->check(checkScript);
    cli.add_option("--autoplay", out.autoplay,
                   "Let the bot play the running mission or the campaign, as the runner's autoplay command "
                   "does (in a window: a demo to watch)")
        ->type_name("[mission|campaign]")
        ->expected(0, 1)
        ->excludes(script)
        ->check([](const std::string& mode) {
            return mode.empty() || mode == "mission" || mode == "campaign"
                       ? std::string()
                       : "--autoplay takes mission or campaign";
        });
    cli.add_flag("--fullscreen", out.fullscreen, "Open the window full screen");
    cli.add_option("--window", out.window, "Window size")->type_name("WxH");
    cli.add_flag("--freecam", out.freecam, "Fly a free camera (mouse and WASD); needs a window");
    cli.add_option("--screenshot", out.screenshot,
                   "Write a PNG of the screen after --frames frames, then quit; needs a window")
        ->type_name("FILE");
    cli.add_option("--frames", out.frames, "Frames to run before quitting, from 1")
        ->type_name("N")
        ->check(CLI::Range(1, INT_MAX));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help, version or error text and returns CLI11's own code, which is 0 for
        // help and version. The library has many different error codes, and they are folded into 2
        // below.
        const int code = cli.exit(e);
        // --help and --version end the run well; anything else is a usage error.
        return code == 0 ? 0 : 2;
    }
    // The pair rules need every value in place, so they run only after a parse that succeeded.
    if (std::optional<std::string> problem = checkCombination(out)) {
        std::cerr << "hunt: " << *problem << "\nRun with --help for more information.\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace hunt::app
