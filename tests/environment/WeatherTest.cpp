// The weather: rain, mist and the rainy sky on the rain mission only, the rain's strength wandering
// between held targets, the snow and its fog by mission, the lens drops only at the highest
// graphics level, and a scene's rain strength outside [0, 1] reported and clamped.

#include "StoreServices.h"
#include "TestEngine.h"
#include "environment/raincontrol.h"
#include "environment/snowManager.h"

#include "platform/core/Log.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hunt::testing {
namespace {

/// A weather scene as a hunting ground carries it: the scene's fog and sky, the mist, the rain
/// (with its lens drops below it) at `intensity`, and the snow with its ground fog.
std::string weatherScene(double intensity = 0.6) {
    // The fog of 40 to 400 and the snow's 60 particles at 8 a second are the values a mission
    // without weather of its own must leave alone; SnowAndFogFollowTheMission compares against
    // them. The intensity is spliced in as text with six decimals, so 0.6 becomes 0.600000.
    return R"({"objects": [
      {"name": "RenderSettings", "components": [{"type": "RenderSettings", "fog": true,
        "fogStartDistance": 40, "fogEndDistance": 400, "skybox": {"material": "sky", "preset": "clear"}}]},
      {"name": "Mist"},
      {"name": "GroundFog", "active": false},
      {"name": "Rain", "components": [
        {"type": "ParticleSystem", "preset": "rain"},
        {"type": "RainEffect", "intensity": )" +
           std::to_string(intensity) + R"(},
        {"type": "raincontrol", "mist": "Mist", "skyrain": {"material": "sky", "preset": "rainy"},
         "skynonrain": {"material": "sky", "preset": "clear", "cloudCover": 0.2}}],
       "children": [{"name": "LensDrops", "components": [{"type": "LensRainDrops"}, {"type": "raindropcontroller"}]}]},
      {"name": "Snow", "components": [
        {"type": "ParticleSystem", "preset": "snow", "maxParticles": 60, "emissionRate": 8},
        {"type": "snowManager", "groundfog": "GroundFog"}]}
    ]})";
}

class Weather : public ::testing::Test {
protected:
    // A fixed seed and a fixed frame of 1/60 s make the rain's random holds and targets the same
    // on every run.
    Weather() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {}

    // Saves the mission and graphics level first, since the weather components read them as the
    // scene loads. The log is cleared just before the load, so weatherLog() returns what this
    // scene reported and nothing from an earlier start().
    void start(int mission, double intensity = 0.6, int graphics = 3) {
        SaveStore& s = t.engine().service<SaveStore>();
        s.saveInt("currentlevel", mission);
        s.saveInt("graphics", graphics);
        EventLog::instance().clear();
        t.loadSceneJson(weatherScene(intensity), "weather_scene.json");
    }
    // Looked up anew at each call, because a test may call start() several times and each load
    // brings new objects. A reference kept across start() would point into the old scene.
    raincontrol& rain() { return *t.scene().find("Rain")->getComponent<raincontrol>(); }
    RainEffect& effect() { return *t.scene().find("Rain")->getComponent<RainEffect>(); }
    RenderSettings& settings() { return t.get<RenderSettings>("RenderSettings"); }
    std::vector<std::string> weatherLog() {
        std::vector<std::string> out;
        for (const LogEvent& e : EventLog::instance().entries())
            if (e.kind == "log" && e.data["tag"] == "WEATHER") out.push_back(e.data["text"]);
        return out;
    }

    TestEngine t;
};

TEST_F(Weather, OnlyTheRainMissionHasRainMistAndTheRainySky) {
    for (int mission : {19, 13, 22, 1, 23}) {
        SCOPED_TRACE(mission);
        start(mission);
        const bool wet = mission == 19;
        EXPECT_EQ(t.find("Rain").activeSelf(), wet);
        EXPECT_EQ(t.find("Mist").activeSelf(), wet);
        // Compared with the component's own two skies, so the check does not depend on what the
        // presets contain.
        EXPECT_EQ(settings().skybox, wet ? rain().skyrain : rain().skynonrain);
        EXPECT_EQ(rain().started, wet);
        EXPECT_EQ(bool(rain().rain), wet);
    }
}

