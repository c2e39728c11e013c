// Every image effect, alone on a camera, changes the picture the way it should, and every
// particle system and posed mesh reaches the screen: each one's shaders build and run.

#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace hunt::testing {
namespace {

// Renders one small scene and judges the frames by numbers. SetUp builds ground, a crate, a white
// lamp box and a sun around a camera object, and the tests hang effects, particles or posed meshes
// on that scene. A test renders, changes something, renders again and compares, using difference
// for whole frames, look for overall statistics, or averages and single points found by projecting
// world positions through the camera. Effects that are finished with are disabled and stay on the
// camera, so an earlier frame can serve as baseline again.
float difference(const Frame& a, const Frame& b) {
    double sum = 0;
    // Four bytes a pixel, of which alpha is skipped. The loop runs to the size of a, so b must be
    // at least as large.
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            sum += std::abs(int(a.pixels[i + size_t(k)]) - int(b.pixels[i + size_t(k)]));
    // Scaled to 0..1: frames that differ by 255 in just one channel of every pixel give 1/3. Empty
    // frames would divide zero by zero.
    return float(sum / (double(a.pixels.size() / 4) * 3.0 * 255.0));
}

/// Shader build failures and GL errors are logged as RENDER errors.
size_t renderErrors() {
    // Counts the whole log since it was last cleared, so a caller clears it before the frames it
    // wants to judge.
    size_t n = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data["tag"] == "RENDER" && e.data["level"] == "error") ++n;
    return n;
}

class EffectsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camera = &addCamera({0, 1.5f, -8});
        camera->getComponent<Camera>()->backgroundColor = Color(0.35f, 0.4f, 0.5f, 1);
        // One metre thick and centred at -0.5, so its top lies at y = 0, the height at which the
        // occlusion test samples the ground.
        addBox({0, -0.5f, 0}, {30, 1, 30}, {{"material", "standard"}, {"color", {0.5, 0.6, 0.4, 1}}},
               "Ground");
        // Spans z from -1 to 1 and stands on the ground. The occlusion test's foot point at z =
        // -1.15 is 0.15 m in front of this face and moves with it.
        addBox({-1.5f, 1, 0}, {2, 2, 2}, {{"material", "standard"}, {"color", {0.8, 0.3, 0.2, 1}}}, "Crate");
        addBox({2, 1.2f, 1}, {0.6f, 2.4f, 0.6f}, {{"material", "unlit"}, {"color", {1, 1, 1, 1}}}, "Lamp");
        test().scene().createObject("Sun").addComponent<Light>().transform().setEulerAngles({45, 30, 0});
    }
    SceneObject* camera = nullptr;
};

