// What the screens around the hunt cost, headless (no drawing), with the engine a game run makes:
//   SceneLoad/<screen>    loading a menu scene at once to the end of its first frame
//   SplashToMainMenu      the splash's end: the main menu, loaded in the background during the
//                         splash and held, let in, to the end of its first frame
//   LevelSelectionToHunt  a mission button pressed to the end of the forest's first frame (its
//                         background load, navigation mesh included, over the frames it takes)
// The whole program's start to a screen's first frame is timed from outside, drawn offscreen, with
// bench/time-process (bench/menus/README.md).

#include "BenchGame.h"
#include "levels/levelselect.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace hunt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A game's engine with a played game in it.
struct Game : BenchGame {
    Game() : BenchGame("menus") {
        SaveStore& store = engine().service<SaveStore>();
        store.saveString("language", "english");
        store.saveBool("showad", false);
        // The main menu's first visit writes the first-run values once; every later one is as timed.
        load("main_menu");
    }
};

const char* const kScreens[] = {"intro",    "main_menu",   "LevelSelection", "gun_shop",
                                "language", "legacy_menu", "animal_levels"};

void SceneLoad(benchmark::State& state) {
    const char* screen = kScreens[state.range(0)];
    state.SetLabel(screen);
    Game game;
    for (auto _ : state) {
        game.load(screen);
        state.PauseTiming();
        game.leave();
        state.ResumeTiming();
    }
}
BENCHMARK(SceneLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void SplashToMainMenu(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.leave();
        auto held = game.engine().scenes().loadSceneAsync(1);
        held->allowSceneActivation = false;
        while (held->progress() < 0.9f && !held->failed()) game.engine().runFrame(kFrame);
        state.ResumeTiming();
        held->allowSceneActivation = true;
        // The switch happens at the next frame's start; the menu's first frame is that frame.
        game.engine().runFrame(kFrame);
        if (game.engine().activeScene()->name() != "main_menu")
            state.SkipWithError("the main menu did not come in");
    }
}
BENCHMARK(SplashToMainMenu)->Unit(benchmark::kMillisecond);

void LevelSelectionToHunt(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.load("LevelSelection");
        auto* select = game.engine().activeScene()->findObjectOfType<levelselect>();
        state.ResumeTiming();
        select->openlevel("1,7");
        int frames = 0;
        while (game.engine().activeScene()->name() != "hunt_forest" && frames++ < 600)
            game.engine().runFrame(kFrame);
        // The forest's first frame.
        game.engine().runFrame(kFrame);
        state.PauseTiming();
        if (game.engine().activeScene()->name() != "hunt_forest")
            state.SkipWithError("the forest did not come in");
        game.leave();
        state.ResumeTiming();
    }
}
BENCHMARK(LevelSelectionToHunt)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace hunt
