// A popup posed from its animator's state: shrinking and fading over the clip of "taskclose" on real
// time while the game is frozen, held at the end, and back as authored in any other state.

#include "TestEngine.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

TEST(UiStatePose, PosesTheElementOverTheStatesClipAndLetsGoAfter) {
    TestEngine t;
    // The briefing's controller: "shown", then a one-second "taskclose".
    t.loadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Popup", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]},
            {"type": "Image", "color": [0, 0, 0, 0.6]},
            {"type": "Animator", "controller": {"controller": "briefing"}, "unscaledTime": true},
            {"type": "UiStatePose", "states": [{"state": "taskclose", "scaleFrom": 1, "scaleTo": 0,
                                                "alphaFrom": 0.6, "alphaTo": 0}]}]}]}]})");
    SceneObject& popup = t.find("Canvas/Popup");
    auto& animator = t.get<Animator>("Canvas/Popup");
    auto& image = t.get<Image>("Canvas/Popup");
    t.time().setTimeScale(0.0f);
    t.step(10);
    EXPECT_EQ(popup.transform().localScale(), Vec3(1.0f)) << "as authored outside the posed state";
    EXPECT_FLOAT_EQ(image.color.a, 0.6f);

    animator.play("taskclose");
    t.stepSeconds(0.5);
    EXPECT_NEAR(popup.transform().localScale().x, 0.5f, 0.03f) << "half way through, frozen game or not";
    EXPECT_NEAR(image.color.a, 0.3f, 0.02f);
    t.stepSeconds(1.0);
    EXPECT_NEAR(popup.transform().localScale().x, 0.0f, 1e-4f) << "held at the end of its clip";
    EXPECT_NEAR(image.color.a, 0.0f, 1e-4f);

    animator.play("shown");
    t.step(2);
    EXPECT_EQ(popup.transform().localScale(), Vec3(1.0f));
    EXPECT_FLOAT_EQ(image.color.a, 0.6f);
}

}  // namespace
}  // namespace hunt::testing
