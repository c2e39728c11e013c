// The weapon holder: which rifle the saved "curgun" puts in the player's hands, switching, the
// forwarded commands and the zoom slider's first notifications.

#include "WeaponsFixture.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

TEST(GunHanddle, TheSavedRifleIsTheOneShownAndCurrent) {
    for (int saved : {0, 3, 7}) {
        WeaponsTest t;
        t.load({.curgun = saved});
        EXPECT_EQ(t.holder().GunIndex, saved);
        EXPECT_EQ(t.holder().CurrentGun.get(), &t.rifle(saved));
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(t.rifle(i).object().activeSelf(), i == saved)
                << "rifle " << i << " with curgun " << saved;
            // A rifle never shown never ran its set-up.
            EXPECT_EQ(t.rifle(i).awoken(), i == saved);
        }
    }
}

TEST(GunHanddle, ASavedIndexOutsideTheCatalogueLeavesNoRifleAndIsLoggedOnce) {
    for (int saved : {8, -1, 1000}) {
        EventLog::instance().clear();
        EventLog::instance().setEcho(false);
        WeaponsTest t;
        t.load({.curgun = saved});
        EventLog::instance().setEcho(true);
        EXPECT_FALSE(t.holder().CurrentGun);
        int lines = 0;
        for (const LogEvent& e : EventLog::instance().entries())
            if (e.kind == "log" && e.data.dump().find("curgun") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << "curgun " << saved;
        // Every command is ignored, and nothing breaks.
        t.holder().Shoot();
        t.holder().Zoom();
        t.holder().Reload();
        for (int i = 0; i < 5; ++i) t.holder().ZoomAdjust();
        t.step(10);
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(t.rifle(i).awoken());
    }
}

TEST(GunHanddle, SwitchingMovesTheCurrentRifleAndWrapsFromTheLast) {
    WeaponsTest t;
    t.load({.curgun = 6});
    t.holder().SwitchGun();
    EXPECT_EQ(t.holder().GunIndex, 7);
    t.holder().SwitchGun();
    EXPECT_EQ(t.holder().GunIndex, 0);
    EXPECT_TRUE(t.rifle(0).object().activeSelf());
    EXPECT_FALSE(t.rifle(7).object().activeSelf());
    EXPECT_EQ(t.holder().CurrentGun.get(), &t.rifle(0));

    // An index outside the list hides every rifle and keeps the previous one current.
    t.holder().SwitchGun(12);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(t.rifle(i).object().activeSelf());
    EXPECT_EQ(t.holder().CurrentGun.get(), &t.rifle(0));
    EXPECT_EQ(t.holder().GunIndex, 0);
}

TEST(GunHanddle, SwitchingEndsTheZoomOfTheRiflesItTouches) {
    WeaponsTest t;
    t.load({.curgun = 2});
    t.holder().Zoom();
    EXPECT_TRUE(t.rifle(2).Zooming);
    t.holder().SwitchGun(3);
    EXPECT_FALSE(t.rifle(2).Zooming);
    EXPECT_FALSE(t.rifle(3).Zooming);
    EXPECT_FALSE(t.rifle(2).Active);
    EXPECT_TRUE(t.rifle(3).Active);
}

TEST(GunHanddle, TheFirstThreeSliderNotificationsNeverChangeTheView) {
    WeaponsTest t;
    t.load();
    ASSERT_TRUE(t.zoomIntoScope());
    Slider& slider = *t.gun().zoomsliderr;
    // Whatever the rifle's set-up and the zoom-in spent of the three, the rest are dropped too.
    const int spent = t.holder().ftime;
    EXPECT_LE(spent, 3);
    for (int n = spent; n < 3; ++n) {
        slider.setValue(50.0f + float(n));
        EXPECT_FLOAT_EQ(t.fov(), t.gun().maxzoom) << "notification " << n + 1;
    }
    slider.setValue(55.0f);
    EXPECT_FLOAT_EQ(t.fov(), 55.0f) << "the fourth notification sets the view";
    EXPECT_EQ(t.holder().ftime, 3);
}

}  // namespace
}  // namespace hunt::testing
