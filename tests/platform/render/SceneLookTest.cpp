// What the renderer puts on the screen for the scene's settings: fog, emission on one instance of
// a shared material, night vision, and effects that cost nothing when they are off.

#include "RenderFixture.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace hunt::testing {
namespace {

TEST_F(RenderTest, FogTurnsADistantObjectTowardsTheFogColour) {
    addCamera({0, 0, 0}).getComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    // The box's front face is at z = 149. With fog from 10 to 300 that is (149 - 10) / 290 = 0.48
    // of the way in, so about half of the white should be left.
    addBox({0, 0, 150}, {40, 40, 2}, {{"material", "unlit"}, {"color", {1, 1, 1, 1}}});
    auto& settings = test().scene().createObject("Settings").addComponent<RenderSettings>();
    settings.fogColor = Color(1, 0, 0, 1);
    settings.setFogDistances(10, 300);

    // The three frames differ only in the fog settings, so any change of colour at the centre
    // comes from the fog.
    settings.setFog(false);
    Vec3 clear = render().at(0.5f, 0.5f);
    settings.setFog(true);
    Vec3 fogged = render().at(0.5f, 0.5f);
    // The fog now ends at 100, well in front of the box.
    settings.setFogDistances(10, 100);
    Vec3 beyondEnd = render().at(0.5f, 0.5f);

    EXPECT_GT(clear.g, 0.95f) << "white without fog";
    // Half way into the fog: green and blue fall, red stays.
    EXPECT_LT(fogged.g, 0.7f);
    // The band from 0.3 to 0.7 sits around the half expected and leaves room for the exact shape
    // of the fog's curve.
    EXPECT_GT(fogged.g, 0.3f);
    // White and the fog colour both have full red, so mixing them cannot lower it.
    EXPECT_GT(fogged.r, 0.95f);
    // Past the fog's end only the fog colour is left.
    EXPECT_LT(beyondEnd.g, 0.03f);
    EXPECT_GT(beyondEnd.r, 0.95f);
}

TEST_F(RenderTest, EmissionOnOneInstanceLightsOnlyThatRenderer) {
    addCamera({0, 0, -10}).getComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    // The emission colour is set but not enabled, so both boxes start dark and only the keyword
    // can make one glow.
    nlohmann::ordered_json dark = {
        {"material", "standard"}, {"color", {0.1, 0.1, 0.1, 1}}, {"emission", {1, 0.8, 0.2}}};
    SceneObject& left = addBox({-3, 0, 0}, {2, 2, 2}, dark, "Left");
    SceneObject& right = addBox({3, 0, 0}, {2, 2, 2}, dark, "Right");
    auto* leftRenderer = left.getComponent<MeshRenderer>();
    auto* rightRenderer = right.getComponent<MeshRenderer>();
    // The test means something only if both boxes really start from one asset.
    ASSERT_EQ(leftRenderer->sharedMaterial(), rightRenderer->sharedMaterial());

    Frame before = render();
    // Asking for material() gives the left renderer its own copy, and the keyword is set on that
    // copy. Through sharedMaterial() both boxes would light up.
    leftRenderer->material()->enableKeyword("_EMISSION");
    Frame after = render();

    EXPECT_LT(before.at(0.3f, 0.5f).r, 0.3f);
    EXPECT_GT(after.at(0.3f, 0.5f).r, 0.9f) << "the left box glows";
    EXPECT_LT(after.at(0.7f, 0.5f).r, 0.3f) << "the right box shares the asset but not the instance";
    EXPECT_FALSE(rightRenderer->sharedMaterial()->isKeywordEnabled("_EMISSION"));

    // The same copy comes back on this second call, so the keyword goes off on the material that
    // the left box draws with.
    leftRenderer->material()->disableKeyword("_EMISSION");
    EXPECT_LT(render().at(0.3f, 0.5f).r, 0.3f) << "switching the keyword off ends the glow";
}

TEST_F(RenderTest, NightVisionMakesTheFrameGreen) {
    SceneObject& cam = addCamera({0, 1, -10});
    // An almost grey background, slightly blue, so a green frame can only come from the effect.
    cam.getComponent<Camera>()->backgroundColor = Color(0.5f, 0.5f, 0.55f, 1);
    addBox({0, 0, 0}, {6, 3, 2}, {{"material", "standard"}, {"color", {0.8, 0.7, 0.6, 1}}});
    test().scene().createObject("Sun").addComponent<Light>().transform().setEulerAngles({50, 30, 0});
    auto& nv = cam.addComponent<NightVision>();

    // The effect is already on the camera for the first frame but switched off, so the two frames
    // differ in nothing else.
    nv.setEnabled(false);
    Vec3 plain = render().average(0, 0, 1, 1);
    nv.setEnabled(true);
    Vec3 night = render().average(0, 0, 1, 1);

    EXPECT_LT(plain.g, plain.r + plain.b) << "not green without night vision";
    // Green has to be twice each of the other channels, a margin that a merely tinted picture
    // would not reach.
    EXPECT_GT(night.g, 2.0f * night.r);
    EXPECT_GT(night.g, 2.0f * night.b);
}

TEST_F(RenderTest, SwitchedOffEffectsAddNoPasses) {
    SceneObject& cam = addCamera({0, 0, -10});
    addBox({0, 0, 0}, {2, 2, 2}, {{"material", "unlit"}});
    // The counts of this frame, with no effects on the camera, are the measure for the last one.
    render();
    const int bare = renderer().stats().passes;
    const int bareDraws = renderer().stats().drawCalls;

    Component* effects[] = {&cam.addComponent<ToneMapping>(),         &cam.addComponent<Bloom>(),
                            &cam.addComponent<NightVision>(),         &cam.addComponent<AmbientOcclusion>(),
                            &cam.addComponent<ColorCorrectionRamp>(), &cam.addComponent<RainEffect>(),
                            &cam.addComponent<LensRainDrops>()};
    render();
    // Shows that the effects do work while on; without this, equal counts after switching them off
    // would prove nothing.
    EXPECT_GT(renderer().stats().passes, bare) << "effects on draw passes of their own";
    // The components stay on the camera, so the last frame tests switching off and not removal.
    for (Component* e : effects) e->setEnabled(false);
    render();
    EXPECT_EQ(renderer().stats().passes, bare);
    EXPECT_EQ(renderer().stats().drawCalls, bareDraws);
}

TEST_F(RenderTest, RenderersSharingMeshAndMaterialDrawInOneCall) {
    addCamera({0, 10, -40}).transform().setEulerAngles({15, 0, 0});
    auto mesh = makeBox({1, 1, 1});
    auto material =
        std::dynamic_pointer_cast<Material>(AssetLibrary::get("material", {{"material", "standard"}}));
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = test().scene().createObject("Rock");
        // A grid of ten columns and six rows, 3 m apart. The integer division i / 10 picks the
        // row: rock 23 stands in column 3 of row 2, at x = -6 and z = 6.
        o.transform().setPosition({float(i % 10) * 3 - 15, 0, float(i / 10) * 3});
        auto& r = o.addComponent<MeshRenderer>();
        // The very same mesh and material objects go to each rock, which is what lets them share a
        // draw. A makeBox call per rock would give sixty separate meshes.
        r.mesh = mesh;
        r.setSharedMaterial(material);
    }
    render();
    // Kept in a variable because the next frame replaces the statistics.
    const int shared = renderer().stats().drawCalls;
    // One rock with a material of its own breaks out of the batch, and costs one more call.
    test().scene().find("Rock")->getComponent<MeshRenderer>()->material()->setColor(Color(1, 0, 0, 1));
    render();
    // The other 59 rocks still go out together, and the changed one needs a call of its own.
    EXPECT_EQ(renderer().stats().drawCalls, shared + 1);
    EXPECT_LE(shared, 2) << "sixty rocks, one draw (plus the UI at most)";
}

}  // namespace
}  // namespace hunt::testing
