// Particles simulate headless, on scaled time: presets give defaults that content overrides in any
// key order, one-shot bursts end by themselves, the quality level caps the count, and weather
// follows the camera.

#include "TestEngine.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

TEST(ParticleSystem, FieldsSetInContentOverrideThePresetWhateverTheirOrder) {
    TestEngine t;
    // "emissionRate" sorts before "preset" and "startSize" after it; both must win.
    t.loadSceneJson(R"({"objects": [
        {"name": "Snow", "components": [{"type": "ParticleSystem", "emissionRate": 300, "preset": "snow",
                                         "startSize": 0.2, "playOnAwake": false}]},
        {"name": "Plain", "components": [{"type": "ParticleSystem", "preset": "snow", "playOnAwake": false}]}]})");
    auto& snow = t.get<ParticleSystem>("Snow");
    // This system takes the preset alone, so its rate shows what the 300 of the other one
    // replaced.
    auto& plain = t.get<ParticleSystem>("Plain");
    EXPECT_EQ(snow.emissionRate, 300.0f);
    EXPECT_EQ(snow.startSize, 0.2f);
    EXPECT_EQ(plain.emissionRate, 150.0f) << "the preset's own rate";
    EXPECT_EQ(snow.shape, "box") << "fields not set come from the preset";
    EXPECT_TRUE(snow.followCamera);
    EXPECT_FALSE(snow.isPlaying()) << "playOnAwake false";
}

TEST(ParticleSystem, OneShotBurstEndsWhenItsParticlesDie) {
    TestEngine t;
    t.loadSceneJson(
        R"({"objects": [{"name": "Blood", "components": [{"type": "ParticleSystem", "preset": "blood"}]}]})");
    auto& blood = t.get<ParticleSystem>("Blood");
    EXPECT_TRUE(blood.isPlaying());
    // The test takes no step before this count, so the whole burst has to be there once the scene
    // is loaded.
    EXPECT_EQ(blood.particleCount(), 35) << "the burst comes at once";
    // Emitting and playing part ways here: half a second is past the emission's duration but not
    // past the particles' lives, and playing lasts until the last of them is gone.
    t.stepSeconds(0.5);
    EXPECT_FALSE(blood.isEmitting()) << "past its duration";
    EXPECT_TRUE(blood.isPlaying()) << "while particles live";
    t.stepSeconds(1.5);
    EXPECT_EQ(blood.particleCount(), 0);
    EXPECT_FALSE(blood.isPlaying());
}

TEST(ParticleSystem, RunsOnScaledTime) {
    TestEngine t;
    // Without a burst only the steady rate adds particles, and a lifetime of 100 seconds lets none
    // die during the test, so a change in the count is exactly what was emitted.
    t.loadSceneJson(R"({"objects": [{"name": "Smoke", "components": [{"type": "ParticleSystem",
        "preset": "smoke", "burst": 0, "looping": true, "emissionRate": 60, "lifetime": 100}]}]})");
    auto& smoke = t.get<ParticleSystem>("Smoke");
    t.time().setTimeScale(0.0f);
    // The checks below compare with this count, so particles that are already there do not disturb
    // them.
    int frozen = smoke.particleCount();
    t.stepSeconds(1.0);
    EXPECT_EQ(smoke.particleCount(), frozen) << "a paused game emits nothing";
    t.time().setTimeScale(1.0f);
    t.stepSeconds(1.0);
    // At 60 a second, one second of scaled time adds about 60; the tolerance of 2 leaves room for
    // fractions of a particle at the step boundaries.
    EXPECT_NEAR(smoke.particleCount() - frozen, 60, 2);
    smoke.stop();
    int stopped = smoke.particleCount();
    t.stepSeconds(0.5);
    EXPECT_EQ(smoke.particleCount(), stopped) << "stopped: no new ones, the old ones live on";
    // stop() ends playing at once although particles still live, unlike a one-shot burst that runs
    // out by itself and counts as playing until its last particle dies.
    EXPECT_FALSE(smoke.isPlaying());
}

TEST(ParticleSystem, QualityLevelCapsTheCount) {
    TestEngine t;
    t.engine().service<QualitySettings>().setQualityLevel(0);
    // Two seconds at 3000 a second offer 6000 particles, far above either cap, so the count
    // reached is the cap itself. The scene has no camera, and following one is switched off.
    t.loadSceneJson(
        R"({"objects": [{"name": "Snow", "components": [{"type": "ParticleSystem", "preset": "snow",
        "maxParticles": 1500, "emissionRate": 3000, "followCamera": false}]}]})");
    auto& snow = t.get<ParticleSystem>("Snow");
    t.stepSeconds(2.0);
    const int low = QualitySettings::presetFor(0).maxParticles;
    EXPECT_EQ(snow.particleCount(), low);
    // The system is not loaded again, so the new level has to act on one that is already running.
    // The smaller of the two caps holds: the level's at 0, the system's own 1500 at 3.
    t.engine().service<QualitySettings>().setQualityLevel(3);
    t.stepSeconds(2.0);
    EXPECT_EQ(snow.particleCount(), 1500) << "its own cap below the level's";
}

