/*
 * Runs the engine with the renderer on an offscreen window and reduces the frames it draws to
 * numbers a test can compare. SetUp opens the window, builds the engine, installs the renderer
 * into it and leaves an empty scene for the camera and box helpers to fill; TearDown undoes this
 * in reverse. Rendering steps the engine and copies the last frame out as four bytes per pixel.
 * The region measurements turn fractions into pixel ranges in the same way, so masks of one region
 * from frames of equal size line up.
 */
#include "RenderFixture.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <cstdlib>

namespace hunt::testing {

// The clamp keeps a fraction of 1 inside the frame: at a width of 320 it gives 320, which is held
// to 319. The frame must hold at least one pixel.
Vec3 Frame::at(float fx, float fy) const {
    int x = std::clamp(int(fx * float(width)), 0, width - 1);
    int y = std::clamp(int(fy * float(height)), 0, height - 1);
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
}

// The lower edges of a region count and the upper ones do not: 0.25 to 0.5 of a width of 320
// covers columns 80 to 159. Nothing is clamped here, so the fractions must stay within 0..1.
Vec3 Frame::average(float x0, float y0, float x1, float y1) const {
    Vec3 sum(0.0f);
    int n = 0;
    for (int y = int(y0 * float(height)); y < int(y1 * float(height)); ++y)
        for (int x = int(x0 * float(width)); x < int(x1 * float(width)); ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            sum += Vec3(p[0], p[1], p[2]);
            ++n;
        }
    // A region too small to hold a pixel gives black instead of a division by zero.
    return n ? sum / (255.0f * float(n)) : Vec3(0.0f);
}

float Frame::variance(float x0, float y0, float x1, float y1) const {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = int(y0 * float(height)); y < int(y1 * float(height)); ++y)
        for (int x = int(x0 * float(width)); x < int(x1 * float(width)); ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            double b = (p[0] + p[1] + p[2]) / (3.0 * 255.0);
            sum += b;
            sq += b * b;
            ++n;
        }
    if (n == 0) return 0.0f;
    double mean = sum / n;
    // The mean of the squares less the square of the mean. A region half black and half white has
    // 0.5 for both means, so 0.5 - 0.25 = 0.25; a flat region gives about 0.
    return float(sq / n - mean * mean);
}

std::vector<bool> Frame::brightMask(float x0, float y0, float x1, float y1, float threshold) const {
    std::vector<bool> mask;
    for (int y = int(y0 * float(height)); y < int(y1 * float(height)); ++y)
        for (int x = int(x0 * float(width)); x < int(x1 * float(width)); ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Entries follow row by row from the region's lower left. Brightness is the plain mean
            // of the channels, so pure red counts as 0.33, and a value equal to the threshold is
            // not bright.
            mask.push_back((p[0] + p[1] + p[2]) / (3.0f * 255.0f) > threshold);
        }
    return mask;
}

std::shared_ptr<Mesh> makeBox(const Vec3& size, const Color& color) {
    auto mesh = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    // Corners 0 to 3 go round the -Z face, and adding 4 to an index gives the corner opposite on
    // +Z.
    Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    // Each face wound so that its normal points out of the box.
    mesh->addQuad(c[0], c[3], c[2], c[1], color);  // -Z
    mesh->addQuad(c[5], c[6], c[7], c[4], color);  // +Z
    mesh->addQuad(c[4], c[7], c[3], c[0], color);  // -X
    mesh->addQuad(c[1], c[2], c[6], c[5], color);  // +X
    mesh->addQuad(c[3], c[7], c[6], c[2], color);  // +Y
    mesh->addQuad(c[0], c[1], c[5], c[4], color);  // -Y
    mesh->finish();
    return mesh;
}

void RenderTest::SetUp() {
    // hunt_test sets the offscreen driver; a direct run of the binary gets it too.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.highDpi = false;
    m_window = render::Window::open(options);
    // A failure here leaves SetUp early. The test body is then skipped but TearDown still runs,
    // with an engine that was never made.
    ASSERT_TRUE(m_window) << "no offscreen OpenGL 3.3 window";
    m_engine = std::make_unique<TestEngine>(engineOptions());
    m_renderer = &render::installRenderer(m_engine->engine(), *m_window);
    m_engine->emptyScene();
}

void RenderTest::TearDown() {
    // The renderer's GL objects go with the engine, while the context still exists.
    m_engine.reset();
    m_window.reset();
}

Frame RenderTest::render(int frames) {
    m_engine->step(frames);
    Frame f;
    f.pixels = m_renderer->readFrame(f.width, f.height);
    return f;
}

SceneObject& RenderTest::addCamera(const Vec3& position, const std::string& tag) {
    SceneObject& o = m_engine->scene().createObject("Camera");
    o.setTag(tag);
    o.transform().setPosition(position);
    auto& cam = o.addComponent<Camera>();
    cam.clearFlags = int(CameraClear::SolidColor);
    cam.backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    return o;
}

SceneObject& RenderTest::addBox(const Vec3& position, const Vec3& size,
                                const nlohmann::ordered_json& materialSpec, const std::string& name) {
    SceneObject& o = m_engine->scene().createObject(name);
    o.transform().setPosition(position);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = makeBox(size);
    // Boxes with equal specs share one material from the library; a test that changes one box
    // alone has to go through its renderer's material().
    r.setSharedMaterial(std::dynamic_pointer_cast<Material>(AssetLibrary::get("material", materialSpec)));
    return o;
}

}  // namespace hunt::testing