TEST_F(Weather, TheRainHoldsEachStrengthSixToNineSecondsThenDriftsToANewOne) {
    start(19, 0.6);
    EXPECT_FLOAT_EQ(rain().rainint, 0.6f) << "the first target is the scene's own strength";
    // Follow two minutes of rain: every hold lasts a whole 6 to 9 seconds from the moment the
    // strength reached its target, and every new target lies in [0.3, 1].
    std::vector<float> targets;
    double heldSince = 0.0, now = 0.0;
    bool holding = rain().started;
    int holds = 0;
    while (now < 120.0) {
        // The target is read before and after each frame: a change is the one outward sign that a
        // hold has ended and a new target has been drawn.
        const float before = rain().rainint;
        t.step();
        now += t.frameTime();
        ASSERT_GE(effect().intensity, 0.0f);
        ASSERT_LE(effect().intensity, 1.0f);
        if (rain().rainint != before) {
            targets.push_back(rain().rainint);
            const double held = now - heldSince;
            const double whole = std::round(held);
            // The hold must be a whole number of seconds, give or take two and a half frames,
            // about 0.04 s. A hold of 7.03 s passes as 7, one of 7.3 s fails.
            EXPECT_NEAR(held, whole, 2.5 * t.frameTime());
            EXPECT_GE(whole, 6.0);
            EXPECT_LE(whole, 9.0);
            ++holds;
            holding = false;
        }
        if (rain().started && !holding) {
            holding = true;
            // The new hold is seen after the frame in which it began, so its start is set back by
            // one frame.
            heldSince = now - t.frameTime();
        }
    }
    // Also makes sure the checks inside the loop ran: with no change of target they would all be
    // passed over.
    EXPECT_GE(holds, 5);
    for (float target : targets) {
        EXPECT_GE(target, 0.3f);
        EXPECT_LE(target, 1.0f);
    }
}

TEST_F(Weather, TheStrengthStepsTowardsItsTargetByTheFrameTimeTimesItself) {
    start(19, 0.5);
    rain().rainint = 1.0f;
    rain().started = true;  // hold no more: drift now
    t.step();
    const float dt = t.frameTime();
    // The step is the remaining gap times the frame time times the present strength. From 0.5
    // towards 1 the gap is 0.5 and the share is 1/60 * 0.5, so one frame adds about 0.0042. Weaker
    // rain therefore changes more slowly.
    EXPECT_NEAR(effect().intensity, 0.5f + 0.5f * (dt * 0.5f), 1e-5f);
}

TEST_F(Weather, ARainStrengthOutsideZeroToOneIsReportedAndClamped) {
    struct Case {
        double intensity;
        int mission;
        float clamped;
    };
    // One strength above the range and one below it on the rain mission, then one on a mission
    // without rain, where the value must be reported and clamped all the same.
    for (const Case& c : {Case{1.5, 19, 1.0f}, Case{-0.25, 19, 0.0f}, Case{3.0, 13, 1.0f}}) {
        SCOPED_TRACE(c.intensity);
        start(c.mission, c.intensity);
        // Half a second of frames, well inside the shortest hold of 6 s, so the first target still
        // stands. It also shows that the report is made once and not again every frame.
        t.step(30);
        if (c.mission == 19) {
            EXPECT_FLOAT_EQ(rain().rainint, c.clamped) << "the first target is the clamped strength";
            EXPECT_GE(effect().intensity, 0.0f);
            EXPECT_LE(effect().intensity, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(effect().intensity, c.clamped);
        }
        std::vector<std::string> lines = weatherLog();
        ASSERT_EQ(lines.size(), 1u);
        // The report has to lead to the faulty value: it names the scene file, then the object,
        // component and field.
        EXPECT_NE(lines[0].find("weather_scene.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Rain/RainEffect: 'intensity'"), std::string::npos) << lines[0];
    }
    start(19, 1.0);
    EXPECT_TRUE(weatherLog().empty()) << "1 is a strength like any other";
}

TEST_F(Weather, SnowAndFogFollowTheMission) {
    struct Case {
        int mission;
        int maxParticles;
        float emission, fogStart, fogEnd;
        bool groundfog;
    };
    // Missions 13 and 22 each bring their own snow and fog, and 22 alone turns the ground fog on.
    // Missions 16 and 19 expect exactly what weatherScene() wrote, which shows that they leave it
    // untouched.
    for (const Case& c : {Case{13, 150, 40, 0, 280, false}, Case{22, 1500, 300, -10, 90, true},
                          Case{16, 60, 8, 40, 400, false}, Case{19, 60, 8, 40, 400, false}}) {
        SCOPED_TRACE(c.mission);
        start(c.mission);
        auto& snow = t.get<ParticleSystem>("Snow");
        EXPECT_EQ(snow.maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(snow.emissionRate, c.emission);
        EXPECT_FLOAT_EQ(settings().fogStartDistance, c.fogStart);
        EXPECT_FLOAT_EQ(settings().fogEndDistance, c.fogEnd);
        EXPECT_EQ(t.find("GroundFog").activeSelf(), c.groundfog);
    }
}

TEST_F(Weather, TheLensDropsFallOnlyAtTheHighestGraphicsLevel) {
    for (int graphics : {0, 1, 2, 3}) {
        SCOPED_TRACE(graphics);
        // Mission 19 is used because the drops hang below the rain object, which is inactive on
        // the dry missions. The check reads the drops' own active flag.
        start(19, 0.6, graphics);
        EXPECT_EQ(t.find("Rain/LensDrops").activeSelf(), graphics == 3);
    }
}

}  // namespace
}  // namespace hunt::testing
