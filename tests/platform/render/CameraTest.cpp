// Cameras without a screen: which one is the main camera, the screen / world conversions, and the
// render hooks that run in depth order even headless.

#include "TestEngine.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/FreeCamera.h"
#include "platform/render/RenderWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hunt::testing {
namespace {

// Exercises cameras on an engine without a screen: the choice of main camera, the conversions
// between world, screen and ray, the order of the render hooks, and a camera flown by keys and
// mouse. Each test makes its own engine and scene, so no camera or held key carries over to the
// next. The helper here creates a tagged object with a camera of a given depth. Input and hooks
// take effect only when the engine is stepped, so those tests set things up, step, and then look.
Camera& addCamera(Scene& scene, const std::string& name, const std::string& tag, float depth = 0) {
    SceneObject& o = scene.createObject(name);
    o.setTag(tag);
    auto& c = o.addComponent<Camera>();
    c.depth = depth;
    return c;
}

TEST(Camera, MainCameraIsTheFirstSwitchedOnCameraTaggedMainCamera) {
    TestEngine t;
    Scene& scene = t.emptyScene();
    EXPECT_EQ(Camera::main(scene), nullptr) << "no camera at all";
    Camera& untagged = addCamera(scene, "Gun", "Untagged");
    EXPECT_EQ(Camera::main(scene), nullptr);
    Camera& first = addCamera(scene, "First", "MainCamera");
    Camera& second = addCamera(scene, "Second", "MainCamera");
    EXPECT_EQ(Camera::main(scene), &first);
    // Switches off the component alone; the object stays active. The second camera is taken out
    // the other way, through its object, so both ways are covered.
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), &second) << "a switched-off camera is not the main camera";
    second.object().setActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr) << "nor is one on a hidden object";
    // The second camera is still hidden here, so the first has to be found again by a new search
    // and not from a remembered answer.
    first.setEnabled(true);
    EXPECT_EQ(Camera::main(scene), &first);
    (void)untagged;
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    TestEngine t;
    Scene& scene = t.emptyScene();
    Camera& cam = addCamera(scene, "Cam", "MainCamera");
    cam.transform().setPosition({3, 2, -5});
    cam.transform().setEulerAngles({10, 30, 0});
    // The four points lie in front of the turned camera, at different depths and off its axis, so
    // position, yaw and pitch all count in the result.
    const Vec3 points[] = {{3, 2, 10}, {0, 0, 0}, {8, 5, 20}, {-4, 1, 3}};
    for (const Vec3& p : points) {
        Vec3 s = cam.worldToScreenPoint(p);
        // The z of the screen point carries the distance in front of the camera. Without it the
        // way back would give a direction and not a single point.
        Vec3 back = cam.screenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << p.x << " " << p.y << " " << p.z;
        Ray r = cam.screenPointToRay(s);
        // Measured from the ray's own origin and not from the camera's position. A dot product of
        // 0.9999 allows about 0.8 degrees between the two directions.
        Vec3 toPoint = glm::normalize(p - r.origin);
        EXPECT_GT(glm::dot(toPoint, r.direction), 0.9999f)
            << "the ray through a point's pixel passes the point";
    }
}

TEST(Camera, ScreenPointsFollowTheAxes) {
    TestEngine t;
    Scene& scene = t.emptyScene();
    Camera& cam = addCamera(scene, "Cam", "MainCamera");
    // 1280 x 720 headless; the camera looks along +Z from the origin.
    Vec3 ahead = cam.worldToScreenPoint({0, 0, 10});
    // Half of 1280 and half of 720: a point on the camera's axis falls in the middle of the
    // screen.
    EXPECT_NEAR(ahead.x, 640.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 360.0f, 0.01f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f) << "z is the distance in front";
    EXPECT_GT(cam.worldToScreenPoint({1, 0, 10}).x, 640.0f) << "+X is to the right";
    EXPECT_GT(cam.worldToScreenPoint({0, 1, 10}).y, 360.0f) << "+Y is up, and screen y grows upwards";
    Ray r = cam.viewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(r.origin.z, cam.nearClipPlane, 1e-4f) << "the ray starts on the near plane";
}

/// Notes its hook calls in a shared log.
struct HookLog : Component {
    // Borrowed from the test, which owns the list. It must be set before the first step, because
    // the hooks write through it without a check.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onPreRender() override { log->push_back(name + " pre"); }
    void onPostRender() override { log->push_back(name + " post"); }
};

TEST(Camera, RenderHooksRunHeadlessInDepthOrder) {
    TestEngine t;
    Scene& scene = t.emptyScene();
    std::vector<std::string> log;
    auto hook = [&](Camera& c, const char* name) {
        auto& h = c.object().addComponent<HookLog>();
        h.log = &log;
        h.name = name;
    };
    // Created in the order 5, 1, 0, the reverse of their depths, so running the hooks in creation
    // order would fail the test.
    Camera& bullet = addCamera(scene, "Bullet", "Untagged", 5);
    Camera& gun = addCamera(scene, "Gun", "Untagged", 1);
    Camera& main = addCamera(scene, "Main", "MainCamera", 0);
    hook(bullet, "bullet");
    hook(gun, "gun");
    hook(main, "main");
    // The camera stays in the scene with its hook attached but switched off, so it must add
    // neither log lines nor a drawn camera.
    bullet.setEnabled(false);
    t.step();
    EXPECT_EQ(log, (std::vector<std::string>{"main pre", "main post", "gun pre", "gun post"}));
    EXPECT_EQ(scene.system<RenderWorld>().drawnThisFrame().size(), 2u);
}

}  // namespace
}  // namespace hunt::testing

namespace hunt::testing {
namespace {

TEST(FreeCamera, FliesWithTheKeysAndTurnsWithTheMouse) {
    TestEngine t;
    Scene& scene = t.emptyScene();
    SceneObject& o = scene.createObject("Cam");
    auto& fly = o.addComponent<FreeCamera>();
    fly.speed = 6.0f;
    Input& input = t.engine().service<Input>();
    // One step with no keys down, so that the flight measured below starts with the component
    // already running.
    t.step();

    input.keyDown("w");
    t.stepSeconds(1.0);
    EXPECT_NEAR(o.transform().position().z, 6.0f, 0.2f) << "forward at its speed";
    input.keyUp("w");
    input.keyDown("left shift");
    input.keyDown("d");
    // The new keys get a step to act before the start position is read, so the half second
    // measures sideways flight at the fast speed only.
    t.step();
    Vec3 before = o.transform().position();
    t.stepSeconds(0.5);
    EXPECT_NEAR(o.transform().position().x - before.x, 0.5f * 6.0f * fly.fastMultiplier, 0.6f)
        << "shift is faster";
    input.keyUp("d");
    input.keyUp("left shift");

    // The turning comes after the flying: until here the camera faces along +Z, which is what lets
    // the checks above read forward as z and right as x.
    input.mouseMove(100, 0);
    t.step();
    EXPECT_NEAR(o.transform().eulerAngles().y, 100 * fly.sensitivity, 0.01f)
        << "moving the mouse right turns right";
    input.mouseMove(0, 50);
    t.step();
    // A small upward turn may be read back as an angle just under 360, so it is wrapped before
    // being compared with a negative number.
    EXPECT_NEAR(wrapAngle(o.transform().eulerAngles().x), -50 * fly.sensitivity, 0.01f) << "and up looks up";
}

}  // namespace
}  // namespace hunt::testing
