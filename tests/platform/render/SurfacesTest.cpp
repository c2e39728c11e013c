// Surfaces the renderer adds to the scene: water that mirrors what stands above it, the sun's
// shadows at the high quality levels, blob shadows, and pictures cameras draw into textures.

#include "RenderFixture.h"

#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture.h"
#include "platform/render/Water.h"

namespace hunt::testing {
namespace {

float brightness(const Vec3& c) { return (c.r + c.g + c.b) / 3.0f; }

TEST_F(RenderTest, ReflectiveWaterMirrorsWhatStandsAboveIt) {
    SceneObject& camObject = addCamera({0, 2, -10});
    // The camera has to be turned before the point is projected below, or the spot sampled would
    // belong to another view.
    camObject.transform().setEulerAngles({8, 0, 0});
    Camera& cam = *camObject.getComponent<Camera>();
    cam.backgroundColor = Color(0, 0, 0, 1);
    addBox({0, 3, 10}, {6, 4, 2}, {{"material", "unlit"}, {"color", {1, 0, 0, 1}}});
    auto& water = test().scene().createObject("Lake").addComponent<Water>();
    water.size = Vec2(200, 200);
    water.color = Color(0.05f, 0.1f, 0.2f, 1.0f);
    // Water at height 0 shows the box's centre, 3 m up, where a point 3 m below the surface would
    // appear. Projecting that point gives the place on the screen to look at.
    Vec3 mirrored = cam.worldToScreenPoint({0, -3, 10});
    float fx = mirrored.x / float(kWidth), fy = mirrored.y / float(kHeight);
    // Makes sure that the spot is not at or below the frame's lower edge, where the sample would
    // be clamped to some other pixel.
    ASSERT_GT(fy, 0.05f);

    water.setReflective(false);
    // The same spot without the mirror gives the water's own look, so the comparison needs no
    // fixed colour.
    Vec3 simple = render().at(fx, fy);
    water.setReflective(true);
    Vec3 reflected = render().at(fx, fy);
    EXPECT_GT(reflected.r, simple.r + 0.15f) << "the red box shows in the water";
    EXPECT_GT(reflected.r, reflected.g);
}

TEST_F(RenderTest, SunCastsShadowsFromTheHighQualityLevelsOn) {
    // Straight above the point to be sampled and looking down, so the post does not hide its own
    // shadow.
    SceneObject& camObject = addCamera({0, 15, 1.5f});
    camObject.transform().setEulerAngles({90, 0, 0});
    Camera& cam = *camObject.getComponent<Camera>();
    addBox({0, -0.05f, 0}, {40, 0.1f, 40}, {{"material", "standard"}}, "Ground");
    // The post's top is 3 m above the ground. With the sun 55 degrees down, its shadow reaches 3 /
    // tan 55 = 2.1 m further along +Z, so the ground at z = 1.5 lies in it.
    addBox({0, 1.5f, 0}, {1, 3, 1}, {{"material", "standard"}}, "Post");
    auto& sun = test().scene().createObject("Sun").addComponent<Light>();
    sun.transform().setEulerAngles({55, 0, 0});
    sun.intensity = 0.6f;
    // The post's shadow falls along +Z, the way the light travels.
    Vec3 s = cam.worldToScreenPoint({0, 0, 1.5f});
    // At the same z but 4 m to the side, clear of a shadow about 1 m wide.
    Vec3 open = cam.worldToScreenPoint({4, 0, 1.5f});
    auto& quality = engine().service<QualitySettings>();
    struct Case {
        int level;
        bool shadowed;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        // The level changes while the scene stays, so shadows have to come on without anything
        // being loaded again.
        quality.setQualityLevel(c.level);
        Frame f = render();
        float inShadow = brightness(f.at(s.x / kWidth, s.y / kHeight));
        float inSun = brightness(f.at(open.x / kWidth, open.y / kHeight));
        if (c.shadowed) {
            EXPECT_LT(inShadow, inSun - 0.1f) << "level " << c.level;
        } else {
            // No blob shadow is placed in this scene, so at the low levels both points must look
            // the same.
            EXPECT_NEAR(inShadow, inSun, 0.03f) << "level " << c.level << " has blob shadows only";
        }
    }
}

TEST_F(RenderTest, BlobShadowDarkensTheGroundUnderIt) {
    SceneObject& camObject = addCamera({0, 10, 0});
    camObject.transform().setEulerAngles({90, 0, 0});
    // Unlit white ground, its top at height 0, takes no shading from lights, so only the blob can
    // darken it.
    addBox({0, -0.05f, 0}, {40, 0.1f, 40}, {{"material", "unlit"}, {"color", {1, 1, 1, 1}}}, "Ground");
    SceneObject& shadow = test().scene().createObject("Shadow");
    auto& blob = shadow.addComponent<BlobShadow>();
    blob.size = Vec2(4, 4);
    blob.opacity = 0.8f;
    Frame f = render();
    // At full strength an opacity of 0.8 would leave 0.2 of the white; the limit allows for a
    // softer middle.
    EXPECT_LT(brightness(f.at(0.5f, 0.5f)), 0.45f) << "dark in the middle";
    EXPECT_GT(brightness(f.at(0.9f, 0.5f)), 0.95f) << "the ground further off is untouched";
    shadow.setActive(false);
    EXPECT_GT(brightness(render().at(0.5f, 0.5f)), 0.95f) << "a hidden shadow object draws nothing";
}

TEST_F(RenderTest, CameraDrawsIntoARenderTargetThatAMaterialShows) {
    // One spec serves both the camera's target and the screen's material. The library gives the
    // same texture for it, and that is what joins the two.
    nlohmann::ordered_json target = {
        {"texture", "render"}, {"name", "monitor"}, {"width", 64}, {"height", 64}};
    // Left untagged so that the camera added further down is the only one with the MainCamera tag.
    SceneObject& feed = addCamera({100, 0, -5}, "Untagged");
    Camera& feedCam = *feed.getComponent<Camera>();
    feedCam.depth = -1;
    feedCam.targetTexture = std::dynamic_pointer_cast<Texture>(AssetLibrary::get("texture", target));
    feedCam.backgroundColor = Color(0, 1, 0, 1);
    // The red box stands against a green background, 100 m from the screen, so red on the screen
    // means that the feed camera drew its own view.
    addBox({100, 0, 0}, {10, 10, 1}, {{"material", "unlit"}, {"color", {1, 0, 0, 1}}}, "Watched");
    addCamera({0, 0, -3}).getComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    addBox({0, 0, 0}, {3, 3, 0.1f}, {{"material", "unlit"}, {"texture", target}}, "Screen");

    // Two frames, so the target has been drawn at least once before the frame that is read.
    Vec3 centre = render(2).at(0.5f, 0.5f);
    EXPECT_GT(centre.r, 0.8f) << "the screen shows the feed camera's red box";
    // The texture still holds the last picture, so the screen must go on showing red.
    feedCam.setEnabled(false);
    feedCam.backgroundColor = Color(0, 1, 0, 1);
    EXPECT_GT(render().at(0.5f, 0.5f).r, 0.8f) << "a switched-off camera leaves its target as it was";
}

TEST_F(RenderTest, InstancesOutsideTheViewOrBeyondTheirDistanceAreNotDrawn) {
    SceneObject& camObject = addCamera({0, 2, 0});
    SceneObject& field = test().scene().createObject("Field");
    auto& rocks = field.addComponent<InstancedMeshRenderer>();
    rocks.mesh = makeBox({0.5f, 0.5f, 0.5f});
    rocks.material = std::dynamic_pointer_cast<Material>(AssetLibrary::get("material", "standard"));
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            rocks.addInstance({float(i) * 2.0f - 40.0f, 0.0f, float(j) * 2.0f + 5.0f}, float(i * j), 1.0f);
    // The rocks stand at x from -40 to 38 and z from 5 to 83, the farthest about 92 m off. At 400
    // the distance drops none, and only the view's sides cull.
    rocks.drawDistance = 400;

    render();
    const int ahead = renderer().stats().triangles;
    // A box has 12 triangles, so the bounds mean more than 300 and fewer than all 1600 rocks.
    EXPECT_GT(ahead, 12 * 300) << "hundreds of rocks ahead";
    EXPECT_LT(ahead, 12 * 1600) << "those outside the view's sides are culled";
    EXPECT_LE(renderer().stats().drawCalls, 3) << "instanced: a draw or two, not one per rock";
    camObject.transform().setEulerAngles({0, 180, 0});
    render();
    EXPECT_EQ(renderer().stats().triangles, 0) << "nothing behind the camera";
    // Facing the field again, so that the count below falls only because of the shorter draw
    // distance.
    camObject.transform().setEulerAngles({0, 0, 0});
    rocks.drawDistance = 15;
    render();
    // Only the nearest rows, which start 5 m ahead, are within 15 m, so less than a fifth of the
    // first count may remain.
    EXPECT_LT(renderer().stats().triangles, ahead / 5) << "beyond the draw distance";
}

}  // namespace
}  // namespace hunt::testing
