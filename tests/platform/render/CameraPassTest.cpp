// Cameras through the offscreen driver: the main camera's picture, the gun camera drawn over it
// with a depth-only clear, switched-off cameras drawing nothing.

#include "RenderFixture.h"

#include "platform/core/Asset.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"

#include <utility>

namespace hunt::testing {
namespace {

constexpr int kGunLayer = 9;

bool redDominant(const Vec3& c) { return c.r > 0.5f && c.r > c.g * 2 && c.r > c.b * 2; }
bool greenDominant(const Vec3& c) { return c.g > 0.5f && c.g > c.r * 2 && c.g > c.b * 2; }
bool blueDominant(const Vec3& c) { return c.b > 0.5f && c.b > c.r * 2 && c.b > c.g * 2; }
bool black(const Vec3& c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; }

class CameraPassTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The scene: a red box ahead of the main camera on a blue background.
        SceneObject& cam = addCamera({0, 0, -10});
        main = cam.getComponent<Camera>();
        main->cullingMask = layers::kEverything & ~layers::mask(kGunLayer);
        addBox({0, 0, 0}, {3, 3, 3}, {{"material", "unlit"}, {"color", {1, 0, 0, 1}}});
        // The "rifle": a green box low and right, drawn only by the gun camera.
        SceneObject& gunObject = addCamera({0, 0, -10}, "Untagged");
        gun = gunObject.getComponent<Camera>();
        gun->depth = 1;
        gun->clearFlags = int(CameraClear::DepthOnly);
        gun->cullingMask = layers::mask(kGunLayer);
        SceneObject& rifle =
            addBox({1.5f, -0.8f, -7}, {1, 1, 1}, {{"material", "unlit"}, {"color", {0, 1, 0, 1}}});
        rifle.setLayer(kGunLayer);
    }
    Camera* main = nullptr;
    Camera* gun = nullptr;
};

TEST_F(CameraPassTest, GunCameraDrawsTheRifleOverTheMainCamerasPicture) {
    struct Case {
        bool mainOn, gunOn;
        bool (*centre)(const Vec3&);
        bool (*rifle)(const Vec3&);
        bool (*corner)(const Vec3&);
    };
    const Case cases[] = {
        {true, true, redDominant, greenDominant, blueDominant},
        {true, false, redDominant, blueDominant, blueDominant},
        {false, true, black, greenDominant, black},
        {false, false, black, black, black},
    };
    for (const Case& c : cases) {
        main->setEnabled(c.mainOn);
        gun->setEnabled(c.gunOn);
        Frame f = render();
        SCOPED_TRACE(::testing::Message() << "main " << c.mainOn << " gun " << c.gunOn);
        Vec3 centre = f.at(0.5f, 0.5f), rifle = f.at(0.74f, 0.27f), corner = f.at(0.05f, 0.95f);
        EXPECT_TRUE(c.centre(centre)) << centre.r << " " << centre.g << " " << centre.b;
        EXPECT_TRUE(c.rifle(rifle)) << rifle.r << " " << rifle.g << " " << rifle.b;
        EXPECT_TRUE(c.corner(corner)) << corner.r << " " << corner.g << " " << corner.b;
    }
}

// A smaller picture at the low levels is stretched over the whole screen: the box stands where it
// stands at full size, edge for edge, and the frame read back is opaque.
TEST_F(CameraPassTest, EveryLevelsPictureFillsTheScreenAlike) {
    auto redSpan = [](const Frame& f) {
        int first = -1, last = -1;
        for (int x = 0; x < f.width; ++x)
            if (redDominant(f.at((float(x) + 0.5f) / float(f.width), 0.5f))) {
                if (first < 0) first = x;
                last = x;
            }
        return std::pair(first, last);
    };
    auto& quality = engine().service<QualitySettings>();
    quality.setQualityLevel(3);
    const auto full = redSpan(render());
    ASSERT_GT(full.first, 0);
    ASSERT_LT(full.second, kWidth - 1);
    EXPECT_NEAR(full.first + full.second, kWidth - 1, 3) << "the box straight ahead, in the middle";
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        quality.setQualityLevel(level);
        Frame f = render();
        ASSERT_EQ(f.width, kWidth);
        ASSERT_EQ(f.height, kHeight);
        const auto span = redSpan(f);
        EXPECT_NEAR(span.first, full.first, 2);
        EXPECT_NEAR(span.second, full.second, 2);
        EXPECT_TRUE(greenDominant(f.at(0.74f, 0.27f)));
        EXPECT_TRUE(blueDominant(f.at(0.05f, 0.95f)));
        EXPECT_TRUE(blueDominant(f.at(0.95f, 0.05f)));
        bool opaque = true;
        for (size_t i = 3; i < f.pixels.size(); i += 4) opaque = opaque && f.pixels[i] == 255;
        EXPECT_TRUE(opaque);
    }
}

// The renderer lets go of a generated mesh's triangles once it has drawn them, and, after the
// first frame, of those it did not draw; both draw as before when they come (back) into view.
using ReleasedMeshTest = RenderTest;

/// A box that can be made again, as the generators' meshes can.
std::shared_ptr<Mesh> remadeBox(float size) {
    static const bool registered = [] {
        AssetLibrary::registerGenerator("mesh", "remade_box", [](const nlohmann::ordered_json& spec) {
            const float s = spec["size"].get<float>();
            auto mesh = std::make_shared<Mesh>(*makeBox(Vec3(s)));
            mesh->setRemake([s](Mesh& again) { again = *makeBox(Vec3(s)); });
            return mesh;
        });
        return true;
    }();
    (void)registered;
    return std::dynamic_pointer_cast<Mesh>(
        AssetLibrary::get("mesh", {{"mesh", "remade_box"}, {"size", size}}));
}

TEST_F(ReleasedMeshTest, GeneratedMeshesDrawAfterTheirTrianglesAreReleased) {
    SceneObject& cam = addCamera({0, 0, -10});
    auto box = [&](const Vec3& at, float size) {
        SceneObject& o = addBox(at, {1, 1, 1}, {{"material", "unlit"}, {"color", {1, 0, 0, 1}}});
        auto& r = *o.getComponent<MeshRenderer>();
        r.mesh = remadeBox(size);
        return r.mesh;
    };
    std::shared_ptr<Mesh> ahead = box({0, 0, 0}, 3);
    std::shared_ptr<Mesh> behind = box({0, 0, -20}, 4);
    const size_t behindTriangles = behind->triangleCount();
    auto reddish = [](const Vec3& c) { return c.r > 0.1f && c.r > c.g * 2 && c.r > c.b * 2; };

    EXPECT_TRUE(reddish(render().at(0.5f, 0.5f)));
    EXPECT_TRUE(ahead->geometryReleased());
    EXPECT_TRUE(behind->geometryReleased());
    EXPECT_EQ(behind->triangleCount(), behindTriangles);

    cam.transform().setEulerAngles({0, 180, 0});
    EXPECT_TRUE(reddish(render().at(0.5f, 0.5f)));
    cam.transform().setEulerAngles({0, 0, 0});
    EXPECT_TRUE(reddish(render().at(0.5f, 0.5f)));
}

}  // namespace
}  // namespace hunt::testing
