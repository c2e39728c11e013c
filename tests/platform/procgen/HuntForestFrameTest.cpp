// A drawn frame of the hunting ground from its first view: sky above, trees on the horizon,
// grass below. Set HUNT_SCREENSHOTS to a folder to keep the picture.

#include "platform/boot/EngineServices.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/ContentScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace hunt {
namespace {

struct Rgb {
    float r, g, b;
};

class Frame {
public:
    Frame(std::vector<uint8_t> pixels, int width, int height)
        : m_pixels(std::move(pixels)), m_width(width), m_height(height) {}
    /// Share of the pixels in the band of rows [y0, y1) (fractions from the top) that pass `test`.
    template <class F>
    float share(float y0, float y1, F test) const {
        int hits = 0, total = 0;
        for (int y = int(y0 * float(m_height)); y < int(y1 * float(m_height)); ++y) {
            // Rows come from the bottom.
            const uint8_t* row = m_pixels.data() + size_t(m_height - 1 - y) * size_t(m_width) * 4;
            for (int x = 0; x < m_width; x += 2, ++total) {
                const uint8_t* p = row + x * 4;
                hits += test(Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
            }
        }
        return total ? float(hits) / float(total) : 0.0f;
    }

private:
    std::vector<uint8_t> m_pixels;
    int m_width, m_height;
};

TEST(HuntForestFrame, ShowsSkyTreesAndGrassFromTheFirstView) {
    if (!TypeRegistry::instance().find("NavMeshSurface") || !TypeRegistry::instance().find("TerrainCollider"))
        GTEST_SKIP() << "needs the physics and navigation modules";
    // The window outlives the engine, whose renderer holds GL objects of the window's context.
    auto window = render::Window::open(
        {.title = "hunt_forest", .width = 640, .height = 360, .vsync = false, .visible = false});
    if (!window) GTEST_SKIP() << "no GL context here";
    Engine engine(EngineOptions{12345, false});
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("hunt-forest-frame-" + std::to_string(::getpid()));
    boot::ServiceOptions services{dataDir, {}};
    services.save.kdfLimits = KdfLimits::minimum();
    boot::placeServices(engine, Settings::load(content::contentPath("settings.json")), services);
    render::Renderer& renderer = render::installRenderer(engine, *window);
    ASSERT_TRUE(engine.scenes().loadScene("hunt_forest"));
    engine.runFrame(1.0f / 60.0f);
    // The forest itself, as the hunter sees it once the briefing, the controls and the rifle are out
    // of the way.
    if (SceneObject* hud = engine.activeScene()->find("Player/HUD")) hud->setActive(false);
    if (SceneObject* rifle = engine.activeScene()->find("Player/Main Camera/GunCamera"))
        rifle->setActive(false);
    for (int i = 0; i < 2; ++i) engine.runFrame(1.0f / 60.0f);
    ASSERT_FALSE(engine.scenes().takeError());

    int width = 0, height = 0;
    std::vector<uint8_t> pixels = renderer.readFrame(width, height);
    Frame frame(std::move(pixels), width, height);
    ASSERT_GT(width, 0);
    if (const char* dir = std::getenv("HUNT_SCREENSHOTS"))
        renderer.saveScreenshot((std::filesystem::path(dir) / "hunt_forest_start.png").string());

    auto sky = [](Rgb c) { return c.b > c.g && c.g > c.r && c.b > 0.6f; };
    auto foliage = [](Rgb c) { return c.g > c.r && c.g > c.b && c.g < 0.45f; };
    auto grass = [](Rgb c) { return c.g > c.r && c.g > c.b * 1.3f && c.g > 0.25f; };
    EXPECT_GT(frame.share(0.0f, 0.1f, sky), 0.5f) << "a clear sky";
    EXPECT_GT(frame.share(0.2f, 0.5f, foliage), 0.2f) << "a line of trees";
    EXPECT_GT(frame.share(0.75f, 1.0f, grass), 0.7f) << "grass before the hunter";
    EXPECT_GT(renderer.stats().triangles, 50000) << "the forest's plants are drawn";
}

}  // namespace
}  // namespace hunt
