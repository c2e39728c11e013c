// The colour-correction effect draws its camera's picture through its ramp, on a real GL context
// (the offscreen video driver), and switches itself off where nothing is drawn.

#include "StoreServices.h"
#include "TestEngine.h"
#include "environment/ColorCorrectionEffect.h"

#include "platform/boot/EngineServices.h"
#include "platform/content/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hunt {
namespace {

// A camera that clears to middle grey; the ramp keeps red, doubles green and drops blue.
std::string scene(bool effect, const std::string& shader = "color_correction") {
    std::string components = R"({"type": "Camera", "clearFlags": 1, "backgroundColor": [0.5, 0.5, 0.5, 1]})";
    // The same camera is built with and without the effect, so two frames differ by the effect
    // alone. Each curve is a list of [input, output] points: a grey of 0.5 leaves red at 0.5,
    // takes green to 1 and blue to 0.
    if (effect)
        components +=
            R"(, {"type": "ColorCorrectionEffect", "shader": ")" + shader +
            R"(", "textureRamp": {"texture": "ramp", "red": [[0, 0], [1, 1]], "green": [[0, 0], [0.5, 1], [1, 1]], "blue": [[0, 0], [1, 0]]}})";
    return R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [)" + components + "]}]}";
}

struct Pixel {
    int r, g, b;
};

// Draws scenes in a hidden window and reads the finished frame back. The window is declared before
// the engine, so it is destroyed after it, and the engine can be taken down while the window still
// exists.
class ColorCorrectionFrame : public ::testing::Test {
protected:
    void SetUp() override {
        window = render::Window::open(
            {.title = "colour", .width = 160, .height = 90, .vsync = false, .visible = false});
        // TearDown still runs after a skip here, with no engine made and `dir` empty, which is why
        // it tests `engine` first.
        if (!window) GTEST_SKIP() << "no GL context here";
        engine = std::make_unique<Engine>(EngineOptions{1, false});
        dir = std::filesystem::temp_directory_path() / ("hunt-colour-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        boot::ServiceOptions services{dir, {}};
        services.save.kdfLimits = KdfLimits::minimum();
        boot::placeServices(*engine, Settings::load(content::contentPath("settings.json")), services);
        renderer = &render::installRenderer(*engine, *window);
    }
    void TearDown() override {
        if (engine) {
            // Order matters: the scene's objects go while the renderer is still installed, then
            // the renderer's service, then the engine itself.
            engine->scenes().unloadAll();
            engine->removeService<RenderBackend>();
        }
        engine.reset();
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Pixel centre(const std::string& json) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the scene is loaded from it.
        std::ofstream(dir / "scene.json") << json;
        engine->scenes().loadSceneFile((dir / "scene.json").string());
        for (int i = 0; i < 3; ++i) engine->runFrame(1.0f / 60.0f);
        int w = 0, h = 0;
        const std::vector<uint8_t> px = renderer->readFrame(w, h);
        // Four bytes a pixel, row after row. In a 160 by 90 frame the centre is row 45, column 80,
        // which starts at byte (45 * 160 + 80) * 4 = 29120.
        const uint8_t* p = px.data() + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
        return {p[0], p[1], p[2]};
    }
    std::unique_ptr<render::Window> window;
    std::unique_ptr<Engine> engine;
    // Not owned: it refers to the renderer installed in the engine and must not be used once
    // TearDown has removed that service.
    render::Renderer* renderer = nullptr;
    std::filesystem::path dir;
};

TEST_F(ColorCorrectionFrame, ThePictureGoesThroughTheRamp) {
    // The graded frame is compared with this measured one, not with a fixed byte. If grey reads
    // 128, green must pass 188, well short of the 255 the ramp aims at.
    const Pixel plain = centre(scene(false));
    EXPECT_NEAR(plain.r, plain.g, 3);
    EXPECT_NEAR(plain.g, plain.b, 3);
    const Pixel graded = centre(scene(true));
    EXPECT_NEAR(graded.r, plain.r, 6) << "red kept";
    EXPECT_GT(graded.g, plain.g + 60) << "green lifted";
    EXPECT_LT(graded.b, 10) << "blue dropped";
    EXPECT_TRUE(engine->activeScene()->find("Cam")->getComponent<ColorCorrectionEffect>()->enabled());
}

TEST_F(ColorCorrectionFrame, AnUnknownShaderSwitchesTheEffectOff) {
    EventLog::instance().setEcho(false);
    const Pixel plain = centre(scene(false));
    const Pixel unknown = centre(scene(true, "no_such_shader"));
    EXPECT_FALSE(engine->activeScene()->find("Cam")->getComponent<ColorCorrectionEffect>()->enabled());
    // Blue tells the two apart most clearly: the ramp would have dropped it to 0.
    EXPECT_NEAR(unknown.b, plain.b, 3) << "the picture is drawn as it is";
    EventLog::instance().setEcho(true);
}

TEST(ColorCorrectionHeadless, SwitchesItselfOffWhereNothingIsDrawn) {
    testing::TestEngine t;
    t.loadSceneJson(scene(true));
    EXPECT_FALSE(t.get<ColorCorrectionEffect>("Cam").enabled());
    // The effect finds its camera even though it has switched itself off.
    EXPECT_NE(t.get<ColorCorrectionEffect>("Cam").camera.get(), nullptr);
}

}  // namespace
}  // namespace hunt