TEST_F(EffectsTest, EachEffectAloneChangesThePicture) {
    using Make = ImageEffect& (*)(SceneObject&);
    struct Case {
        const char* name;
        Make make;
        // Least change on the scale of difference: 0.03 means about 7.7 of 255 levels a channel on
        // average. Antialiasing touches little but edges, hence its far smaller bound.
        float atLeast;
    };
    const Case cases[] = {
        {"ToneMapping",
         [](SceneObject& o) -> ImageEffect& {
             auto& t = o.addComponent<ToneMapping>();
             t.exposure = 1.6f;
             return t;
         },
         0.03f},
        {"Bloom",
         [](SceneObject& o) -> ImageEffect& {
             auto& b = o.addComponent<Bloom>();
             b.threshold = 0.5f;
             b.intensity = 1.5f;
             return b;
         },
         0.005f},
        {"NightVision", [](SceneObject& o) -> ImageEffect& { return o.addComponent<NightVision>(); }, 0.1f},
        {"Antialiasing", [](SceneObject& o) -> ImageEffect& { return o.addComponent<Antialiasing>(); },
         0.0002f},
        {"AmbientOcclusion",
         [](SceneObject& o) -> ImageEffect& {
             auto& a = o.addComponent<AmbientOcclusion>();
             a.intensity = 1;
             return a;
         },
         0.0005f},
        {"ColorCorrectionRamp",
         [](SceneObject& o) -> ImageEffect& {
             auto& r = o.addComponent<ColorCorrectionRamp>();
             r.red = {{0, 1}, {1, 0}};
             return r;
         },
         0.05f},
        {"RainEffect", [](SceneObject& o) -> ImageEffect& { return o.addComponent<RainEffect>(); }, 0.05f},
        {"LensRainDrops",
         [](SceneObject& o) -> ImageEffect& {
             auto& d = o.addComponent<LensRainDrops>();
             d.amount = 1;
             return d;
         },
         0.002f},
    };
    Frame plain = render();
    // Cleared after the plain frame, so the count at the end covers only frames drawn with the
    // effects added.
    EventLog::instance().clear();
    for (const Case& c : cases) {
        ImageEffect& effect = c.make(*camera);
        Frame f = render();
        EXPECT_GT(difference(plain, f), c.atLeast) << c.name;
        // The effect stays on the camera for the later cases. The next check shows that it leaves
        // no trace, which is what lets plain remain the baseline for them; at 320 by 180 its limit
        // allows about 44 single-level differences in all.
        effect.setEnabled(false);
        EXPECT_LT(difference(plain, render()), 1e-6f)
            << c.name << " switched off leaves the picture as it was";
    }
    EXPECT_EQ(renderErrors(), 0u);
}

/// Mean luminance, its spread, and the mean distance of the colours from grey.
struct Look {
    float mean = 0, contrast = 0, colourfulness = 0;
};
Look look(const Frame& f) {
    double sum = 0, sq = 0, chroma = 0;
    const size_t n = f.pixels.size() / 4;
    for (size_t i = 0; i < f.pixels.size(); i += 4) {
        const float r = f.pixels[i] / 255.0f, g = f.pixels[i + 1] / 255.0f, b = f.pixels[i + 2] / 255.0f;
        // Rec. 709 weights, which add up to 1, applied to the stored channel values as they are.
        const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        sum += l;
        sq += double(l) * l;
        // Zero for any grey and 1 for a pure primary such as (1, 0, 0).
        chroma += std::max({r, g, b}) - std::min({r, g, b});
    }
    Look out;
    out.mean = float(sum / double(n));
    // Standard deviation as the root of mean square minus squared mean. For a flat picture
    // rounding can push that slightly below zero, and without the clamp the root would be NaN.
    out.contrast = float(std::sqrt(std::max(0.0, sq / double(n) - double(out.mean) * out.mean)));
    out.colourfulness = float(chroma / double(n));
    return out;
}

TEST_F(EffectsTest, ToneMappingAndBloomAsShippedNeverMakeThePicturePaler) {
    const Look plain = look(render());
    // No field is set, because the component's own defaults are what is under test.
    auto& tone = camera->addComponent<ToneMapping>();
    const Look toned = look(render());
    EXPECT_GE(toned.contrast, plain.contrast) << "the curve deepens, it does not flatten";
    EXPECT_GE(toned.colourfulness, plain.colourfulness * 0.98f);
    EXPECT_NEAR(toned.mean, plain.mean, 0.04f) << "mid-grey stays where it was";

    // A bloom over a picture with one light: the light glows, the rest keeps its contrast.
    tone.setEnabled(false);
    camera->addComponent<Bloom>();
    const Look bloomed = look(render());
    EXPECT_GT(bloomed.mean, plain.mean) << "the lamp bleeds light";
    EXPECT_GE(bloomed.contrast, plain.contrast * 0.95f);
    EXPECT_GE(bloomed.colourfulness, plain.colourfulness * 0.95f);
}

