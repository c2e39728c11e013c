// The sound device output: it opens through SDL's dummy driver (as on a machine without sound
// hardware), mixes what the game plays, and without any device falls back to the null output.

#include "TestEngine.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace hunt::testing {
namespace {

TEST(SdlAudioOutput, OpensAndMixesWhatTheGamePlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    hunt::testing::TestEngine engine;
    ASSERT_TRUE(audio::installSdlOutput(engine.engine()));
    AudioEngine& audio = engine.engine().service<AudioEngine>();
    EXPECT_STREQ(audio.output().name(), "sdl");

    engine.emptyScene();
    AudioSource& source = engine.scene().createObject("Gun").addComponent<AudioSource>();
    source.playOneShot(std::dynamic_pointer_cast<AudioClip>(AssetLibrary::get("clip", "click")));
    engine.step(10);
    // The device's side keeps no say over the game's: the clip ends on the game's clock.
    EXPECT_FALSE(source.isPlaying());
    // Headless recording is the null output's alone.
    for (const LogEvent& e : EventLog::instance().entries()) EXPECT_NE(e.kind, "sound");
}

TEST(SdlAudioOutput, WithoutADeviceFallsBackToTheNullOutputAndSaysWhy) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    hunt::testing::TestEngine engine;
    EventLog::instance().setEcho(false);
    EXPECT_FALSE(audio::installSdlOutput(engine.engine()));
    EventLog::instance().setEcho(true);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_STREQ(engine.engine().service<AudioEngine>().output().name(), "null");
    const auto& log = EventLog::instance().entries();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().data["tag"], "AUDIO");
    EXPECT_EQ(log.back().data["text"].get<std::string>().rfind("no sound device (", 0), 0u)
        << log.back().data;
}

}  // namespace
}  // namespace hunt::testing
