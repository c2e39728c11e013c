// The whole campaign, headless, as `hunt --headless --autoplay campaign` plays it from a fresh data
// folder: 24 missions through the game's screens, one run per seed the campaign is shown with.
//   Campaign/<seed>   wall time of the run; counters: missions won, the game time it played
//                     (scaled seconds) and the game seconds per wall second

#include "platform/app/Bootstrap.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace hunt {
namespace {

void Campaign(benchmark::State& state) {
    const auto seed = (unsigned long long)state.range(0);
    state.SetLabel("seed " + std::to_string(seed));
    EventLog::instance().setEcho(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hunt-bench-autoplay-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        app::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.seed = seed;
        options.autoplay = "campaign";
        auto engine = app::createEngine(options);
        app::queueFirstScene(*engine, options);
        const auto start = std::chrono::steady_clock::now();
        engine->runFrame(1.0f / 60.0f);
        std::ostringstream out, err;
        app::ScriptRunner runner(*engine, 1.0f / 60.0f, out, err);
        std::istringstream line(app::autoplayLine(options));
        if (runner.run(line, "--autoplay") != 0) state.SkipWithError(err.str().c_str());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The summary is the last line.
        std::string last;
        std::istringstream lines(out.str());
        for (std::string l; std::getline(lines, l);) last = l;
        const nlohmann::json summary = nlohmann::json::parse(last, nullptr, false)["campaign"];
        if (summary.is_object()) {
            state.counters["won"] = summary["won"].get<double>();
            state.counters["game_s"] = summary["game_seconds"].get<double>();
            state.counters["game_per_wall_s"] = summary["game_per_wall_second"].get<double>();
        }
        engine.reset();
    }
    std::filesystem::remove_all(dir);
    EventLog::instance().setEcho(true);
}
BENCHMARK(Campaign)->Arg(1)->Arg(42)->Arg(9001)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hunt