TEST_F(EffectsTest, ParticlesReachTheScreen) {
    Frame before = render();
    SceneObject& puff = test().scene().createObject("Puff");
    // At the camera's height and 4 m straight ahead, so the puff covers the middle region averaged
    // below.
    puff.transform().setPosition({0, 1.5f, -4});
    auto& ps = puff.addComponent<ParticleSystem>();
    ps.setPreset("smoke");
    ps.startColor = Color(1, 1, 1, 1);
    ps.startSize = 1.0f;
    ps.startSpeed = 0.0f;
    ps.burst = 40;
    ps.play();
    Frame smoky = render();
    EXPECT_GT(smoky.average(0.4f, 0.4f, 0.6f, 0.6f).r, before.average(0.4f, 0.4f, 0.6f, 0.6f).r + 0.1f);
    SceneObject& flash = test().scene().createObject("Flash");
    flash.transform().setPosition({-1.5f, 1, -2});
    auto& additive = flash.addComponent<ParticleSystem>();
    additive.setPreset("muzzleflash");
    // A long life and no speed keep the flash alive and in place for the frame rendered next.
    additive.lifetime = 10;
    additive.startSpeed = 0;
    additive.play();
    EXPECT_GT(difference(smoky, render()), 0.001f) << "additive particles draw too";
}

TEST_F(EffectsTest, OcclusionShadesTheFootOfABoxButNotOpenGroundNorWhatFogHides) {
    Camera& cam = *camera->getComponent<Camera>();
    auto region = [&](const Frame& f, const Vec3& world) {
        Vec3 s = cam.worldToScreenPoint(world);
        // Screen points come in pixels while Frame takes fractions. The patch is 0.06 of each
        // side, about 19 by 11 pixels, which evens out single-pixel noise.
        float fx = s.x / float(kWidth), fy = s.y / float(kHeight);
        return f.average(fx - 0.03f, fy - 0.03f, fx + 0.03f, fy + 0.03f);
    };
    // Open ground a few metres ahead, seen at a low angle, and the ground at the crate's front foot.
    const Vec3 open(1.0f, 0.0f, -4.0f), foot(-1.5f, 0.0f, -1.15f);
    const Frame plain = render();
    auto& ao = camera->addComponent<AmbientOcclusion>();
    ao.intensity = 1;
    const Frame shaded = render();
    EXPECT_NEAR(region(shaded, open).g, region(plain, open).g, 0.01f) << "flat ground is not cover";
    EXPECT_LT(region(shaded, foot).g, region(plain, foot).g - 0.03f) << "the crate's foot is shaded";

    // In fog that hides the crate (7 m away, fog over by 5 m) its foot shows no outline of shade.
    auto& settings = test().scene().createObject("Settings").addComponent<RenderSettings>();
    settings.setFog(true);
    settings.setFogColor(Color(0.7f, 0.75f, 0.8f, 1));
    // The foot point is 6.85 m ahead of the camera along z, well past the 5 m where the fog ends.
    settings.setFogDistances(1.0f, 5.0f);
    // The baseline needs the same fog without occlusion. Compared with plain, the difference would
    // show the fog itself instead of the shade.
    ao.setEnabled(false);
    const Frame fogged = render();
    ao.setEnabled(true);
    EXPECT_NEAR(region(render(), foot).g, region(fogged, foot).g, 0.005f) << "hidden by the fog, unshaded";
}

