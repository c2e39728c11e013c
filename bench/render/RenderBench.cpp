// What a frame of the forest costs the renderer at 1280 x 720 through the offscreen driver (Mesa's
// llvmpipe), at each quality level. The scene is the first hunting ground as the game loads it
// (content/scenes/hunt_forest.json, with the engine a windowed run makes and the saved graphics
// level set to the quality level), seen from the hunter's place, with a gun camera and rifle over
// it while the scene has none, and reflective water from level 1.
//
// Figures: fps (whole frames, the GPU's work included: each frame ends with glFinish); cpu_ms (CPU
// time of the renderer's hooks on the main thread per frame, waiting for the GPU excluded but
// llvmpipe's vertex shading, which runs on the calling thread, included); own_ms (the renderer's
// own part of it: culling, sorting, batching, particle and UI vertices); work_ms (CPU of every
// thread of the process per frame, llvmpipe's drawing threads included); draws (draw calls per
// frame, counted by the renderer); tris. LP_NUM_THREADS sets how many drawing threads llvmpipe runs. A
// screenshot of each level is written to the generated folder (render_bench_q<level>.png).

#include "platform/app/Bootstrap.h"
#include "platform/app/LaunchOptions.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/Mesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Water.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiDrawList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace hunt;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// The hunt's on-screen controls, drawn by code: buttons with icons, the crosshair, a label.
struct HudOverlay : Component {
    void onGUI() override {
        static auto button = Sprite::make({{"sprite", "button"}});
        static auto crosshair = Sprite::make({{"sprite", "crosshair"}});
        static const char* icons[] = {"icon_pause", "icon_fire", "icon_zoom", "icon_breath", "icon_night"};
        Gui::drawTexture(Rect(kWidth / 2.0f - 32, kHeight / 2.0f - 32, 64, 64), crosshair);
        for (int i = 0; i < 5; ++i) {
            Rect r(kWidth - 130.0f, 120.0f + float(i) * 110.0f, 110, 90);
            Gui::drawTexture(r, button);
            Gui::drawTexture(Rect(r.x + 25, r.y + 15, 60, 60), Sprite::make({{"sprite", icons[i]}}));
        }
        GuiStyle style;
        style.fontSize = 28;
        Gui::label(Rect(20, 20, 400, 40), "Wolves 0/3   01:58   Охота 狩り", style);
    }
};

struct Run {
    std::unique_ptr<render::Window> window;
    std::unique_ptr<Engine> engine;
    render::Renderer* renderer = nullptr;

    ~Run() {
        engine.reset();
        window.reset();
    }
};

/// CPU seconds of every thread of the process, llvmpipe's drawing threads included: the frame's
/// work, which a busy machine does not inflate the way it does the wall time.
double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::unique_ptr<Run> start(int level) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EventLog::instance().setEcho(false);
    auto run = std::make_unique<Run>();
    render::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.highDpi = false;
    run->window = render::Window::open(options);
    if (!run->window) return nullptr;
    // The engine a windowed run of the game makes: settings, stores and content.
    app::LaunchOptions launch;
    launch.dataDir = (std::filesystem::temp_directory_path() / "hunt_render_bench").string();
    std::filesystem::remove_all(*launch.dataDir);
    run->engine = app::createEngine(launch);
    run->engine->service<SaveStore>().saveInt("graphics", level);
    run->engine->service<SaveStore>().saveString("language", "english");
    run->engine->service<QualitySettings>().setQualityLevel(level);
    run->renderer = &render::installRenderer(*run->engine, *run->window);
    if (!run->engine->scenes().loadScene("hunt_forest")) return nullptr;
    run->engine->runFrame(1.0f / 60.0f);
    Scene* s = run->engine->activeScene();
    if (!s) return nullptr;

    // Until the rifles are in the scene: a gun camera and a rifle over the main camera's picture,
    // as the hunt has them, and reflective water by the graphics level.
    SceneObject* mainObject = s->findWithTag("MainCamera");
    if (!mainObject) return nullptr;
    if (!s->findObjectOfType<LensFlareLayer>()) {
        mainObject->getComponent<Camera>()->cullingMask &= ~layers::mask(layers::byName("Gun"));
        SceneObject& gunObject = s->createObject("GunCamera", mainObject);
        gunObject.addComponent<LensFlareLayer>();
        auto& gun = gunObject.addComponent<Camera>();
        gun.depth = 1;
        gun.clearFlags = int(CameraClear::DepthOnly);
        gun.nearClipPlane = 0.05f;
        gun.farClipPlane = 10.0f;
        gun.cullingMask = layers::mask(layers::byName("Gun"));
        SceneObject& rifle = s->createObject("Rifle", &gunObject);
        rifle.setLayer(layers::byName("Gun"));
        rifle.transform().setLocalPosition({0.25f, -0.28f, 0.6f});
        auto& rifleRenderer = rifle.addComponent<MeshRenderer>();
        rifleRenderer.mesh =
            std::dynamic_pointer_cast<Mesh>(AssetLibrary::get("mesh", {{"mesh", "rifle"}, {"model", 0}}));
        rifleRenderer.setSharedMaterial(
            std::dynamic_pointer_cast<Material>(AssetLibrary::get("material", "standard")));
    }
    for (Water* w : s->findObjectsOfType<Water>()) {
        w->setReflective(level > 0);
        w->setReflectionTextureSize(level > 2 ? 256 : 128);
    }
    // The hunt as it runs once the player has closed the first mission's tutorial and briefing:
    // the rifle, the on-screen controls and the camera effects of the level.
    for (const char* popup : {"Tutorial", "Player/HUD/Briefing"})
        if (SceneObject* o = s->find(popup)) o->setActive(false);
    run->engine->time().setTimeScale(1.0f);
    // A scene without panels of its own: draw a stand-in for their cost.
    if (ui::collectDrawList(*s).empty()) s->createObject("Hud").addComponent<HudOverlay>();
    // Scatters and meshes are made on the first frames; time the steady state.
    for (int i = 0; i < 5; ++i) run->engine->runFrame(1.0f / 60.0f);
    return run;
}

void forestFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    std::unique_ptr<Run> run = start(level);
    if (!run) {
        state.SkipWithError("no offscreen GL window, or the forest scene did not load");
        return;
    }
    double cpu = 0.0, own = 0.0;
    int64_t draws = 0, tris = 0, frames = 0;
    const double work0 = processSeconds();
    for (auto _ : state) {
        run->engine->runFrame(1.0f / 60.0f);
        run->renderer->finish();
        const render::RenderStats& s = run->renderer->stats();
        cpu += s.cpuSeconds;
        own += s.prepareSeconds;
        draws += s.drawCalls;
        tris += s.triangles;
        ++frames;
    }
    state.counters["work_ms"] = frames ? (processSeconds() - work0) * 1000.0 / double(frames) : 0.0;
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = frames ? cpu * 1000.0 / double(frames) : 0.0;
    state.counters["own_ms"] = frames ? own * 1000.0 / double(frames) : 0.0;
    state.counters["draws"] = frames ? double(draws) / double(frames) : 0.0;
    state.counters["tris"] = frames ? double(tris) / double(frames) : 0.0;
    std::filesystem::create_directories(content::generatedDir());
    run->renderer->saveScreenshot(
        (content::generatedDir() / ("render_bench_q" + std::to_string(level) + ".png")).string());
}

BENCHMARK(forestFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
