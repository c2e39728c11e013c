// The rifle in the player's hands: zoom and scope view, the shot and its effects, the magazine and
// the reload, and what its set-up takes from the graphics level.

#include "WeaponsFixture.h"
#include "hunt/gameHandler.h"
#include "weapons/FirstPersonController.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

// Fires, zooms and reloads a single rifle by calling it directly, then steps frames and checks the
// rifle, the view, the animal and the hunt's counters. Each scenario builds its own WeaponsTest
// and loads it with the graphics level, animal health or rifle fields it needs. Between shots the
// tests must wait out the cooldown, and after an emptied magazine the reload too, or the next shot
// is ignored. Sounds and log lines are counted in an event log that outlives a single test, so
// tests that count them clear it first.
bool shown(WeaponsTest& t, const char* path) { return t.engine().find(path).activeSelf(); }

// Matches the text anywhere in the entry's dumped data, so a short word counts every sound entry
// that contains it. The count runs from the last time the log was cleared.
int sounds(const std::string& clip) {
    int n = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "sound" && e.data.dump().find(clip) != std::string::npos) ++n;
    return n;
}

// [SECTION] Zoom

TEST(Gun, AZoomInNarrowsTheViewToItsLimitAndSwitchesToScopeView) {
    WeaponsTest t;
    t.load();
    Gun& gun = t.gun();
    EXPECT_FLOAT_EQ(gun.fovTemp, 60.0f);
    // An ASSERT, because everything after it presumes scope view.
    ASSERT_TRUE(t.zoomIntoScope());
    EXPECT_FLOAT_EQ(t.fov(), 40.0f);
    EXPECT_TRUE(t.aiming()) << "the look slows down for the scope";
    EXPECT_FALSE(shown(t, "Player/Scope/Crosshair"));
    EXPECT_TRUE(shown(t, "Player/Scope/Aim1"));
    EXPECT_TRUE(shown(t, "Player/Scope/Aim2"));
    EXPECT_FALSE(gun.fpscam->enabled()) << "scope view draws no rifle";
    EXPECT_TRUE(gun.camtonemap->enabled()) << "graphics above 0 tone-map the scope view";
    // The mask's fade and the rifle's move to its aiming position take several frames, so they are
    // checked only after these steps.
    t.step(30);
    EXPECT_FLOAT_EQ(t.engine().get<Image>("Player/Scope/Mask").color.a, 1.0f);
    EXPECT_NEAR(gun.transform().localPosition().x, gun.aimpos.x, 0.02f);

    // The slider runs from the narrowest view to the widest and holds the view inside them.
    Slider& slider = *gun.zoomsliderr;
    EXPECT_FLOAT_EQ(slider.minValue, 40.0f);
    EXPECT_FLOAT_EQ(slider.maxValue, 60.0f);
    struct Case {
        float set, fov;
    };
    // Values outside the range are held at its ends: 75 gives 60 and 20 gives 40, while 50 and
    // 44.5 pass unchanged.
    for (Case c : {Case{50, 50}, Case{75, 60}, Case{20, 40}, Case{44.5f, 44.5f}}) {
        // The holder drops its first three notifications; four direct calls use those up, so
        // setValue below really reaches the view.
        for (int i = 0; i < 4; ++i) t.holder().ZoomAdjust();  // past the first three
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(t.fov(), c.fov) << "slider set to " << c.set;
    }
    t.step(5);
    EXPECT_FLOAT_EQ(t.fov(), 44.5f) << "only the slider moves the view in scope view";
}

