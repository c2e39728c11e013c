// Sources, listeners and the engine's voices, headless: what the null output records, one-shots
// layered over the main clip, "is playing" on real time, and who hears what.

#include "TestEngine.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BoundCall.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace hunt::testing {
namespace {

using json = nlohmann::ordered_json;

std::shared_ptr<AudioClip> clip(const json& spec) {
    return std::dynamic_pointer_cast<AudioClip>(AssetLibrary::get("clip", spec));
}

std::vector<json> sounds() {
    std::vector<json> out;
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "sound") out.push_back(e.data);
    return out;
}

// The player: a camera that hears, and a source for its breathing; a rifle with its own source.
const char* kScene = R"({"objects": [
    {"name": "Player", "components": [{"type": "AudioSource", "clip": {"clip": "breath", "variant": 2}}],
     "children": [{"name": "Camera", "components": [{"type": "AudioListener"}]}]},
    {"name": "Rifle", "components": [{"type": "AudioSource", "volume": 0.5}]},
    {"name": "Rain", "components": [{"type": "AudioSource", "clip": "rain", "loop": true, "playOnAwake": true,
                                     "volume": 0.3}]}
]})";

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { engine.loadSceneJson(kScene); }
    AudioEngine& audio() { return engine.engine().service<AudioEngine>(); }
    /// Left and right gains of the voice playing `clipName`, as the output would mix it now.
    std::pair<float, float> gains(const std::string& clipName) {
        for (const auto& v : audio().mixList())
            if (v.clip->name() == clipName) return {v.gainLeft, v.gainRight};
        ADD_FAILURE() << "no voice plays " << clipName;
        return {-1.0f, -1.0f};
    }

    hunt::testing::TestEngine engine;
};

TEST_F(AudioSourceTest, TheNullOutputRecordsEveryStart) {
    AudioSource& rifle = engine.get<AudioSource>("Rifle");
    AudioSource& player = engine.get<AudioSource>("Player");
    player.play();
    rifle.playOneShot(clip({{"clip", "gunshot"}, {"variant", 1}}), 0.5f);

    const std::vector<json> got = sounds();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(
        got[0],
        json({{"clip", "rain"}, {"object", "Rain"}, {"volume", 0.3}, {"oneShot", false}, {"loop", true}}));
    EXPECT_EQ(got[1], json({{"clip", "breath"},
                            {"object", "Player"},
                            {"volume", 1.0},
                            {"oneShot", false},
                            {"spec", {{"clip", "breath"}, {"variant", 2}}}}));
    EXPECT_EQ(got[2], json({{"clip", "gunshot"},
                            {"object", "Rifle"},
                            {"volume", 0.25},
                            {"oneShot", true},
                            {"spec", {{"clip", "gunshot"}, {"variant", 1}}}}));
    EXPECT_STREQ(audio().output().name(), "null");
}

