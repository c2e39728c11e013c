/*
 * Keeps the list of sounding voices and decides on the game's thread how far each has played.
 * start and stop edit the list, the Input phase advances it and drops what has ended, and
 * EndOfFrame builds a new mix list with gains and hands it to the output. Nothing flows back from
 * the output. A voice doesn't keep its source alive: each use checks the reference, and a voice
 * whose source is gone is dropped at the next advance.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace hunt {

AudioEngine::AudioEngine(Engine& engine) : m_engine(engine), m_output(std::make_unique<NullAudioOutput>()) {}

AudioEngine::~AudioEngine() = default;

// Null installs the null output, so m_output is always set and output() can dereference it.
void AudioEngine::setOutput(std::unique_ptr<AudioOutput> output) {
    m_output = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

void AudioEngine::setGlobalVolume(float volume) { m_globalVolume = std::clamp(volume, 0.0f, 1.0f); }

// A null clip is ignored before anything is erased, so the source's main voice plays on.
void AudioEngine::start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                        bool oneShot) {
    if (!clip) return;
    if (!oneShot)
        m_voices.erase(
            std::remove_if(m_voices.begin(), m_voices.end(),
                           [&](const Voice& v) { return !v.oneShot && v.source.get() == &source; }),
            m_voices.end());
    // Even a restart of the same clip gets a new id. The mixer matches voices by id and would
    // otherwise carry on from the old position.
    Voice v{m_nextId++, Ref<AudioSource>(&source), clip, 0.0, std::max(volumeScale, 0.0f), oneShot};
    m_voices.push_back(v);
    // The reported volume leaves out distance, panning and the global volume. A one-shot is
    // reported as not looping even when its source loops.
    m_output->voiceStarted({clip->name(), clip->spec(), source.object().path(),
                            std::clamp(source.volume, 0.0f, 1.0f) * v.volumeScale, oneShot,
                            !oneShot && source.loop});
}

void AudioEngine::stop(const AudioSource& source) {
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [&](const Voice& v) { return v.source.get() == &source; }),
                   m_voices.end());
}

bool AudioEngine::isPlaying(const AudioSource& source) const {
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& v) { return v.source.get() == &source; });
}

// Counts clip time, not time since the start: 22050 samples into a 44100 Hz clip is 0.5 s at
// whatever pitch.
float AudioEngine::time(const AudioSource& source) const {
    for (const Voice& v : m_voices)
        if (!v.oneShot && v.source.get() == &source) return float(v.position / v.clip->sampleRate());
    return 0.0f;
}

// Read from the source each time, so switching its loop off lets the voice run out at the clip's
// end.
bool AudioEngine::loops(const Voice& v) const {
    const AudioSource* s = v.source.get();
    return !v.oneShot && s && s->loop;
}

void AudioEngine::advance(float seconds) {
    for (Voice& v : m_voices) {
        const AudioSource* s = v.source.get();
        if (!s) continue;
        // 0.02 s of a 44100 Hz clip at pitch 1.5 is 0.02 * 44100 * 1.5 = 1323 samples. A negative
        // pitch counts as 0 and holds the voice in place.
        v.position += double(seconds) * v.clip->sampleRate() * double(std::max(s->pitch, 0.0f));
        const double size = double(v.clip->samples().size());
        // Keeps the overshoot so the loop stays in time: position 1030 in a clip of 1000 samples
        // becomes 30.
        if (loops(v) && v.position >= size) v.position = std::fmod(v.position, size);
    }
    // Must follow the wrap above, or a loop would be dropped the first time it reached its end.
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [&](const Voice& v) {
                                      return !v.source || v.position >= double(v.clip->samples().size());
                                  }),
                   m_voices.end());
}

AudioListener* AudioEngine::listener() const {
    Scene* scene = m_engine.activeScene();
    const AudioListeners* ears = scene ? scene->findSystem<AudioListeners>() : nullptr;
    return ears ? ears->hearing() : nullptr;
}

std::vector<audio::MixVoice> AudioEngine::mixList() const {
    std::vector<audio::MixVoice> out;
    if (m_voices.empty()) return out;
    const AudioListener* ear = listener();
    for (const Voice& v : m_voices) {
        const AudioSource* s = v.source.get();
        if (!s) continue;
        // Without a listener the voices stay in the list at gain 0, so an output that plays them
        // keeps them moving.
        float gain = ear ? std::clamp(s->volume, 0.0f, 1.0f) * v.volumeScale : 0.0f;
        float pan = 0.0f;
        if (ear && s->spatialBlend > 0.0f) {
            const Vec3 offset = s->transform().position() - ear->transform().position();
            const float distance = glm::length(offset);
            // The floor of 0.01 avoids a division by zero, and farthest is never below nearest, as
            // std::clamp requires. With distances 2 and 20, a source 8 away gets 2 / 8 = 0.25, one
            // 50 away 2 / 20 = 0.1.
            const float nearest = std::max(s->minDistance, 0.01f);
            const float farthest = std::max(s->maxDistance, nearest);
            // Inverse distance from minDistance, no quieter than at maxDistance.
            const float attenuation = nearest / std::clamp(distance, nearest, farthest);
            // 1 is fully to the listener's right, -1 fully to the left. A source on top of the
            // listener has no direction and stays in the centre.
            const float side =
                distance > 1e-4f ? glm::dot(offset / distance, ear->transform().right()) : 0.0f;
            const float blend = clamp01(s->spatialBlend);
            // Half spatial with attenuation 0.25 gives 1 + (0.25 - 1) * 0.5 = 0.625.
            gain *= lerp(1.0f, attenuation, blend);
            pan = side * blend;
        }
        // Panning only turns the far side down: pan 0.4 gives left 0.6 and right 1.
        out.push_back({v.id, v.clip, v.position, std::max(s->pitch, 0.0f), loops(v),
                       gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)});
    }
    return out;
}

// The phase's own delta is left unnamed; the unscaled one is used so that slowed game time doesn't
// slow the sound.
void AudioEngine::onPhase(FramePhase phase, float) {
    if (phase == FramePhase::Input)
        advance(m_engine.time().unscaledDeltaTime());
    else if (phase == FramePhase::EndOfFrame)
        m_output->submit(mixList(), m_globalVolume);
}

}  // namespace hunt