TEST(Gun, AZoomOutWidensTheViewBackAndReturnsToRifleView) {
    WeaponsTest t;
    t.load();
    Gun& gun = t.gun();
    ASSERT_TRUE(t.zoomIntoScope());
    // The same call that zooms in zooms out when the rifle is already zoomed.
    gun.Zoom();
    EXPECT_FALSE(shown(t, "Player/Scope/Aim1")) << "the overlays go at once";
    EXPECT_FLOAT_EQ(gun.zoomsliderr->value(), 40.0f);
    // The rifle's camera coming back marks the return to rifle view, so the checks that follow are
    // made on that very frame.
    ASSERT_TRUE(t.stepUntil([&] { return gun.fpscam->enabled(); }, 120));
    EXPECT_FALSE(t.aiming());
    EXPECT_TRUE(shown(t, "Player/Scope/Crosshair"));
    EXPECT_FALSE(shown(t, "Player/Scope/Zoom"));
    EXPECT_FALSE(gun.camtonemap->enabled());
    EXPECT_FALSE(gun.cancontrolzoom);
    // Sway returns later than rifle view, once the rifle has reached its resting position; hence a
    // second, longer wait.
    ASSERT_TRUE(t.stepUntil([&] { return gun.cansway; }, 300)) << "the rifle comes back to rest";
    EXPECT_TRUE(approximately(gun.transform().localPosition(), gun.positionTemp));
    t.step(60);
    // The view is still widening when rifle view returns, so it gets more frames and a small
    // tolerance.
    EXPECT_NEAR(t.fov(), 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(t.engine().get<Image>("Player/Scope/Mask").color.a, 0.0f);
}

TEST(Gun, TwoQuickZoomsEndInRifleViewWithoutEverAiming) {
    WeaponsTest t;
    t.load();
    Gun& gun = t.gun();
    gun.Zoom();
    // Two frames start the zoom but are too few to reach the narrowest view, so the second call
    // cancels it midway.
    t.step(2);
    gun.Zoom();
    bool aimed = false;
    for (int i = 0; i < 120; ++i) {
        t.step();
        // Collected over all 120 frames, since a brief spell of aiming would be gone by the time
        // the loop ends.
        aimed = aimed || t.aiming();
    }
    EXPECT_FALSE(aimed) << "the view never reached its narrowest";
    EXPECT_TRUE(gun.fpscam->enabled());
    EXPECT_TRUE(shown(t, "Player/Scope/Crosshair"));
    EXPECT_FALSE(gun.Zooming);
}

TEST(Gun, ZoomDeltaOnAnInactiveRifleLeavesTheViewAlone) {
    WeaponsTest t;
    t.load();
    ASSERT_TRUE(t.zoomIntoScope());
    Gun& gun = t.gun();
    // Moving the slider silently leaves the view at 40, so any change below comes from the direct
    // ZoomDelta calls.
    gun.zoomsliderr->setValueWithoutNotify(55.0f);
    gun.Active = false;
    gun.ZoomDelta();
    EXPECT_FLOAT_EQ(t.fov(), 40.0f);
    gun.Active = true;
    gun.ZoomDelta();
    EXPECT_FLOAT_EQ(t.fov(), 55.0f);
}

TEST(Gun, TheGraphicsLevelSetsThePoolTheFrameRateAndTheBloomSwap) {
    struct Case {
        int graphics;
        size_t slots;
        int frameRate;
        bool swaps;
    };
    // The pool has two slots more than the graphics level; only level 3 raises the frame rate and
    // swaps the blooms.
    for (Case c :
         {Case{0, 2, 60, false}, Case{1, 3, 60, false}, Case{2, 4, 60, false}, Case{3, 5, 90, true}}) {
        WeaponsTest t;
        t.load({.graphics = c.graphics});
        Gun& gun = t.gun();
        EXPECT_EQ(gun.shooteffs.size(), c.slots) << "graphics " << c.graphics;
        EXPECT_EQ(t.engine().time().targetFrameRate(), c.frameRate);
        EXPECT_EQ(gun.blom, c.swaps);
        // Levels without the swap must leave both blooms as they were, whatever that was, so their
        // state is noted first.
        const bool mainBefore = gun.bloomcam->enabled(), gunBefore = gun.bloomgun->enabled();
        // A zoom-in swaps at once, cancelled or not; the zoom-out swaps back.
        gun.Zoom();
        EXPECT_EQ(gun.bloomcam->enabled(), c.swaps ? true : mainBefore);
        EXPECT_EQ(gun.bloomgun->enabled(), c.swaps ? false : gunBefore);
        // No frame runs between the two calls, so this cancels a zoom that has not moved yet and
        // must still restore the blooms.
        gun.Zoom();
        EXPECT_EQ(gun.bloomcam->enabled(), c.swaps ? false : mainBefore);
        EXPECT_EQ(gun.bloomgun->enabled(), c.swaps ? true : gunBefore);
        if (c.graphics == 0) {
            ASSERT_TRUE(t.zoomIntoScope());
            EXPECT_FALSE(gun.camtonemap->enabled()) << "level 0 never tone-maps the scope view";
        }
    }
}

// [SECTION] The shot

TEST(Gun, AMissStillCostsACartridgeSoundsFlashesAndKicks) {
    EventLog::instance().clear();
    WeaponsTest t;
    // Known recoil limits, so the kick's size can be bounded below.
    t.load({.gunFields = {{"MaxRecoilX", 2.0f}, {"MaxRecoilY", 0.5f}}});
    Gun& gun = t.gun();
    t.lookAt(Vec3(0, 60, 10));  // the sky
    // The flash adds one root object and an impact effect would add another, so the count tells a
    // miss from a hit.
    const size_t objects = t.engine().scene().roots().size();
    // Pitch is read from the camera and yaw from the body, because the kick is split between the
    // two in the same way.
    const float pitch = t.engine().find("Player/Main Camera").transform().localEulerAngles().x;
    const float yaw = t.engine().find("Player").transform().eulerAngles().y;
    gun.Shoot();
    EXPECT_EQ(gun.bullets, 4);
    EXPECT_EQ(sounds("gunshot"), 1);
    ASSERT_TRUE(t.fps().recoiling) << "the view is kicked";
    const Vec3 kick = t.fps().recoilrotcam;
    // Angles may cross zero: from 1 to 359.5 the plain difference is 358.5, which wraps to a kick
    // of -1.5.
    EXPECT_LE(std::abs(wrapAngle(kick.x - pitch)), 2.0f);
    EXPECT_LE(std::abs(wrapAngle(t.fps().recoilrot.y - yaw)), 0.5f);
    EXPECT_EQ(t.engine().scene().roots().size(), objects + 1) << "the muzzle flash, no impact";
    EXPECT_EQ(t.engine().scene().roots().back()->name(), "fx_flash");
    // No frame has run since the shot, so the cooldown still holds its full value.
    EXPECT_FLOAT_EQ(gun.cooldowntime, gun.FireRate);

    // During the cooldown a shot is ignored completely.
    gun.Shoot();
    EXPECT_EQ(gun.bullets, 4);
    EXPECT_EQ(sounds("gunshot"), 1);
    // Exact equality is meant: a second kick would have set a new target.
    EXPECT_EQ(t.fps().recoilrotcam, kick) << "no second kick";
}

TEST(Gun, EachSurfaceGetsItsOwnImpactEffect) {
    struct Case {
        const char* tag;
        const char* effect;
    };
    // The last two cases show the fallback: an untagged surface and a tag without an effect of its
    // own both raise dirt.
    for (Case c : {Case{"rock", "fx_rock"}, Case{"wood", "fx_wood"}, Case{"leaves", "fx_leaves"},
                   Case{"metal", "fx_metal"}, Case{"water", "fx_water"}, Case{"Untagged", "fx_dirt"},
                   Case{"sand", "fx_dirt"}}) {
        WeaponsTest t;
        t.load();
        // The same ground is retagged for each case, so only the tag can change the effect.
        t.engine().find("Ground").setTag(c.tag);
        t.lookAt(Vec3(0, 0, 5));
        t.gun().Shoot();
        ASSERT_TRUE(t.gun().shooteffs[0]) << c.tag;
        EXPECT_EQ(t.gun().shooteffs[0]->name(), c.effect) << c.tag;
        // The ground's surface is at height 0, so the effect's height shows it was placed where
        // the shot struck.
        EXPECT_NEAR(t.gun().shooteffs[0]->transform().position().y, 0.0f, 0.01f) << "at the hit point";
    }
}

TEST(Gun, AFullPoolGivesUpItsFirstSlotAndKeepsTheOthers) {
    WeaponsTest t;
    // Level 0 gives the smallest pool, two slots, so the third shot already finds it full.
    t.load({.graphics = 0});
    Gun& gun = t.gun();
    t.lookAt(Vec3(0, 0, 5));
    gun.Shoot();
    t.readyToFire();
    gun.Shoot();
    t.readyToFire();
    // Plain pointers are kept to compare identity, since a new effect in a slot would have the
    // same name.
    SceneObject* second = gun.shooteffs[1].get();
    ASSERT_TRUE(gun.shooteffs[0] && second);
    SceneObject* first = gun.shooteffs[0].get();
    gun.Shoot();
    EXPECT_NE(gun.shooteffs[0].get(), first);
    EXPECT_EQ(gun.shooteffs[1].get(), second);
    // The frame gives a pending removal time to take effect, so an effect wrongly given up in the
    // second slot would show.
    t.step();
    EXPECT_TRUE(gun.shooteffs[1]) << "the second slot's effect lives on";
}

TEST(Gun, ABodyHitDoesTheRiflesDamageAndCountsAOneShotKillOnlyForAFirstKillingHit) {
    struct Case {
        int health;
        int after;
        int oneshots;
    };
    // A body hit takes 80: 100 leaves 20 and no kill, 80 ends at exactly 0 and counts, and 50 goes
    // to -30 because health isn't held at zero.
    for (Case c : {Case{100, 20, 0}, Case{80, 0, 1}, Case{50, -30, 1}}) {
        WeaponsTest t;
        t.load({.wolfHealth = c.health});
        t.lookAt(t.wolfBody());
        t.gun().Shoot();
        EXPECT_EQ(t.wolf().health, c.after) << "health " << c.health;
        EXPECT_EQ(t.hunt().oneshotkill, c.oneshots) << "health " << c.health;
        EXPECT_EQ(t.gun().shooteffs[0]->name(), "fx_blood");
        EXPECT_EQ(t.wolf().oneshotkl, c.after <= 0);
    }
    // A wounded animal killed later is no one-shot kill.
    WeaponsTest t;
    // Relies on the default health being above 80, so the first shot only wounds, and at most 160,
    // so the second one kills.
    t.load();
    t.lookAt(t.wolfBody());
    t.gun().Shoot();
    t.readyToFire();
    t.gun().Shoot();
    EXPECT_LE(t.wolf().health, 0);
    EXPECT_EQ(t.hunt().oneshotkill, 0);
}

TEST(Gun, AShotOnABodyAlreadyDeadPaysNothingMore) {
    WeaponsTest t;
    // Exactly one body hit's worth of health, so the first shot kills and leaves 0.
    t.load({.wolfHealth = 80});
    t.lookAt(t.wolfBody());
    t.gun().Shoot();
    ASSERT_EQ(t.hunt().oneshotkill, 1);
    // The body keeps a collider on some paths (a falling eagle keeps its own).
    t.engine().get<CapsuleCollider>("Wolf").setEnabled(true);
    t.readyToFire();
    t.gun().Shoot();
    EXPECT_EQ(t.hunt().oneshotkill, 1);
    // Another hit on a living animal would have brought this to -80.
    EXPECT_EQ(t.wolf().health, 0) << "a corpse takes no more damage";
    // The second shot's effect goes to the next free slot, so the corpse still bleeds although it
    // pays nothing.
    EXPECT_EQ(t.gun().shooteffs[1]->name(), "fx_blood");
}

TEST(Gun, AHeadHitThatIsNotLethalDoesTwiceTheDamage) {
    struct Case {
        int health;
        int after;
    };
    // Exactly twice the damage is not "below" it: no bullet camera, a plain kill counted as nothing.
    for (Case c : {Case{200, 40}, Case{160, 0}}) {
        WeaponsTest t;
        t.load({.wolfHealth = c.health});
        t.lookAt(t.wolfHead());
        t.gun().Shoot();
        EXPECT_EQ(t.wolf().health, c.after);
        EXPECT_FALSE(t.engine().find("Bullet").activeSelf());
        EXPECT_EQ(t.hunt().headshotcount, 0);
        EXPECT_EQ(t.hunt().oneshotkill, 0);
        EXPECT_EQ(t.gun().shooteffs[0]->name(), "fx_blood");
    }
}

// [SECTION] Magazine and reload

TEST(Gun, EmptyingTheMagazineRefillsItAndHoldsFireUntilTheReloadClipEnds) {
    EventLog::instance().clear();
    WeaponsTest t;
    // Set before the rifle's set-up runs, which takes the magazine's size from this value.
    t.load({.gunFields = {{"bullets", 2}}});
    Gun& gun = t.gun();
    t.lookAt(Vec3(0, 60, 10));
    EXPECT_EQ(gun.bulletsmax, 2);
    gun.Shoot();
    t.readyToFire();
    gun.Shoot();
    // The count alone doesn't show that the rifle is reloading; the animator's flag is what holds
    // fire.
    EXPECT_EQ(gun.bullets, 2) << "full again at once";
    EXPECT_TRUE(gun.anm->getBool("reload"));
    t.step(20);  // past the cooldown, not past the reload
    // Taken after the wait, so the blocked shot alone could change it.
    const Vec3 kick = t.fps().recoilrotcam;
    gun.Shoot();
    EXPECT_EQ(gun.bullets, 2) << "no shot during the reload";
    EXPECT_EQ(t.fps().recoilrotcam, kick) << "and no kick";
    EXPECT_EQ(sounds("gunshot"), 2);

    // The clip works the bolt: a sound, a case with a rigid body, and the end of the reload.
    const size_t objects = t.engine().scene().roots().size();
    // The flag is cleared by the reload clip as it plays, so frames must run until then.
    ASSERT_TRUE(t.stepUntil([&] { return !gun.anm->getBool("reload"); }, 300));
    EXPECT_GE(sounds("reload"), 1);
    bool shell = false;
    // The search starts two places before the earlier count, because short-lived effects may have
    // gone since and moved the later ones forward. The test on objects prevents wrap-around: 1
    // minus 2 in an unsigned type would be a huge index.
    for (size_t i = objects > 2 ? objects - 2 : 0; i < t.engine().scene().roots().size(); ++i)
        shell = shell || t.engine().scene().roots()[i]->name() == "fx_shell";
    EXPECT_TRUE(shell);
    gun.Shoot();
    // The reload is over, so this shot fires and takes the count from 2 to 1.
    EXPECT_EQ(gun.bullets, 1);
}

TEST(Gun, AMagazineOfOneReloadsAfterEveryShot) {
    EventLog::instance().clear();
    WeaponsTest t;
    t.load({.gunFields = {{"bullets", 1}}});
    Gun& gun = t.gun();
    t.lookAt(Vec3(0, 60, 10));
    for (int shot = 0; shot < 3; ++shot) {
        gun.Shoot();
        // The single cartridge is spent and replaced within the same call, so the count never
        // shows 0 here.
        EXPECT_EQ(gun.bullets, 1);
        EXPECT_TRUE(gun.anm->getBool("reload")) << "shot " << shot;
        // Either the reload or the cooldown alone would block the next shot, so both must be over.
        ASSERT_TRUE(
            t.stepUntil([&] { return !gun.anm->getBool("reload") && gun.cooldowntime <= 0.0f; }, 300));
    }
    EXPECT_EQ(sounds("gunshot"), 3);
}

TEST(Gun, AReloadInScopeViewDipsTheScopeMask) {
    WeaponsTest t;
    t.load({.gunFields = {{"bullets", 1}}});
    // Zooming comes first, since the mask's reload state belongs to scope view.
    ASSERT_TRUE(t.zoomIntoScope());
    t.lookAt(Vec3(0, 60, 10));
    t.gun().Shoot();
    Animator& mask = t.engine().get<Animator>("Player/Scope/Mask");
    // The mask enters its reload state some frames after the shot, and may leave it again, so
    // every frame is tested until it appears.
    ASSERT_TRUE(t.stepUntil([&] { return mask.isInState("aimreload"); }, 120));
}

// [SECTION] What the rifle aims at

TEST(Gun, ItsDumpTellsWhatTheShotWouldHitNow) {
    WeaponsTest t;
    t.load();
    t.lookAt(t.wolfHead());
    Json sight = t.gun().sight();
    EXPECT_EQ(sight["object"], "Wolf/Head");
    EXPECT_EQ(sight["tag"], "animalhead");
    EXPECT_NEAR(sight["distance"].get<float>(), 20.0f, 1.0f);
    t.lookAt(Vec3(0, 60, 10));
    // With nothing in the line of fire the result is a JSON null, not an empty object.
    EXPECT_TRUE(t.gun().sight().is_null());
}

TEST(Gun, ARifleMissingItsPartsIsNamedInOneLineAndStillFires) {
    EventLog::instance().clear();
    // The missing-parts line is expected here, so it is kept off the console while still being
    // recorded.
    EventLog::instance().setEcho(false);
    WeaponsTest t;
    t.load({.gunFields = {{"aimmask", nullptr},
                          {"zoomslider", nullptr},
                          {"Shell", nullptr},
                          {"dirt", nullptr},
                          {"crossairanm", nullptr},
                          {"bullet", nullptr}}});
    EventLog::instance().setEcho(true);
    int lines = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "log" && e.data.dump().find("/Gun: missing ") != std::string::npos) ++lines;
    // Six parts are missing, yet they must share one line.
    EXPECT_EQ(lines, 1);
    Gun& gun = t.gun();
    t.lookAt(Vec3(0, 0, 5));
    // From here to the second zoom, every action that would use a missing part is run once: the
    // shot, both zooms, the ejected case and the reload sound.
    gun.Shoot();
    gun.Zoom();
    t.step(60);
    gun.shellout();
    gun.sniperreload();
    gun.Zoom();
    t.step(60);
    // Only the shot costs a cartridge; ejecting a case and playing the reload leave the count
    // alone.
    EXPECT_EQ(gun.bullets, 4);
    // Without its bullet camera a lethal head shot kills at once and still counts.
    t.readyToFire();
    // The animal is unhurt until now, so this one hit must raise both the head shot and the
    // one-shot kill counters.
    t.lookAt(t.wolfHead());
    gun.Shoot();
    EXPECT_LE(t.wolf().health, 0);
    EXPECT_EQ(t.hunt().headshotcount, 1);
    EXPECT_EQ(t.hunt().oneshotkill, 1);
}

}  // namespace
}  // namespace hunt::testing
