// What a hunting ground costs the game, headless (no drawing), with the engine a game run makes:
//   SceneLoad/<ground>  loading the scene from nothing cached (terrain, plants and their
//                       colliders, the navigation mesh from its baked file) to the end of its first
//                       frame, as the hunt starts after the level selection
//   HuntFrame/<ground>  one frame of the hunt (60 fps) with 30 animals out: the ground's own,
//                       and copies of them, wandering, hunting, fighting and fleeing; CPU time
// Each ground is played on its last mission.

#include "BenchGame.h"
#include "hunt/gameHandler.h"
#include "wildlife/animalHealth.h"
#include "wildlife/eagleController.h"

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/nav/Navigation.h"
#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace hunt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct GroundCase {
    const char* scene;
    int mission;
};
const GroundCase kGrounds[] = {
    {"hunt_forest", 12}, {"hunt_mountain", 22}, {"hunt_marsh", 19}, {"hunt_valley", 24}};

/// The ground's scene, from nothing cached, on its mission.
Scene& loadGround(BenchGame& game, const GroundCase& g) {
    SaveStore& store = game.engine().service<SaveStore>();
    store.saveInt("currentlevel", g.mission);
    store.saveBool("showad", false);
    game.engine().time().setTimeScale(1.0f);
    return game.load(g.scene);
}

void SceneLoad(benchmark::State& state) {
    const GroundCase& g = kGrounds[state.range(0)];
    state.SetLabel(g.scene);
    BenchGame game("grounds");
    bool fromFile = true;
    for (auto _ : state) {
        AssetLibrary::clearCache();
        Scene& scene = loadGround(game, g);
        fromFile = fromFile && scene.system<NavMeshWorld>().loadedFromFile();
        state.PauseTiming();
        game.leave();
        state.ResumeTiming();
    }
    if (!fromFile) state.SkipWithError("the navigation mesh was baked at load: build the navmeshes target");
}

void HuntFrame(benchmark::State& state) {
    const GroundCase& g = kGrounds[state.range(0)];
    state.SetLabel(g.scene);
    BenchGame game("grounds");
    Scene& scene = loadGround(game, g);
    // Every animal of the ground out, then copies of the ground animals around them up to 30.
    // (A herd waits for its own mission: it stays out of this.)
    SceneObject& animals = *scene.find("Animals");
    std::vector<SceneObject*> walkers;
    int out = 0;
    for (auto& child : animals.children()) {
        child->setActive(true);
        ++out;
        if (!child->getComponent<eagleController>()) walkers.push_back(child.get());
    }
    Random random(7);
    for (size_t i = 0; out < 30 && !walkers.empty(); ++i) {
        SceneObject& original = *walkers[i % walkers.size()];
        Vec3 at = original.transform().position() +
                  Vec3(random.range(-30.0f, 30.0f), 0.0f, random.range(-30.0f, 30.0f));
        NavMeshHit hit;
        if (!nav::samplePosition(scene, at + Vec3(0, 5, 0), 10.0f, hit)) continue;
        std::unique_ptr<SceneObject> copy = original.clone();
        copy->setName(original.name() + "Copy" + std::to_string(i));
        copy->transform().setPosition(hit.position);
        scene.adopt(std::move(copy), &animals);
        ++out;
    }
    game.engine().runFrame(kFrame);
    gameHandler* hunt = scene.findWithTag("Player")->getComponent<gameHandler>();
    for (auto _ : state) {
        game.engine().runFrame(kFrame);
        // An escape or a kill among the animals ends the hunt and freezes the game; keep it going.
        if (game.engine().time().timeScale() == 0.0f) game.engine().time().setTimeScale(1.0f);
    }
    state.counters["animals"] = double(scene.findObjectsOfType<animalHealth>().size());
    state.counters["hunt_over"] = hunt && hunt->gameover ? 1.0 : 0.0;
}

BENCHMARK(SceneLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HuntFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace hunt
