#pragma once
// SdlAudioOutput: the sound device, through SDL2. The device's callback runs on SDL's audio
// thread and pulls samples from an AudioMixer; the game thread only hands the mixer its voice list
// once a frame, so game code stays single-threaded. Stereo 32-bit float at 44100 Hz (SDL converts
// if the device wants otherwise).

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hunt {

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kRate = 44100;

    /// Opens the default device and starts it; null, with the reason in `error`, when none opens.
    static std::unique_ptr<SdlAudioOutput> open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    const char* name() const override { return "sdl"; }
    void submit(std::vector<audio::MixVoice> voices, float globalVolume) override;

private:
    SdlAudioOutput() = default;
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t m_device = 0;
    audio::AudioMixer m_mixer{kRate};
};

}  // namespace hunt
