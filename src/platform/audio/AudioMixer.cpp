/*
 * Resamples each voice's clip by linear interpolation and sums the voices into one interleaved
 * stereo buffer. submit leaves the newest list under the mutex, replacing one not yet taken;
 * render picks it up, clears the buffer, mixes and then limits. The playing list needs no lock
 * because only the render side touches it.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace hunt::audio {

// Adds to what is in out, so the caller clears it first. Positions and ended flags are written
// back into voices for the next call.
void mixVoices(std::vector<MixVoice>& voices, float globalVolume, int outputRate, float* out, int frames) {
    const float master = std::clamp(globalVolume, 0.0f, 1.0f);
    for (MixVoice& v : voices) {
        if (v.ended || !v.clip) continue;
        const std::vector<float>& s = v.clip->samples();
        const size_t size = s.size();
        if (size == 0) {
            v.ended = true;
            continue;
        }
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5
        // a frame.
        const double step = double(std::max(v.pitch, 0.0f)) * v.clip->sampleRate() / double(outputRate);
        const float left = v.gainLeft * master;
        const float right = v.gainRight * master;
        double pos = v.position;
        for (int f = 0; f < frames; ++f) {
            // Checked before the read, so s[i] stays in range even when a step jumps past the end.
            if (pos >= double(size)) {
                if (!v.loop) {
                    v.ended = true;
                    break;
                }
                pos = std::fmod(pos, double(size));
            }
            // Position 2.25 reads s[2] plus a quarter of the way to s[3].
            const size_t i = size_t(pos);
            const float frac = float(pos - double(i));
            // The sample after the last is the first again for a loop, silence otherwise.
            const float next = i + 1 < size ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float sample = s[i] + (next - s[i]) * frac;
            out[2 * f] += sample * left;
            out[2 * f + 1] += sample * right;
            pos += step;
        }
        v.position = pos;
    }
}

void AudioMixer::submit(std::vector<MixVoice> voices, float globalVolume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = std::move(voices);
    m_pendingVolume = globalVolume;
    m_hasPending = true;
}

void AudioMixer::takePending() {
    // If the game holds the lock, the old list plays on for this buffer and the new one waits for
    // the next call.
    std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock() || !m_hasPending) return;
    for (MixVoice& v : m_pending) {
        auto it =
            std::find_if(m_playing.begin(), m_playing.end(), [&](const MixVoice& p) { return p.id == v.id; });
        if (it == m_playing.end()) continue;
        // The game advances by frame time and the mixer by rendered samples; taking the game's
        // position here would make the sound jump.
        v.position = it->position;
        v.ended = it->ended;
    }
    // The old list goes back to the game's side, which frees it on its next submit.
    m_playing.swap(m_pending);
    m_volume = m_pendingVolume;
    m_hasPending = false;
}

void AudioMixer::render(float* out, int frames) {
    takePending();
    std::fill(out, out + 2 * size_t(frames), 0.0f);
    mixVoices(m_playing, m_volume, m_rate, out, frames);
    // Limited only after all voices are summed: two samples of 0.8 make 1.6 and come out as 1.
    for (size_t i = 0; i < 2 * size_t(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hunt::audio