TEST_F(AudioSourceTest, OneShotsLayerAndItPlaysUntilTheLongestVoiceEnds) {
    AudioSource& rifle = engine.get<AudioSource>("Rifle");
    rifle.clip = clip("click");  // 0.06 s
    rifle.play();
    rifle.playOneShot(clip({{"clip", "reload"}}));                   // 0.75 s
    rifle.playOneShot(clip({{"clip", "gunshot"}, {"variant", 2}}));  // 0.5 s
    EXPECT_TRUE(rifle.isPlaying());
    engine.stepSeconds(0.1);
    EXPECT_TRUE(rifle.isPlaying());
    EXPECT_EQ(rifle.time(), 0.0f);  // the main clip is over
    engine.stepSeconds(0.6);
    EXPECT_TRUE(rifle.isPlaying());
    engine.stepSeconds(0.1);
    EXPECT_FALSE(rifle.isPlaying());

    // play() restarts the main clip and leaves the one-shots; stop() silences every voice.
    rifle.clip = clip("wolf_howl");
    rifle.playOneShot(clip("reload"));
    rifle.play();
    engine.stepSeconds(0.5);
    rifle.play();
    EXPECT_EQ(rifle.time(), 0.0f);
    EXPECT_EQ(audio().voiceCount(), 3u);  // rain, reload, howl
    rifle.stop();
    EXPECT_FALSE(rifle.isPlaying());
    EXPECT_EQ(audio().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, TheBreathHoldRepeatsItsBreathByAskingWhetherTheSourceStillPlays) {
    AudioSource& player = engine.get<AudioSource>("Player");
    player.clip = nullptr;
    const auto breath = clip({{"clip", "breath"}, {"length", 0.5}});
    EventLog::instance().clear();
    // Three seconds of the hold: a breath whenever the last one is over.
    for (int frame = 0; frame < 180; ++frame) {
        if (!player.isPlaying()) player.playOneShot(breath);
        engine.step();
    }
    EXPECT_EQ(sounds().size(), 6u);
}

TEST_F(AudioSourceTest, VoicesRunOnRealTimeAndALoopGoesRound) {
    AudioSource& rain = engine.get<AudioSource>("Rain");
    AudioSource& rifle = engine.get<AudioSource>("Rifle");
    rifle.playOneShot(clip("click"));
    engine.time().setTimeScale(0.0f);
    engine.stepSeconds(0.1);
    EXPECT_FALSE(rifle.isPlaying());

    engine.stepSeconds(2.5);  // past the end of the 2 s rain clip
    EXPECT_TRUE(rain.isPlaying());
    EXPECT_LT(rain.time(), 1.0f);

    // A higher pitch ends a clip sooner.
    rifle.pitch = 2.0f;
    rifle.playOneShot(clip("reload"));
    engine.stepSeconds(0.4);
    EXPECT_FALSE(rifle.isPlaying());
}

TEST_F(AudioSourceTest, TheFirstSwitchedOnListenerOnAShownObjectHears) {
    AudioSource& rifle = engine.get<AudioSource>("Rifle");
    rifle.playOneShot(clip("reload"));
    EXPECT_FLOAT_EQ(gains("reload").first, 0.5f);

    AudioListener& ears = engine.get<AudioListener>("Player/Camera");
    ears.setEnabled(false);
    EXPECT_EQ(audio().listener(), nullptr);
    EXPECT_FLOAT_EQ(gains("reload").first, 0.0f);
    EXPECT_TRUE(rifle.isPlaying());  // unheard, it still plays on

    // The bullet camera's ears, on an object that starts hidden.
    SceneObject& bulletCam = engine.scene().createObject("BulletCam");
    bulletCam.setActive(false);
    AudioListener& bulletEars = bulletCam.addComponent<AudioListener>();
    EXPECT_EQ(audio().listener(), nullptr);
    bulletCam.setActive(true);
    EXPECT_EQ(audio().listener(), &bulletEars);
    ears.setEnabled(true);
    EXPECT_EQ(audio().listener(), &ears);
}

TEST_F(AudioSourceTest, AWorldSoundFallsOffWithDistanceAndComesFromItsSide) {
    AudioSource& rifle = engine.get<AudioSource>("Rifle");
    rifle.spatialBlend = 1.0f;
    rifle.minDistance = 2.0f;
    rifle.maxDistance = 40.0f;
    rifle.playOneShot(clip("reload"));
    // The listener stands at the origin looking along +Z.
    rifle.transform().setPosition({0, 0, 1});
    EXPECT_FLOAT_EQ(gains("reload").first, 0.5f);
    EXPECT_FLOAT_EQ(gains("reload").second, 0.5f);
    rifle.transform().setPosition({10, 0, 0});  // to the right, five times minDistance away
    EXPECT_NEAR(gains("reload").first, 0.0f, 1e-6f);
    EXPECT_NEAR(gains("reload").second, 0.1f, 1e-6f);
    rifle.transform().setPosition({-100, 0, 0});  // beyond maxDistance it fades no further
    EXPECT_NEAR(gains("reload").first, 0.5f * 2.0f / 40.0f, 1e-6f);
    EXPECT_NEAR(gains("reload").second, 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, AHiddenOrSwitchedOffSourceIsSilencedAndPlaysNothing) {
    AudioSource& rain = engine.get<AudioSource>("Rain");
    AudioSource& rifle = engine.get<AudioSource>("Rifle");
    rain.object().setActive(false);
    EXPECT_FALSE(rain.isPlaying());
    rain.object().setActive(true);  // playOnAwake: again as it comes back
    EXPECT_TRUE(rain.isPlaying());

    rifle.setEnabled(false);
    EventLog::instance().clear();
    rifle.playOneShot(clip("click"));
    rifle.playOneShot(clip("click"));
    EXPECT_FALSE(rifle.isPlaying());
    EXPECT_TRUE(sounds().empty());
    const auto& log = EventLog::instance().entries();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].data["text"],
              "Rifle: the audio source is switched off or its object hidden; it plays nothing");

    engine.scene().remove(rain.object());
    engine.step();
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ContentAndTheRunnerReachSourcesAndTheGlobalVolume) {
    SceneObject& rifle = engine.find("Rifle");
    EXPECT_EQ(callOnObject(rifle, "playOneShot", CallArg(std::shared_ptr<Asset>(clip("shell")))), 1);
    EXPECT_TRUE(rifle.getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(callOnObject(rifle, "stop", CallArg{}), 1);
    EXPECT_FALSE(rifle.getComponent<AudioSource>()->isPlaying());

    EXPECT_EQ(callOnObject(engine.find("Player/Camera"), "setGlobalVolume", CallArg(0.0f)), 1);
    EXPECT_EQ(audio().globalVolume(), 0.0f);
    audio().setGlobalVolume(3.0f);
    EXPECT_EQ(audio().globalVolume(), 1.0f);
}

}  // namespace
}  // namespace hunt::testing
