// The hunter: walking on its capsule, the look from the mouse or a finger (slowed in the scope and
// limited in pitch), the breathing sway, the breath-hold with its sounds and its timers, the recoil
// kick, the desktop cursor, and a look finger and a fire finger at once.

#include "StoreServices.h"
#include "TestEngine.h"
#include "state/control.h"
#include "weapons/FPSInputController.h"
#include "weapons/FirstPersonController.h"
#include "weapons/FixedTouchField.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hunt {
namespace testing {
/// Counts the fire button's presses.
class shotCounter : public Component {
public:
    int shots = 0;
    void Shoot() { ++shots; }
};
}  // namespace testing
using testing::shotCounter;
HUNT_REGISTER_COMPONENT(shotCounter) { t.method("Shoot", &shotCounter::Shoot); }
}  // namespace hunt

namespace hunt::testing {
namespace {

// A flat ground, the hunter facing +Z with its camera at eye height, the touch-look area over the
// whole screen and a fire button at its place of the default layout (bottom right).
const char* kWorld = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "FPSInputController"},
    {"type": "FirstPersonController",
     "m_MouseLook": {"MinimumX": -80, "MaximumX": 80, "touchField": "HUD/LookArea:FixedTouchField", "sens": 0.5},
     "breath": {"clip": "heartbeat"}, "breathout": {"clip": "breath", "variant": 1},
     "breathstart": {"clip": "breath", "variant": 0}, "breathend": {"clip": "breath", "variant": 2}},
    {"type": "CharacterController"},
    {"type": "AudioSource"}],
   "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.7, 0],
                 "components": [{"type": "Camera", "fieldOfView": 60}]}]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "LookArea", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "FixedTouchField"}]},
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchoredPosition": [500, -190], "sizeDelta": [170, 170]},
      {"type": "Image"},
      {"type": "EventTrigger", "pointerDown": [{"target": "Counter:shotCounter", "method": "Shoot"}]}]}]},
  {"name": "Counter", "components": [{"type": "shotCounter"}]}
]})";

// Screen points (1280 x 720): one on the look area, the fire button's centre.
const Vec2 kLookPoint(300, 360);
const Vec2 kFirePoint(640 + 500, 360 - 190);

class Hunter : public ::testing::Test {
protected:
    Hunter() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {}
    void load(const std::string& world = kWorld) {
        // Fingers and keys of an earlier case let go first.
        input().releaseAll();
        t.loadSceneJson(world);
        t.step(10);  // standing on the ground
    }
    FirstPersonController& fps() { return t.get<FirstPersonController>("Player"); }
    MouseLook& look() { return fps().m_MouseLook; }
    Input& input() { return t.engine().service<Input>(); }
    Transform& body() { return t.find("Player").transform(); }
    Transform& eye() { return t.find("Player/Main Camera").transform(); }
    float yaw() { return wrapAngle(body().localEulerAngles().y); }
    float pitch() { return wrapAngle(eye().localEulerAngles().x); }
    void setFov(float fov) { t.get<Camera>("Player/Main Camera").fieldOfView = fov; }
    /// Scope view as the rifle brings it: narrow view, then aim(true).
    void aimAt(float fov) {
        setFov(fov);
        fps().aim(true);
    }
    /// The clips played since the last call, by generator and variant ("breath/1").
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const LogEvent& e : EventLog::instance().take()) {
            if (e.kind != "sound") continue;
            std::string name = e.data["clip"].get<std::string>();
            if (e.data.contains("spec") && e.data["spec"].contains("variant"))
                name += "/" + std::to_string(e.data["spec"]["variant"].get<int>());
            out.push_back(name);
        }
        return out;
    }
    /// A finger pressed on the look area and moved by `dx` pixels, held.
    void dragLook(float dx, float dy = 0.0f) {
        input().touch(1, TouchPhase::Began, kLookPoint.x, kLookPoint.y);
        t.step();
        input().touch(1, TouchPhase::Moved, kLookPoint.x + dx, kLookPoint.y + dy);
        t.step(2);  // the field measures the movement, the look turns by it
    }
    TestEngine t;
};

// ---- Look ----------------------------------------------------------------------------------------