TEST(ParticleSystem, RainFallsAroundTheMainCamera) {
    TestEngine t;
    // The camera stands far from the origin while the rain object has no position of its own, so
    // drops near the camera show that the rain follows it.
    t.loadSceneJson(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [500, 20, -300], "components": [{"type": "Camera"}]},
        {"name": "Rain", "components": [{"type": "ParticleSystem", "preset": "rain"}]}]})");
    t.stepSeconds(0.5);
    auto& rain = t.get<ParticleSystem>("Rain");
    // Stops the test if there is little or no rain, as the loop below would pass on an empty list.
    ASSERT_GT(rain.particleCount(), 100);
    for (const Particle& p : rain.particles()) {
        ASSERT_LT(std::abs(p.position.x - 500.0f), 20.0f);
        ASSERT_LT(std::abs(p.position.z + 300.0f), 20.0f);
        ASSERT_LT(p.velocity.y, 0.0f) << "falling";
    }
}

TEST(RainEffect, IntensityThinsTheRainOnItsObject) {
    TestEngine t;
    t.loadSceneJson(R"({"objects": [
        {"name": "Rain", "components": [{"type": "ParticleSystem", "preset": "rain", "followCamera": false},
                                        {"type": "RainEffect", "intensity": 1}]}]})");
    auto& effect = t.get<RainEffect>("Rain");
    auto& rain = t.get<ParticleSystem>("Rain");
    // The rate is read after a step both before and after the change, which gives the effect a
    // frame to act on the particle system beside it.
    t.step();
    float full = rain.emissionRate;
    effect.setIntensity(0.3f);
    t.step();
    EXPECT_NEAR(rain.emissionRate, full * 0.3f, 1e-3f);
    effect.setIntensity(7.0f);
    // No step is needed here: the setter itself clamps, so 7 reads back as 1 straight away.
    EXPECT_EQ(effect.intensity, 1.0f) << "clamped to 0..1";
}

TEST(QualitySettings, LevelIsClampedAndRecordedHeadless) {
    TestEngine t;
    auto& q = t.engine().service<QualitySettings>();
    // The log is shared by the whole process, so its echo is switched back on at the end for the
    // tests that run after this one.
    EventLog::instance().setEcho(false);
    const struct { int asked, kept; } cases[] = {{0, 0}, {2, 2}, {3, 3}, {9, 3}, {-1, 0}};
    for (auto c : cases) {
        // Cleared for each case so that an earlier entry cannot satisfy the search. Asking for 9
        // right after 3 keeps the level at 3, and an event is still expected.
        EventLog::instance().clear();
        q.setQualityLevel(c.asked);
        EXPECT_EQ(q.qualityLevel(), c.kept);
        bool recorded = false;
        for (const LogEvent& e : EventLog::instance().entries())
            if (e.kind == "quality" && e.data["level"] == c.kept) recorded = true;
        EXPECT_TRUE(recorded) << c.asked;
    }
    EventLog::instance().setEcho(true);
    EXPECT_LT(QualitySettings::presetFor(0).renderScale, QualitySettings::presetFor(3).renderScale);
    EXPECT_EQ(QualitySettings::presetFor(0).shadowQuality, 0) << "blob shadows only at the low levels";
}

TEST(Antialiasing, LowQualitySwitchesItAndAmbientOcclusionOffAtCreation) {
    for (int level : {0, 1, 2, 3}) {
        TestEngine t;
        // The level is set before the scene is loaded because the effects look at it when they are
        // created. Each level gets an engine of its own, so nothing carries over.
        t.engine().service<QualitySettings>().setQualityLevel(level);
        t.loadSceneJson(R"({"objects": [{"name": "Cam", "components": [
            {"type": "Camera"}, {"type": "AmbientOcclusion"}, {"type": "Antialiasing"}]}]})");
        bool kept = level >= 2;
        EXPECT_EQ(t.get<Antialiasing>("Cam").enabled(), kept) << level;
        EXPECT_EQ(t.get<AmbientOcclusion>("Cam").enabled(), kept) << level;
    }
}

}  // namespace
}  // namespace hunt::testing
