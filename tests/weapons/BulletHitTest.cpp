// The bullet camera of a lethal head shot: what the shot hands it, the slow flight, the impact
// that applies the head damage, the view given back, and how it meets the hunt's end and a pause.

#include "WeaponsFixture.h"
#include "hunt/gameHandler.h"
#include "weapons/BulletHit.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "wildlife/animalHealth.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

/// A lethal head shot on the wolf (health 100 against a body damage of 80).
void headShot(WeaponsTest& t) {
    t.lookAt(t.wolfHead());
    t.gun().Shoot();
}

bool listenerOn(WeaponsTest& t, const char* path) {
    return t.engine().get<AudioListener>(path).isActiveAndEnabled();
}

// Follows one shot through three moments: right after the trigger, when the kill is counted but
// the wolf is unhurt; at the impact, when the damage lands and the camera lets go of the bullet;
// and at the end, when everything switched off for the flight is on again.
TEST(BulletHit, ALethalHeadShotFliesTheBulletInSlowMotionAndCountsTheHeadshot) {
    WeaponsTest t;
    t.load();
    // Looked up before the shot, while it is still a root object. The shot makes it a child of the
    // bullet, and the reference goes on working through that move and the later release.
    SceneObject& cam = t.engine().find("SlowMo");
    headShot(t);
    BulletHit& bullet = t.bulletCamera();
    SceneObject& flying = bullet.object();
    EXPECT_TRUE(flying.activeSelf());
    EXPECT_TRUE(bullet.running());
    EXPECT_FLOAT_EQ(t.timeScale(), 0.05f);
    EXPECT_EQ(t.hunt().headshotcount, 1);
    EXPECT_EQ(t.hunt().oneshotkill, 1);
    EXPECT_EQ(t.wolf().health, 100) << "the head damage waits for the bullet";
    EXPECT_TRUE(t.gun().shooteffs[0] == nullptr) << "no impact effect from the rifle";
    EXPECT_EQ(bullet.damage, 80);
    EXPECT_EQ(bullet.target.get(), &t.engine().find("Wolf/Head"));
    // Placed 10 m short of the hit, on the shot line.
    EXPECT_NEAR(glm::length(bullet.targetpos - flying.transform().position()), 10.0f, 0.01f);
    // The player's view is off, the bullet's on.
    EXPECT_FALSE(t.engine().get<Camera>("Player/Main Camera").enabled());
    EXPECT_FALSE(t.engine().find("Player/Main Camera/GunCamera").activeSelf());
    EXPECT_FALSE(t.engine().find("Player/Scope").activeSelf());
    EXPECT_TRUE(cam.activeSelf());
    EXPECT_EQ(cam.parent(), &flying);
    EXPECT_TRUE(cam.getComponent<AudioListener>()->isActiveAndEnabled());
    EXPECT_FALSE(listenerOn(t, "Player/Main Camera"));
    EXPECT_FLOAT_EQ(t.engine().get<Animator>("Wolf").speed, 0.05f);

    // The flight takes frames; the damage comes at the impact, with the speed-up.
    ASSERT_TRUE(t.stepUntil([&] { return bullet.done; }, 400));
    // 100 - 160: the head takes twice the bullet's damage of 80.
    EXPECT_EQ(t.wolf().health, -60);
    EXPECT_FLOAT_EQ(t.engine().find("Wolf/Head").transform().localScale().x, 0.05f);
    EXPECT_EQ(cam.parent(), nullptr) << "the camera stays behind";
    EXPECT_FLOAT_EQ(t.engine().get<Animator>("Wolf").speed, 1.0f);
    EXPECT_NEAR(t.timeScale(), 0.6f, 0.006f);
    // This is the head point itself; the effect shows up as a child of it.
    SceneObject& blood = t.engine().find("Wolf/Head");
    EXPECT_FALSE(blood.children().empty()) << "head blood on the head point";

    // The ramp never passes 1; the view comes back 4 s of game time after the impact.
    float highest = 0.0f;
    ASSERT_TRUE(t.stepUntil(
        [&] {
            // Sampled between frames, so an overshoot on the way up is caught even if the scale is
            // back at 1 by the end.
            highest = std::max(highest, t.timeScale());
            return !bullet.running();
        },
        1000));
    EXPECT_LE(highest, 1.0f);
    EXPECT_FLOAT_EQ(t.timeScale(), 1.0f);
    EXPECT_TRUE(t.engine().get<Camera>("Player/Main Camera").enabled());
    EXPECT_TRUE(t.engine().find("Player/Main Camera/GunCamera").activeSelf());
    EXPECT_TRUE(t.gun().fpscam->enabled());
    EXPECT_TRUE(t.engine().find("Player/Scope").activeSelf());
    EXPECT_TRUE(listenerOn(t, "Player/Main Camera"));
    EXPECT_FALSE(cam.activeSelf());
    EXPECT_FALSE(cam.getComponent<AudioListener>()->isActiveAndEnabled());
    EXPECT_FALSE(flying.activeSelf());
    EXPECT_EQ(t.hunt().headshotcount, 1);
}

TEST(BulletHit, AHeadShotAfterAWoundCountsTheHeadshotButNoOneShotKill) {
    WeaponsTest t;
    // The body shot takes 150 to 90, more than another 60 could finish. The second shot is lethal
    // only because the head doubles it to 120, and the earlier wound is what rules out the
    // one-shot kill.
    t.load({.gunFields = {{"damage", 60}}, .wolfHealth = 150});
    t.lookAt(t.wolfBody());
    t.gun().Shoot();  // 150 -> 90, the wolf flees (it has no legs here)
    ASSERT_EQ(t.wolf().health, 90);
    t.readyToFire();
    headShot(t);
    EXPECT_TRUE(t.bulletCamera().running());
    EXPECT_EQ(t.hunt().headshotcount, 1);
    EXPECT_EQ(t.hunt().oneshotkill, 0);
}

