#pragma once
// AudioMixer: turns the voices that sound now into stereo samples for a device. The game side
// hands it the whole voice list once a frame (submit, main thread); the device's callback pulls
// samples from it (render, audio thread). The list crosses threads under a mutex that the audio
// thread only tries, so it never waits on the game; each side keeps its own play positions, and a
// voice the mixer has played to its end is not started again by a later list.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace hunt::audio {

/// One clip sounding, as the mixer sees it.
struct MixVoice {
    /// Unique for the run; the same voice keeps its id from frame to frame.
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    /// Where it is, in samples of the clip; a new voice starts here.
    double position = 0.0;
    /// Playback rate multiplier.
    float pitch = 1.0f;
    bool loop = false;
    /// Volume, distance and panning combined, per channel.
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    /// Set by mixVoices once a voice that does not loop has run out.
    bool ended = false;
};

/// Adds `frames` stereo frames (interleaved left, right) of every voice to `out`, scaled by
/// `globalVolume`, resampling each clip to `outputRate` with its pitch and advancing its position.
void mixVoices(std::vector<MixVoice>& voices, float globalVolume, int outputRate, float* out, int frames);

class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 44100) : m_rate(outputRate) {}

    /// Main thread: the voices that should sound from now on, and the global volume (0 to 1).
    void submit(std::vector<MixVoice> voices, float globalVolume);
    /// Audio thread: overwrites `frames` stereo frames of `out`, limited to [-1, 1].
    void render(float* out, int frames);

    int outputRate() const { return m_rate; }

private:
    /// Takes a submitted list, if one waits and the lock is free, keeping the positions it has.
    void takePending();

    const int m_rate;
    std::mutex m_mutex;
    std::vector<MixVoice> m_pending;
    float m_pendingVolume = 1.0f;
    bool m_hasPending = false;
    // Audio thread only.
    std::vector<MixVoice> m_playing;
    float m_volume = 1.0f;
};

}  // namespace hunt::audio