TEST_F(Hunter, TheLookTurnsByItsInputSlowerInTheScopeAndTheNarrowerTheView) {
    struct Case {
        const char* name;
        bool touch;
        float aimFov;  // 0: free look at 60 degrees
        float degrees;
    } cases[] = {
        // The mouse: 50 px x 0.1 x XSensitivity 2; the saved touch sensitivity plays no part.
        {"mouse, free look", false, 0, 10.0f},
        {"mouse, scope at 40", false, 40, 10.0f / 4.0f},
        // A finger: 20 px x XSensitivity 2 x sens 0.5.
        {"finger, free look", true, 0, 20.0f},
        {"finger, scope at 60", true, 60, 20.0f / 2.0f},
        {"finger, scope at 40", true, 40, 20.0f / 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        if (c.aimFov > 0.0f) {
            // A held breath keeps the sway out of the measure.
            aimAt(c.aimFov);
            fps().holdbreath(true);
            t.step();
        }
        const float before = yaw();
        if (c.touch) {
            dragLook(20.0f);
        } else {
            input().mouseMove(50.0f, 0.0f);
            t.step();
        }
        EXPECT_NEAR(wrapAngle(yaw() - before), c.degrees, 0.01f);
        EXPECT_EQ(t.get<FPSInputController>("Player").mobilecontrols, c.touch)
            << "the device used picks the mode";
    }
}

TEST_F(Hunter, TheSavedSensitivityScalesTheFingerFromTheNextLook) {
    control saved;
    saved.sensitivity = 0.25f;
    t.engine().service<SaveStore>().saveRecord("controls", saved);
    load();
    EXPECT_FLOAT_EQ(look().sens, 0.25f) << "read when the look starts";
    const float before = yaw();
    dragLook(20.0f);
    EXPECT_NEAR(wrapAngle(yaw() - before), 20.0f * 2.0f * 0.25f, 0.01f);
}

TEST_F(Hunter, ThePitchStopsAtItsLimitsFromTheFrameAfter) {
    load();
    // 30 degrees a frame (150 px x 0.1 x 2), up and then down.
    for (float dy : {150.0f, -150.0f}) {
        for (int frame = 0; frame < 8; ++frame) {
            input().mouseMove(0.0f, dy);
            t.step();
        }
        t.step();
        const float limit = dy > 0 ? -80.0f : 80.0f;  // up is a negative pitch
        EXPECT_NEAR(pitch(), limit, 0.01f) << dy;
        t.step(5);
        EXPECT_NEAR(pitch(), limit, 0.01f) << "and stays there";
    }
}

TEST_F(Hunter, AStillScopeSwaysWithinTheBreathOfTheAimCentre) {
    load();
    aimAt(40);
    input().mouseMove(30.0f, 0.0f);
    t.step();
    const float yaw0 = yaw(), pitch0 = pitch();
    t.stepSeconds(0.6);
    EXPECT_NEAR(yaw(), yaw0, 1e-4f) << "no sway within 0.7 s of the last input";
    float widest = 0.0f;
    for (int i = 0; i < 60 * 10; ++i) {
        t.step();
        const float dy = std::abs(wrapAngle(yaw() - yaw0)), dp = std::abs(wrapAngle(pitch() - pitch0));
        ASSERT_LE(dy, look().breath + 1e-3f) << "frame " << i;
        ASSERT_LE(dp, look().breath + 1e-3f) << "frame " << i;
        widest = std::max({widest, dy, dp});
    }
    EXPECT_GT(widest, 0.05f) << "it does sway";
    // Holding the breath stills it (where the sway was heading).
    fps().holdbreath(true);
    t.step();
    const float held = yaw();
    t.stepSeconds(2.0);
    EXPECT_NEAR(yaw(), held, 1e-4f);
}

// ---- Breath-hold ---------------------------------------------------------------------------------

TEST_F(Hunter, ABreathHoldLastsItsTimeWithItsSoundsAndThenRests) {
    struct Case {
        const char* name;
        float releaseAfter;  // seconds of scaled time; negative: never released
        float endsAfter;     // when holdingbreath falls
        std::vector<std::string> ending;
    } cases[] = {
        {"runs out", -1.0f, 6.8f, {"breath/2"}},
        {"released early", 3.0f, 3.0f, {"breath/1"}},
        {"released after running out", 8.0f, 6.8f, {"breath/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        aimAt(40);
        sounds();
        fps().holdbreath(true);
        EXPECT_TRUE(look().holdingbreath);
        t.step();
        std::vector<std::string> start = sounds();
        ASSERT_GE(start.size(), 1u);
        EXPECT_EQ(start[0], "breath/0");
        double held = 0.0;
        while (look().holdingbreath && held < 10.0) {
            if (c.releaseAfter >= 0.0f && held >= c.releaseAfter) fps().holdbreath(false);
            t.step();
            held += t.frameTime();
        }
        EXPECT_NEAR(held, c.endsAfter, 0.05);
        std::vector<std::string> heard = sounds();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), c.ending.back());
        EXPECT_NE(std::find(heard.begin(), heard.end(), "heartbeat"), heard.end()) << "breathing while held";
        if (c.releaseAfter > c.endsAfter) {
            t.stepSeconds(c.releaseAfter - c.endsAfter);
            fps().holdbreath(false);
            t.step();
            EXPECT_TRUE(sounds().empty()) << "a release after the hold ran out plays nothing";
        }
        // The rest: a new hold is refused for 2 s after the release.
        if (c.releaseAfter >= 0.0f) {
            fps().holdbreath(true);
            EXPECT_FALSE(look().holdingbreath);
            t.stepSeconds(1.9);
            fps().holdbreath(true);
            EXPECT_FALSE(look().holdingbreath);
            t.stepSeconds(0.15);
            fps().holdbreath(true);
            EXPECT_TRUE(look().holdingbreath);
        }
    }
}

TEST_F(Hunter, TheBreathHoldCountsGameTimeNotRealTime) {
    struct Case {
        float timeScale;
        double realSeconds;
        bool stillHeld;
    } cases[] = {
        {1.0f, 6.7, true}, {1.0f, 6.9, false}, {0.5f, 13.5, true}, {0.5f, 13.7, false}, {0.0f, 30.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + " for " + std::to_string(c.realSeconds) + " s");
        load();
        aimAt(40);
        fps().holdbreath(true);
        t.time().setTimeScale(c.timeScale);
        t.stepSeconds(c.realSeconds);
        EXPECT_EQ(look().holdingbreath, c.stillHeld);
    }
}

TEST_F(Hunter, NoBreathHoldOutsideTheScope) {
    load();
    fps().holdbreath(true);
    EXPECT_FALSE(look().holdingbreath);
    EXPECT_EQ(fps().breathholdtime, 0.0f);
}

// ---- Recoil --------------------------------------------------------------------------------------

TEST_F(Hunter, AShotKicksTheViewForFourFramesOfNoLookAndAThirdOfItInTheScope) {
    for (bool aiming : {false, true}) {
        SCOPED_TRACE(aiming ? "scope" : "rifle view");
        load();
        if (aiming) aimAt(40);
        const float yaw0 = yaw(), pitch0 = pitch();
        fps().gunrecoil(3.0f, 1.5f);
        const float k = aiming ? 3.0f : 1.0f;
        EXPECT_NEAR(pitch(), pitch0 + 3.0f / k, 1e-3f) << "a positive kick tilts the view down";
        EXPECT_NEAR(wrapAngle(yaw() - yaw0), 1.5f / k, 1e-3f) << "and turns it right";
        EXPECT_TRUE(fps().recoiling);
        // Look input during the kick is lost.
        for (int frame = 0; frame < 3; ++frame) {
            input().mouseMove(100.0f, 0.0f);
            t.step();
            EXPECT_TRUE(fps().recoiling) << frame;
            EXPECT_NEAR(wrapAngle(yaw() - yaw0), 1.5f / k, 1e-3f) << frame;
        }
        t.step();
        EXPECT_FALSE(fps().recoiling);
        // The kicked view is the look's new target: it is not undone.
        EXPECT_NEAR(pitch(), pitch0 + 3.0f / k, 1e-3f);
        input().mouseMove(10.0f, 0.0f);
        t.step();
        EXPECT_NEAR(wrapAngle(yaw() - yaw0), 1.5f / k + 2.0f / (aiming ? 4.0f : 1.0f), 1e-3f);
    }
}

// ---- Two fingers ---------------------------------------------------------------------------------

TEST_F(Hunter, OneFingerLooksWhileAnotherFires) {
    for (bool fireFirst : {false, true}) {
        SCOPED_TRACE(fireFirst ? "fire finger down first" : "look finger down first");
        load();
        auto& counter = t.get<shotCounter>("Counter");
        const int look = fireFirst ? 2 : 1, fire = fireFirst ? 1 : 2;
        if (fireFirst) {
            input().touch(fire, TouchPhase::Began, kFirePoint.x, kFirePoint.y);
            t.step();
        }
        input().touch(look, TouchPhase::Began, kLookPoint.x, kLookPoint.y);
        t.step();
        if (!fireFirst) {
            input().touch(fire, TouchPhase::Began, kFirePoint.x, kFirePoint.y);
            t.step();
        }
        EXPECT_EQ(counter.shots, 1);
        const float yaw0 = yaw();
        float x = kLookPoint.x;
        for (int i = 0; i < 5; ++i) {
            x += 4.0f;
            input().touch(look, TouchPhase::Moved, x, kLookPoint.y);
            t.step();
        }
        t.step();
        EXPECT_NEAR(wrapAngle(yaw() - yaw0), 5 * 4.0f * 2.0f * 0.5f, 0.01f)
            << "the look follows its own finger";
        // The fire finger lifts; the look finger goes on, and the view with it, without a jump.
        input().touch(fire, TouchPhase::Ended, kFirePoint.x, kFirePoint.y);
        t.step();
        const float yaw1 = yaw();
        input().touch(look, TouchPhase::Moved, x + 4.0f, kLookPoint.y);
        t.step(2);
        EXPECT_NEAR(wrapAngle(yaw() - yaw1), 4.0f * 2.0f * 0.5f, 0.01f);
        EXPECT_EQ(counter.shots, 1);
        EXPECT_TRUE(t.get<FixedTouchField>("HUD/LookArea").Pressed);
    }
}

// ---- The desktop cursor --------------------------------------------------------------------------

TEST_F(Hunter, TheCursorIsCapturedWhileTheHuntRunsAndTheMouseLooks) {
    load();
    look().lockCursor = true;
    t.step();
    EXPECT_TRUE(input().cursorLocked());
    // Escape lets it go: the mouse points and turns nothing.
    input().keyDown("escape");
    t.step();
    input().keyUp("escape");
    EXPECT_FALSE(input().cursorLocked());
    const float yaw0 = yaw();
    input().mouseMove(40.0f, 0.0f);
    t.step(2);
    EXPECT_NEAR(yaw(), yaw0, 1e-4f);
    // A click takes it back.
    input().mouseButton(0, true);
    t.step();
    input().mouseButton(0, false);
    t.step();
    EXPECT_TRUE(input().cursorLocked());
    // A frozen game (a panel) and a finger on the screen let it go too.
    t.time().setTimeScale(0.0f);
    t.step();
    EXPECT_FALSE(input().cursorLocked());
    t.time().setTimeScale(1.0f);
    t.step();
    EXPECT_TRUE(input().cursorLocked());
    input().touch(1, TouchPhase::Began, kLookPoint.x, kLookPoint.y);
    t.step();
    EXPECT_FALSE(input().cursorLocked());
}

// ---- Walking -------------------------------------------------------------------------------------

TEST_F(Hunter, WalksRunsJumpsAndBobsItsHead) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        float seconds;
        Vec2 travel;  // at least this far along x and z
        Vec2 atMost;
    } cases[] = {
        {"walk forward", {"w"}, 2.0f, {0.0f, 5.0f}, {0.01f, 6.05f}},
        {"run forward", {"w", "left shift"}, 2.0f, {0.0f, 10.5f}, {0.01f, 12.05f}},
        {"step right", {"d"}, 1.0f, {2.4f, 0.0f}, {3.05f, 0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        const Vec3 from = body().position();
        for (const char* key : c.keys) input().keyDown(key);
        t.stepSeconds(c.seconds);
        const float bob = std::abs(eye().localPosition().y - 1.7f) + std::abs(eye().localPosition().x);
        for (const char* key : c.keys) input().keyUp(key);
        const Vec3 moved = body().position() - from;
        EXPECT_GE(std::abs(moved.x), c.travel.x);
        EXPECT_GE(std::abs(moved.z), c.travel.y);
        EXPECT_LE(std::abs(moved.x), c.atMost.x);
        EXPECT_LE(std::abs(moved.z), c.atMost.y);
        EXPECT_NEAR(body().position().y, 0.0f, 0.05f) << "on the ground";
        EXPECT_GT(bob, 0.0f) << "the head bobs while walking";
        t.stepSeconds(1.0);
        EXPECT_NEAR(eye().localPosition().y, 1.7f, 1e-3f) << "and settles when it stops";
    }
    // A jump leaves the ground and comes back down.
    load();
    input().keyDown("space");
    t.step();
    input().keyUp("space");
    float top = 0.0f;
    for (int i = 0; i < 120; ++i) {
        t.step();
        top = std::max(top, body().position().y);
    }
    EXPECT_GT(top, 0.4f);
    EXPECT_NEAR(body().position().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace hunt::testing
