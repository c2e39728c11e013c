// The rig poser moves an animal's part objects from its animator's clip: legs swing in a walk,
// and a death lays the body on its side for good.

#include "TestEngine.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/rig/RigPoser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hunt {
namespace {

using Json = nlohmann::ordered_json;

// Death can interrupt any state and is the one clip that does not loop. No transition leads to the
// others, so tests start them with play(). State names matter, because the poser picks its motion
// from the clip's name.
const char* kController = R"({
    "parameters": [{"name": "Death", "type": "trigger"}],
    "entry": "idle",
    "states": [{"name": "idle", "length": 2, "loop": true}, {"name": "walk", "length": 1, "loop": true},
               {"name": "run", "length": 0.5, "loop": true}, {"name": "death", "length": 1.2},
               {"name": "fly", "length": 1, "loop": true}],
    "transitions": [{"from": "any", "to": "death", "conditions": [{"parameter": "Death"}]}]
})";

/// An animal of bare part objects (no drawing), with a rig poser and an animator.
class RiggedAnimal : public ::testing::Test {
protected:
    // The engine holds the scene; the pointers below are borrowed from it and are null until
    // build() has run.
    testing::TestEngine engine;
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
    RigPoser* poser = nullptr;

    // Makes root, then Body, then the parts under Body, the path that part() looks up. Body rests
    // at 0.62, a height the death test relies on. The controller and species are set before the
    // first step, so the components never run without them.
    void build(const std::string& species, std::initializer_list<const char*> parts) {
        Scene& scene = engine.emptyScene();
        root = &scene.createObject(species);
        body = &scene.createObject("Body", root);
        body->transform().setLocalPosition(Vec3(0, 0.62f, 0));
        for (const char* name : parts)
            scene.createObject(name, body).transform().setLocalPosition(Vec3(0.1f, 0, 0.3f));
        animator = &root->addComponent<Animator>();
        animator->controller = AnimatorController::fromJson(Json::parse(kController), "test");
        poser = &root->addComponent<RigPoser>();
        poser->species = species;
        engine.step();
    }
    SceneObject& part(const char* name) { return *root->find(std::string("Body/") + name); }
    /// The part's swing about its joint's X axis, degrees, in (-180, 180].
    static float swing(SceneObject& o) { return wrapAngle(o.transform().localEulerAngles().x); }
};

TEST_F(RiggedAnimal, WalkSwingsTheLegsBackAndForthOverACycle) {
    build("wolf", {"LegFL", "LegFR", "LegBL", "LegBR", "Neck", "Tail"});
    animator->play("walk");
    engine.stepSeconds(0.3);  // past the blend into the walk
    float lo = 1e9f, hi = -1e9f, loBody = 1e9f, hiBody = -1e9f;
    int opposite = 0, frames = 0;
    for (int i = 0; i < 60; ++i) {
        engine.step();
        float fl = swing(part("LegFL")), fr = swing(part("LegFR"));
        lo = std::min(lo, fl);
        hi = std::max(hi, fl);
        float y = body->transform().localPosition().y;
        loBody = std::min(loBody, y);
        hiBody = std::max(hiBody, y);
        // Angles of opposite sign have a negative product. Frames with the leg within 5 degrees of
        // upright are left out, as the sign means little there.
        if (std::fabs(fl) > 5 && fl * fr < 0) ++opposite;
        ++frames;
    }
    EXPECT_GT(hi, 15.0f);
    EXPECT_LT(lo, -15.0f);
    // More than 20 of the 60 frames, which leaves room for those skipped near the upright.
    EXPECT_GT(opposite, frames / 3) << "left and right legs swing against each other";
    EXPECT_GT(hiBody - loBody, 0.01f) << "the body bobs";
    EXPECT_EQ(poser->motion(), rig::Motion::Walk);

    // Standing idle, the legs are still.
    animator->play("idle");
    // Gives the blend out of the walk time to finish before the legs are measured.
    engine.stepSeconds(0.5);
    EXPECT_NEAR(swing(part("LegFL")), 0.0f, 0.5f);
}

// Dying from a walk rather than from rest also shows that the leg swing does not disturb the final
// pose.
TEST_F(RiggedAnimal, DeathEndsLyingOnTheSideAndStaysDown) {
    build("stag", {"LegFL", "LegFR", "LegBL", "LegBR", "Neck", "Tail"});
    animator->play("walk");
    engine.stepSeconds(0.4);
    animator->setTrigger("Death");
    engine.stepSeconds(2.0);
    // The tilt from upright has no sign, so 90 degrees means lying on either side.
    auto lying = [&] {
        Vec3 up = body->transform().up();
        return angleBetween(up, Vec3(0, 1, 0));
    };
    EXPECT_NEAR(lying(), 90.0f, 5.0f);
    EXPECT_NEAR(body->transform().localPosition().y, rig::gaitFor("stag").lieHeight, 0.02f);
    // Well past the 1.2 second clip, a pose that looped or sprang back would show.
    engine.stepSeconds(3.0);
    EXPECT_NEAR(lying(), 90.0f, 5.0f);
    // The legs go down with the body they hang from.
    EXPECT_LT(part("LegFL").transform().position().y, 0.62f);
}

TEST_F(RiggedAnimal, AnEagleFlapsBothWingsTogether) {
    build("eagle", {"WingL", "WingR", "Tail", "Legs", "Head"});
    animator->play("fly");
    engine.stepSeconds(0.3);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        engine.step();
        float l = wrapAngle(part("WingL").transform().localEulerAngles().z);
        float r = wrapAngle(part("WingR").transform().localEulerAngles().z);
        // Wings turn about Z in opposite senses: 30 degrees on the left calls for -30 on the
        // right, in every frame.
        ASSERT_NEAR(l, -r, 0.5f) << "mirror images";
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    // Mirrored wings that never moved would pass the check above; this demands a real stroke.
    EXPECT_GT(hi - lo, 50.0f);
}

// The species counts as well as the clip: "idle" is Perch for an eagle but Idle for a wolf. An
// empty or unknown name falls back to Rest.
TEST(RigMotions, ClipNamesPickTheMotion) {
    struct Case {
        const char* clip;
        const char* species;
        rig::Motion motion;
    };
    const Case cases[] = {
        {"idle", "wolf", rig::Motion::Idle},    {"idle1", "rabbit", rig::Motion::Idle},
        {"idle2", "fox", rig::Motion::Look},    {"walk", "boar", rig::Motion::Walk},
        {"run", "stag", rig::Motion::Run},      {"attack", "wolf", rig::Motion::Attack},
        {"death", "fox", rig::Motion::Death},   {"fly", "eagle", rig::Motion::Flap},
        {"glide", "eagle", rig::Motion::Glide}, {"fall", "eagle", rig::Motion::Fall},
        {"land", "eagle", rig::Motion::Land},   {"idle", "eagle", rig::Motion::Perch},
        {"", "wolf", rig::Motion::Rest},        {"dance", "wolf", rig::Motion::Rest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig::motionFor(c.clip, c.species), c.motion) << c.clip << " " << c.species;
}

}  // namespace
}  // namespace hunt
