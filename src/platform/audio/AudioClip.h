#pragma once
// AudioClip: a sound as mono float samples, synthesised by code from a named generator and its
// parameters, never read from a file: {"clip": "gunshot", "variant": 1, "pitch": 0.9}. The
// generators and their parameters are listed in ClipGenerators.h. Immutable once made, so the
// mixer may read it from the audio thread while the game holds it.

#include "platform/core/Asset.h"

#include <future>
#include <memory>
#include <mutex>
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
    /// A clip whose samples are still being made on another thread; the first look at them (or at
    /// the length) waits for them.
    AudioClip(std::string name, int sampleRate, std::future<std::vector<float>> samples,
              bool loopable = false)
        : m_name(std::move(name)),
          m_sampleRate(sampleRate),
          m_pending(std::move(samples)),
          m_loopable(loopable) {}

    /// The generator's name ("gunshot").
    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    const std::vector<float>& samples() const {
        std::call_once(*m_settled, [this] {
            if (m_pending.valid()) m_samples = m_pending.get();
        });
        return m_samples;
    }
    /// Seconds.
    float length() const { return m_sampleRate > 0 ? float(samples().size()) / float(m_sampleRate) : 0.0f; }
    bool loopable() const { return m_loopable; }

private:
    std::string m_name;
    int m_sampleRate;
    mutable std::vector<float> m_samples;
    mutable std::future<std::vector<float>> m_pending;
    std::unique_ptr<std::once_flag> m_settled = std::make_unique<std::once_flag>();
    bool m_loopable;
};

}  // namespace hunt
