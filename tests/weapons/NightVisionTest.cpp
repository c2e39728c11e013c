// Night vision: a rifle that has it shows the button while zooming; the toggle switches the main
// camera's and the bullet camera's effect together and lights the targets up; a zoom-out ends it.

#include "WeaponsFixture.h"
#include "hunt/gameHandler.h"
#include "weapons/Gun.h"
#include "wildlife/animalHealth.h"

#include "platform/render/ImageEffects.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// The fixture sets a rifle's "night" field to index == 7, so this is the one rifle there that has
// night vision.
constexpr int kNightRifle = 7;

class NightVisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load({.curgun = kNightRifle});
        // This must follow load(), which puts the Sentinel in tokill. With the wolf as target
        // instead, the glow can be read from its body.
        t.hunt().tokill = {&t.wolf()};
    }
    bool mainVision() { return t.engine().get<NightVision>("Player/Main Camera").enabled(); }
    bool bulletVision() { return t.engine().get<NightVision>("SlowMo").enabled(); }
    // activeSelf reads the button's own switch, whatever the state of its parents.
    bool button() { return t.engine().find("Player/Scope/Night").activeSelf(); }
    // Asks the material the wolf's body is drawn with, which can differ from the shared one
    // checked in the last test.
    bool glows() {
        return t.engine().get<MeshRenderer>("Wolf/Body").drawMaterial()->isKeywordEnabled("_EMISSION");
    }
    WeaponsTest t;
};

TEST_F(NightVisionTest, TheButtonShowsOnlyWhileZoomingWithARifleThatHasIt) {
    EXPECT_FALSE(button());
    t.gun().Zoom();
    EXPECT_TRUE(button());
    t.gun().Zoom();
    EXPECT_FALSE(button());
}

// A plain TEST under its own suite name: it needs rifle 0 where the fixture loads rifle 7, and
// GoogleTest does not let TEST and TEST_F share a suite.
TEST(NightVision, ARifleWithoutItNeverShowsTheButton) {
    WeaponsTest day;
    day.load({.curgun = 0});
    day.gun().Zoom();
    EXPECT_FALSE(day.engine().find("Player/Scope/Night").activeSelf());
}

TEST_F(NightVisionTest, TheToggleSwitchesBothEffectsAndTheGlowAndTwiceLeavesThemOff) {
    ASSERT_TRUE(t.zoomIntoScope());
    t.hunt().nightvs();
    EXPECT_TRUE(mainVision());
    EXPECT_TRUE(bulletVision()) << "the bullet camera shows what the scope shows";
    EXPECT_TRUE(glows());
    t.hunt().nightvs();
    EXPECT_FALSE(mainVision());
    EXPECT_FALSE(bulletVision());
    EXPECT_FALSE(glows());
}

TEST_F(NightVisionTest, TheToggleFollowsTheMainCameraWhateverTheBulletCameraShows) {
    // Starts the two cameras out of step, main off and bullet on. Flipping each one separately
    // would turn the bullet camera off; the expected result is that both end up on.
    t.engine().get<NightVision>("SlowMo").setEnabled(true);
    t.hunt().nightvs();
    EXPECT_TRUE(mainVision());
    EXPECT_TRUE(bulletVision());
}

TEST_F(NightVisionTest, AZoomOutEndsNightVisionInTheSameFrameAndAZoomInNeverStartsIt) {
    ASSERT_TRUE(t.zoomIntoScope());
    t.hunt().nightvs();
    // Zoom() toggles, so this second call zooms out. No frame is stepped before the checks, which
    // is what proves that the effects end at once.
    t.gun().Zoom();
    EXPECT_FALSE(mainVision());
    EXPECT_FALSE(bulletVision());
    EXPECT_FALSE(glows());
    t.gun().Zoom();
    EXPECT_FALSE(mainVision());
}

TEST_F(NightVisionTest, OnlyTheTargetsGlowAndARemovedOneIsSkipped) {
    // A second wolf, not a target, shares the material's spec.
    t.hunt().tokill = {nullptr, &t.wolf()};
    // The null entry stands ahead of the wolf, so the toggle has to pass over it and carry on to
    // light the wolf up.
    t.hunt().nightvs();
    EXPECT_TRUE(glows());
    EXPECT_FALSE(t.engine().get<MeshRenderer>("Wolf/Body").sharedMaterial()->isKeywordEnabled("_EMISSION"))
        << "the glow is the animal's own";
}

}  // namespace
}  // namespace hunt::testing
