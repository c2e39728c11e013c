#pragma once
// Fixtures for the renderer's tests: a headless engine (TestEngine) and, for tests that look at
// pixels, an offscreen window with the renderer installed. Frames are read back and checked for
// coarse properties only (dominant channel, region averages, variance), never against images, so
// another Mesa version draws the same verdicts.

#include "TestEngine.h"

#include "platform/content/Mesh.h"
#include "platform/core/Math.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hunt::testing {

/// A read-back frame; regions are fractions of the frame, (0, 0) bottom left.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Vec3 at(float fx, float fy) const;
    /// Average colour (0..1) of the region [x0, x1] x [y0, y1].
    Vec3 average(float x0, float y0, float x1, float y1) const;
    /// Variance of brightness over the region.
    float variance(float x0, float y0, float x1, float y1) const;
    /// Pixels of the region whose brightness exceeds `threshold` (0..1), as a mask.
    std::vector<bool> brightMask(float x0, float y0, float x1, float y1, float threshold) const;
};

/// A box of `size` metres centred on its origin, one colour.
std::shared_ptr<Mesh> makeBox(const Vec3& size, const Color& color = Color(1.0f));

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override;
    void TearDown() override;
    /// The engine's options (a test that needs the game's stores installs them here).
    virtual TestEngineOptions engineOptions() const { return {}; }

    Engine& engine() { return m_engine->engine(); }
    TestEngine& test() { return *m_engine; }
    render::Renderer& renderer() { return *m_renderer; }
    /// Steps `frames` frames and reads the last one back.
    Frame render(int frames = 1);

    /// A camera object at `position` looking along +Z, tagged MainCamera unless told otherwise.
    SceneObject& addCamera(const Vec3& position, const std::string& tag = "MainCamera");
    /// An object with a box mesh and a material from `spec`.
    SceneObject& addBox(const Vec3& position, const Vec3& size, const nlohmann::ordered_json& materialSpec,
                        const std::string& name = "Box");

private:
    std::unique_ptr<render::Window> m_window;
    std::unique_ptr<TestEngine> m_engine;
    render::Renderer* m_renderer = nullptr;
};

}  // namespace hunt::testing