TEST_F(EffectsTest, RainDropsByTheEyeDoNotStreakAcrossTheScreen) {
    // One white streak 0.7 m long, hanging still in front of the camera (at 0, 1.5, -8, looking +Z).
    auto drop = [&](const Vec3& at) -> SceneObject& {
        SceneObject& o = test().scene().createObject("Drop");
        o.transform().setPosition(at);
        o.transform().setEulerAngles({90, 0, 0});
        auto& ps = o.addComponent<ParticleSystem>();
        ps.setPreset("rain");
        // Keeps the drop where its object was placed, since the test depends on its distance from
        // the eye.
        ps.followCamera = false;
        ps.shape = "cone";
        ps.coneAngle = 0;
        ps.shapeRadius = 0;
        // No steady emission and a burst of one leave a single drop; the zero angle and radius
        // above keep it from being scattered.
        ps.emissionRate = 0;
        ps.randomness = 0;
        ps.startSize = 0.1f;
        ps.startSpeed = 0.5f;
        // Speed times stretch gives the streak's length: 0.5 x 1.4 = 0.7 m. Within its 0.25 s life
        // the drop travels no more than 0.125 m.
        ps.stretch = 1.4f;
        ps.lifetime = 0.25f;
        ps.startColor = Color(1, 1, 1, 1);
        ps.burst = 1;
        ps.play();
        return o;
    };
    Camera& cam = *camera->getComponent<Camera>();
    const Frame plain = render();

    SceneObject& near = drop({0.1f, 1.5f, -7.6f});
    EXPECT_LT(difference(plain, render()), 0.005f) << "a drop 0.4 m from the eye is not a screen-tall bar";
    // Hidden so that only the far drop can brighten the next frame.
    near.setActive(false);

    const Vec3 far(0.5f, 1.5f, -2.0f);
    drop(far);
    Vec3 s = cam.worldToScreenPoint(far);
    float fx = s.x / float(kWidth), fy = s.y / float(kHeight);
    float lit = render().average(fx - 0.02f, fy - 0.03f, fx + 0.02f, fy + 0.03f).r;
    EXPECT_GT(lit, plain.average(fx - 0.02f, fy - 0.03f, fx + 0.02f, fy + 0.03f).r + 0.05f)
        << "a drop 6 m away still shows";
}

TEST_F(EffectsTest, PosedPartsMoveOnTheScreen) {
    auto mesh = std::make_shared<Mesh>(*makeBox({1, 1, 1}, Color(0, 0, 1, 1)));
    // Two parts: the first twelve triangles are one box; a second box above is the "head".
    auto head = makeBox({1, 1, 1}, Color(1, 1, 0, 1));
    // Recorded before the head is appended, while the index count is still the body's alone: 12
    // triangles, 36 indices.
    mesh->parts.push_back({"body", 0, uint32_t(mesh->indices.size()), Vec3(0)});
    // Taken before append grows the list; the head's range starts here, at index 36.
    uint32_t first = uint32_t(mesh->indices.size());
    mesh->append(*head, glm::translate(Mat4(1.0f), Vec3(0, 1.5f, 0)));
    // The head box is centred at y = 1.5 and one metre high, so the point (0, 1, 0) is the middle
    // of its underside.
    mesh->parts.push_back({"head", first, uint32_t(head->indices.size()), Vec3(0, 1, 0)});
    mesh->finish();
    SceneObject& animal = test().scene().createObject("Animal");
    animal.transform().setPosition({0, 0, -5});
    auto& r = animal.addComponent<SkinnedMeshRenderer>();
    r.mesh = mesh;
    // Unlit keeps the vertex colours free of the sun: the yellow head has full green and the blue
    // body none, which is why the checks read green.
    r.setSharedMaterial(std::dynamic_pointer_cast<Material>(AssetLibrary::get("material", "unlit")));
    camera->transform().setPosition({0, 1, -9});

    Camera& cam = *camera->getComponent<Camera>();
    // Projected only after the camera has moved, as both points hold for that view alone. The
    // head's centre is the object's position plus 1.5 m up; the pose later adds 2.5 m along x.
    Vec3 rest = cam.worldToScreenPoint({0, 1.5f, -5});
    Vec3 raised = cam.worldToScreenPoint({2.5f, 1.5f, -5});
    Frame f = render();
    EXPECT_GT(f.at(rest.x / kWidth, rest.y / kHeight).g, 0.8f) << "the head where it was modelled";
    r.setPartPose("head", glm::translate(Mat4(1.0f), Vec3(2.5f, 0, 0)));
    f = render();
    EXPECT_LT(f.at(rest.x / kWidth, rest.y / kHeight).g, 0.8f) << "moved away";
    EXPECT_GT(f.at(raised.x / kWidth, raised.y / kHeight).g, 0.8f) << "to its pose";
}

}  // namespace
}  // namespace hunt::testing
