// The clip player of simple objects: one named clip at a time, from its beginning.

#include "AnimTestSupport.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/BoundCall.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

TEST(ClipPlayer, PlaysANamedClipToItsEndOrRoundAndRound) {
    hunt::testing::TestEngine engine;
    engine.loadSceneJson(R"({"objects": [{"name": "Popup", "components": [{"type": "ClipPlayer",
        "clip": "settingpopup", "playAutomatically": true,
        "clips": [{"name": "settingpopup", "length": 0.5},
                  {"name": "spin", "length": 1, "loop": true}]}]}]})");
    ClipPlayer& popup = engine.get<ClipPlayer>("Popup");
    EXPECT_TRUE(popup.isPlaying("settingpopup"));
    engine.step(28);  // 29 frames in all, just short of 0.5 s
    EXPECT_TRUE(popup.isPlaying());
    engine.step(2);
    EXPECT_FALSE(popup.isPlaying());
    EXPECT_EQ(popup.currentClip(), "settingpopup");
    EXPECT_FLOAT_EQ(popup.normalizedTimeInClip(), 1.0f);

    EXPECT_EQ(callOnObject(popup.object(), "play", CallArg(std::string("spin"))), 1);
    engine.step(90);
    EXPECT_TRUE(popup.isPlaying("spin"));
    EXPECT_FALSE(popup.isPlaying("settingpopup"));
    EXPECT_NEAR(popup.normalizedTimeInClip(), 0.5, 1e-4);

    // Playing again restarts; stopping keeps the pose.
    popup.play("spin");
    EXPECT_EQ(popup.normalizedTime(), 0.0f);
    engine.step(6);
    popup.stop();
    engine.step(6);
    EXPECT_FALSE(popup.isPlaying());
    EXPECT_NEAR(popup.normalizedTime(), 0.1, 1e-4);

    popup.play("slide");
    popup.play("slide");
    EXPECT_EQ(popup.currentClip(), "spin");
    EXPECT_EQ(animLog(), std::vector<std::string>{"Popup: the clip player has no clip 'slide'"});

    // Scaled time: a frozen game holds it.
    popup.play("spin");
    engine.time().setTimeScale(0.0f);
    engine.step(10);
    EXPECT_EQ(popup.normalizedTime(), 0.0f);
}

}  // namespace
}  // namespace hunt::testing
