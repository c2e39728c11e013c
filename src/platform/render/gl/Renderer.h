#pragma once
// Renderer: the OpenGL backend, an engine service that exists only when there is a window. The
// scene's RenderWorld asks it to draw each camera at FramePhase::Render; at GuiEnd it puts the
// cameras' picture on the screen (scaled up when the quality level renders smaller), draws the UI
// canvases and the immediate-mode Gui over it; at EndOfFrame it presents the frame (swaps the
// window's buffers). The app only calls Engine::runFrame.
//
//   auto window = render::Window::open(options);
//   render::installRenderer(engine, *window);
//   ... engine.runFrame(dt) ...
//   render::saveScreenshot("shot.png");      // the last finished frame, UI included
//
// Headless runs install nothing: cameras still call onPreRender / onPostRender and particles still
// simulate; nothing is drawn.

#include "platform/core/SceneSystem.h"
#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hunt {
class Camera;
class Engine;
class RenderWorld;
}  // namespace hunt

namespace hunt::render {

class Window;

/// What the last finished frame cost.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    /// Camera passes, reflection and shadow passes included.
    int passes = 0;
    /// Seconds of CPU the renderer's hooks took on the frame's thread: its own work and the GL
    /// driver's on that thread (llvmpipe shades vertices there), waiting for the GPU excluded.
    double cpuSeconds = 0.0;
    /// The part of cpuSeconds that is the renderer's own work: gathering, culling, sorting and
    /// batching, particle, shadow and UI vertices. GL calls and the driver excluded.
    double prepareSeconds = 0.0;
    int width = 0;
    int height = 0;
};

class Renderer : public FrameHook, public RenderBackend {
public:
    /// The window's GL context must be current.
    Renderer(Engine& engine, Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Called by RenderWorld for each camera, in order: the scene, then (after onPostRender) the
    /// camera's image effects.
    void drawCamera(RenderWorld& world, Camera& camera) override;
    void finishCamera(RenderWorld& world, Camera& camera) override;
    bool supportsShader(const std::string& shader) const override;
    void blit(const std::shared_ptr<Texture>& source, const Material& material, Camera& camera) override;

    /// The last finished frame (UI included) as RGBA8 rows from the bottom; width and height set.
    std::vector<uint8_t> readFrame(int& width, int& height);
    /// Writes the last finished frame as a PNG; false (with a log line) when it cannot.
    bool saveScreenshot(const std::string& path);
    const RenderStats& stats() const;
    Window& window();
    /// Waits until the GPU has drawn everything asked of it (benchmarks time whole frames with it).
    void finish();

    void onPhase(FramePhase phase, float deltaTime) override;
    /// After every other hook: the UI's own GuiEnd work comes first.
    int order() const override { return 1000; }

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

/// Makes the renderer the engine's service; the window's context must be current.
Renderer& installRenderer(Engine& engine, Window& window);
/// The running engine's renderer, or null (headless).
Renderer* activeRenderer();
/// Writes the last finished frame of the running engine's renderer; false headless or on error.
bool saveScreenshot(const std::string& path);

}  // namespace hunt::render