TEST(BulletHit, TheRifleHoldsFireWhileTheBulletFlies) {
    WeaponsTest t;
    // With FireRate at 0, the flight is what remains to hold back the second shot.
    t.load({.gunFields = {{"FireRate", 0.0f}}});
    headShot(t);
    // Read after the first shot, so an equal count later means that the second trigger pull spent
    // no round.
    const int bullets = t.gun().bullets;
    t.step();
    headShot(t);
    EXPECT_EQ(t.gun().bullets, bullets);
    EXPECT_EQ(t.hunt().headshotcount, 1) << "one kill pays once";
}

TEST(BulletHit, AHeadShotOnADeadAnimalStartsNothingAndPaysNothing) {
    WeaponsTest t;
    // Health 80 against a damage of 80 lands on exactly 0, which already counts as dead. The body
    // shot earns the one-shot kill, so the count must still be 1 after the head shot.
    t.load({.wolfHealth = 80});
    t.lookAt(t.wolfBody());
    t.gun().Shoot();
    ASSERT_EQ(t.wolf().health, 0);
    ASSERT_EQ(t.hunt().oneshotkill, 1);
    t.readyToFire();
    headShot(t);  // the head's collider stayed on
    EXPECT_FALSE(t.bulletCamera().object().activeSelf());
    EXPECT_EQ(t.hunt().headshotcount, 0);
    EXPECT_EQ(t.hunt().oneshotkill, 1);
    EXPECT_FLOAT_EQ(t.timeScale(), 1.0f);
}

TEST(BulletHit, AnArrivalInXAndZCountsWhateverTheHeight) {
    WeaponsTest t;
    t.load();
    headShot(t);
    BulletHit& bullet = t.bulletCamera();
    const Vec3 p = bullet.targetpos;
    // The 0.01 offsets in x and z are close enough to arrive, while the 3 m of height would fail a
    // check on the full distance.
    bullet.transform().setPosition(Vec3(p.x + 0.01f, p.y + 3.0f, p.z - 0.01f));
    t.step();
    EXPECT_TRUE(bullet.done);
}

TEST(BulletHit, WithOnePoseEveryStartUsesIt) {
    WeaponsTest t;
    t.load({.gunFields = {{"damage", 10}}, .wolfHealth = 50});
    SceneObject& cam = t.engine().find("SlowMo");
    for (int run = 0; run < 2; ++run) {
        // The first run leaves the wolf dead and its head at scale 0.05. Both are put back, with
        // the health under the damage of 10, so the second run is again a lethal shot on a living
        // animal.
        t.wolf().health = 5;
        t.engine().find("Wolf/Head").transform().setLocalScale(Vec3(1.0f));
        headShot(t);
        // The pose is relative to the bullet. The first impact leaves the camera without a parent,
        // so the second run shows that it is attached and placed anew.
        EXPECT_TRUE(approximately(cam.transform().localPosition(), Vec3(0.3f, 0.1f, -0.6f)));
        EXPECT_NEAR(cam.transform().localEulerAngles().x, 5.0f, 0.01f);
        ASSERT_TRUE(t.stepUntil([&] { return !t.bulletCamera().running(); }, 2000));
        t.readyToFire();
    }
    EXPECT_EQ(t.hunt().headshotcount, 2);
}

TEST(BulletHit, WhenTheHuntEndsTheViewComesBackAtOnceAndTheGameStaysFrozen) {
    WeaponsTest t;
    t.load();
    headShot(t);
    BulletHit& bullet = t.bulletCamera();
    ASSERT_TRUE(t.stepUntil([&] { return bullet.done; }, 400));
    // Still well inside the 4 s after which the view would come back by itself, so its return
    // below is due to the hunt's end.
    t.step(10);
    // The completion freezes the game and shows its panel.
    t.engine().time().setTimeScale(0.0f);
    t.engine().find("Complete").setActive(true);
    t.step();
    EXPECT_FALSE(bullet.running());
    EXPECT_FLOAT_EQ(t.timeScale(), 0.0f);
    EXPECT_TRUE(t.engine().get<Camera>("Player/Main Camera").enabled());
    EXPECT_TRUE(t.engine().find("Player/Scope").activeSelf()) << "the interface, and its panel, are seen";
    // Long enough for a ramp or timer left running to show itself by moving the scale off 0.
    t.step(600);
    EXPECT_FLOAT_EQ(t.timeScale(), 0.0f) << "nothing wakes the frozen hunt";
}

TEST(BulletHit, APauseAfterTheImpactHoldsTheRampUntilTheGameRunsAgain) {
    WeaponsTest t;
    t.load();
    headShot(t);
    BulletHit& bullet = t.bulletCamera();
    ASSERT_TRUE(t.stepUntil([&] { return bullet.done; }, 400));
    // Time stops here as at the hunt's end, but the Complete panel stays untouched. The bullet
    // must therefore wait, neither giving the view back nor writing its ramp over the pause.
    t.engine().time().setTimeScale(0.0f);
    t.step(100);
    EXPECT_FLOAT_EQ(t.timeScale(), 0.0f);
    EXPECT_TRUE(bullet.running());
    t.engine().time().setTimeScale(1.0f);
    ASSERT_TRUE(t.stepUntil([&] { return !bullet.running(); }, 1000));
    EXPECT_FLOAT_EQ(t.timeScale(), 1.0f);
}

}  // namespace
}  // namespace hunt::testing
