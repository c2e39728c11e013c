#pragma once
// AudioOutput: where the AudioEngine's voices go. The app chooses one: the null output (headless:
// nothing is heard; every start is recorded in the event log) or the SDL device output (windowed,
// see SdlAudioOutput.h). Either way the game side keeps the same voices and play positions, so
// "is playing" reads the same with or without a sound device.

#include "platform/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace hunt {

class Engine;

/// A voice just started, as outputs and the event log see it.
struct VoiceStart {
    /// The clip's generator name, and its whole spec.
    std::string clip;
    nlohmann::ordered_json spec;
    /// Path of the source's object.
    std::string object;
    /// The source's volume times the one-shot's scale, 0 to 1.
    float volume = 1.0f;
    bool oneShot = false;
    bool loop = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// "null", "sdl".
    virtual const char* name() const = 0;
    /// A voice started this frame.
    virtual void voiceStarted(const VoiceStart&) {}
    /// Once a frame, at its end: every voice that sounds, with its gains, and the global volume.
    virtual void submit(std::vector<audio::MixVoice> voices, float globalVolume) = 0;
};

/// Records each start in the event log as {"sound", {"clip": NAME, "object": PATH, "volume": V,
/// "oneShot": B}} (plus "spec" when the clip has parameters, "loop" when it loops; the volume is
/// rounded to 4 decimals); plays nothing.
class NullAudioOutput : public AudioOutput {
public:
    const char* name() const override { return "null"; }
    void voiceStarted(const VoiceStart& start) override;
    void submit(std::vector<audio::MixVoice>, float) override {}
};

namespace audio {
/// Makes the engine's AudioEngine use the null output.
void installNullOutput(Engine& engine);
/// Opens the default sound device through SDL. Without one, logs why and installs the null
/// output; returns whether a device opened.
bool installSdlOutput(Engine& engine);
}  // namespace audio

}  // namespace hunt
