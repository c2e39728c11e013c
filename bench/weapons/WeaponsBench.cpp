// What the rifle and a hunt frame cost the CPU, headless, in the first hunting ground as the game
// loads it (content/scenes/hunt_forest.json through the program's own start):
//
//   shot/ground, shot/animal   one Gun::Shoot(): the ray, the surface's tag, the damage and the
//                              animal's reaction, the effect from the pool, the muzzle flash, the
//                              recoil; frames run between shots (not timed) so the pool recycles
//   rifleUpdate/rest, /scope   one Gun::update() in rifle view (sway) and in scope view
//   huntFrame/N                one whole frame (logic, physics, navigation, animation, no
//                              rendering) with the player, the held rifle and N animals, every one
//                              of them shown and about its business: none (the frame's fixed
//                              part), the forest's 16, then copies
//
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true for the medians.

#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "wildlife/animalHealth.h"

#include "platform/app/Bootstrap.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace hunt;

constexpr float kFrame = 1.0f / 60.0f;

struct Hunt {
    std::unique_ptr<Engine> engine;
    Scene& scene() { return *engine->activeScene(); }
    Gun& gun() { return *scene().findObjectOfType<GunHanddle>()->CurrentGun; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }
};

/// The forest at graphics level 3 (the largest effect pool), mission 1, every animal shown.
std::unique_ptr<Hunt> load() {
    EventLog::instance().setEcho(false);
    EventLog::instance().setMinimumLevel(LogLevel::Error);
    auto hunt = std::make_unique<Hunt>();
    app::LaunchOptions launch;
    launch.headless = true;
    launch.dataDir = (std::filesystem::temp_directory_path() / "hunt_weapons_bench").string();
    std::filesystem::remove_all(*launch.dataDir);
    hunt->engine = app::createEngine(launch);
    SaveStore& store = hunt->engine->service<SaveStore>();
    store.saveInt("graphics", 3);
    store.saveInt("currentlevel", 1);
    store.saveString("language", "english");
    store.saveBool("showad", false);
    if (!hunt->engine->scenes().loadScene("hunt_forest")) return nullptr;
    hunt->frames(2);
    for (animalHealth* animal : hunt->scene().findObjectsOfType<animalHealth>(true))
        animal->object().setActive(true);
    hunt->frames(30);
    return hunt;
}

/// Loading the forest takes seconds and the benchmark library calls each function several times,
/// so the shots and the rifle's frame share one hunt, and the hunt frames another (fresh, so that
/// no shot has sent an animal running). Only one engine may exist at a time.
Hunt* start(bool forFrames = false) {
    static std::unique_ptr<Hunt> hunt;
    static bool framesHunt = false;
    if (!hunt || framesHunt != forFrames) {
        hunt.reset();
        hunt = load();
        framesHunt = forFrames;
    }
    return hunt.get();
}

/// Turns the view (the shoot point rides on the main camera) onto a world point.
void look(Hunt& hunt, const Vec3& at) {
    SceneObject* eye = hunt.scene().findWithTag("MainCamera");
    eye->transform().lookAt(at);
}

void shots(benchmark::State& state, bool atAnimal) {
    Hunt* hunt = start();
    if (!hunt) {
        state.SkipWithError("the forest did not load");
        return;
    }
    Gun& gun = hunt->gun();
    gun.bullets = 1000000;
    gun.bulletsmax = 1000000;
    animalHealth* target = nullptr;
    for (animalHealth* a : hunt->scene().findObjectsOfType<animalHealth>())
        if (a->object().name() == "Boar1") target = a;
    for (auto _ : state) {
        state.PauseTiming();
        hunt->frames(1);
        gun.cooldowntime = 0.0f;
        const Vec3 eye = hunt->scene().findWithTag("MainCamera")->transform().position();
        if (atAnimal && target) {
            target->health = 1000000;
            look(*hunt, target->transform().position() + Vec3(0, 0.5f, 0));
        } else {
            look(*hunt, eye + Vec3(3, -1.7f, 6));
        }
        state.ResumeTiming();
        gun.Shoot();
    }
}

void rifleUpdate(benchmark::State& state, bool scope) {
    Hunt* hunt = start();
    if (!hunt) {
        state.SkipWithError("the forest did not load");
        return;
    }
    Gun& gun = hunt->gun();
    if (scope != gun.Zooming) {
        gun.Zoom();
        hunt->frames(90);
    }
    for (auto _ : state) gun.update();
}

void huntFrame(benchmark::State& state) {
    Hunt* hunt = start(true);
    if (!hunt) {
        state.SkipWithError("the forest did not load");
        return;
    }
    // The forest's own animals, then copies of them a few metres from where each original stands
    // (the runs go 0, 16, 30, 60: each adds to the last; 0 hides the forest's own).
    static const std::vector<animalHealth*> forest = hunt->scene().findObjectsOfType<animalHealth>();
    const size_t wanted = size_t(state.range(0));
    for (animalHealth* animal : forest) animal->object().setActive(wanted > 0);
    for (size_t i = hunt->scene().findObjectsOfType<animalHealth>().size() - forest.size();
         forest.size() + i < wanted; ++i) {
        SceneObject& original = forest[i % forest.size()]->object();
        const float side = 4.0f + 3.0f * float(i / forest.size());
        hunt->scene().instantiate(original, original.transform().position() + Vec3(side, 0, side * 0.5f),
                                  original.transform().rotation(), original.parent());
    }
    hunt->frames(60);
    state.counters["animals"] = double(hunt->scene().findObjectsOfType<animalHealth>().size());
    for (auto _ : state) hunt->engine->runFrame(kFrame);
}

// A frame runs between two shots, untimed: a fixed count keeps the run short.
BENCHMARK_CAPTURE(shots, ground, false)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK_CAPTURE(shots, animal, true)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK_CAPTURE(rifleUpdate, rest, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rifleUpdate, scope, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(huntFrame)->Arg(0)->Arg(16)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
