// The frame loop's own cost: a scene of idle components, and a crowd of waiting routines.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <benchmark/benchmark.h>

namespace hunt {

// Times Engine::runFrame when components and routines do almost nothing themselves. Each benchmark
// builds its own Bed, an engine with one empty scene, fills it with Idle objects or routines, runs
// one untimed frame, then times frames of 1/60 s. Idle supplies both loads: an empty update, and
// endless routines that differ only in what they await.
class Idle : public Component {
public:
    void update() override {}
    // At 1/60 s a frame, 1000 s is about 60,000 frames, so a wake-up is rare among the timed
    // frames.
    Routine waiting() {
        for (;;) co_await waitSeconds(1000.0);
    }
    Routine everyFrame() {
        for (;;) co_await nextFrame();
    }
};

HUNT_REGISTER_COMPONENT(Idle) {}

namespace {

struct Bed {
    Engine engine;
    Scene* scene = nullptr;
    Bed() {
        // Answers every lookup with the same scene and builds nothing into it, so no content is
        // needed.
        struct Empty : SceneSource {
            std::optional<SceneRef> byIndex(int) const override { return SceneRef{0, "bench", ""}; }
            std::optional<SceneRef> byName(std::string_view) const override {
                return SceneRef{0, "bench", ""};
            }
            std::unique_ptr<SceneDocument> read(const SceneRef&) override {
                return std::make_unique<SceneDocument>();
            }
            void build(SceneDocument&, Scene&) override {}
        };
        engine.scenes().setSource(std::make_unique<Empty>());
        engine.scenes().loadScene(0);
        engine.runFrame(1.0f / 60.0f);
        scene = engine.activeScene();
    }
};

void FrameOfIdleObjects(benchmark::State& state) {
    Bed bed;
    for (int i = 0; i < 2000; ++i) bed.scene->createObject("Idle" + std::to_string(i)).addComponent<Idle>();
    // Keeps the new objects' first-frame work out of the timing.
    bed.engine.runFrame(1.0f / 60.0f);
    for (auto _ : state) bed.engine.runFrame(1.0f / 60.0f);
    state.SetLabel("2000 objects");
}
BENCHMARK(FrameOfIdleObjects)->Unit(benchmark::kMicrosecond);

void FrameOfWaitingRoutines(benchmark::State& state) {
    Bed bed;
    const bool resumeEachFrame = state.range(0) == 1;
    // One object owns all 10000 routines, so the cost of updating objects stays negligible beside
    // theirs.
    Idle& owner = bed.scene->createObject("Owner").addComponent<Idle>();
    for (int i = 0; i < 10000; ++i)
        owner.startRoutine(resumeEachFrame ? owner.everyFrame() : owner.waiting());
    bed.engine.runFrame(1.0f / 60.0f);
    for (auto _ : state) bed.engine.runFrame(1.0f / 60.0f);
    state.SetLabel(resumeEachFrame ? "10000 routines resumed every frame" : "10000 routines waiting");
}
BENCHMARK(FrameOfWaitingRoutines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hunt
