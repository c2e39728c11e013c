#pragma once
// AudioClip: a sound as mono float samples, synthesised by code from a named generator and its
// parameters, never read from a file: {"clip": "gunshot", "variant": 1, "pitch": 0.9}. The
// generators and their parameters are listed in ClipGenerators.h. Immutable once made, so the
// mixer may read it from the audio thread while the game holds it.

#include "platform/core/Asset.h"

#include <string>
#include <vector>

namespace hunt {

class AudioClip : public Asset {
public:
    static constexpr const char* kKind = "clip";

    /// `sampleRate` in Hz (44100 or 22050); `loopable` for clips made to repeat seamlessly.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable = false)
        : m_name(std::move(name)),
          m_sampleRate(sampleRate),
          m_samples(std::move(samples)),
          m_loopable(loopable) {}

    /// The generator's name ("gunshot").
    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    const std::vector<float>& samples() const { return m_samples; }
    /// Seconds.
    float length() const { return m_sampleRate > 0 ? float(m_samples.size()) / float(m_sampleRate) : 0.0f; }
    bool loopable() const { return m_loopable; }

private:
    std::string m_name;
    int m_sampleRate;
    std::vector<float> m_samples;
    bool m_loopable;
};

}  // namespace hunt
