#pragma once
// AudioEngine: the engine service that keeps every voice that sounds: which source started it,
// its clip, its play position, whether it is the source's main clip or a one-shot layered over
// it. Voices advance on the game's thread by the frame's real time (audio runs on like a device's,
// also while the game is frozen), so "is playing" is decided here, the same with or without a
// sound device. At the end of each frame the voices go to the output with their gains: the
// source's volume, its distance to the listener that hears (the first switched-on audio listener
// on a shown object), and the global volume. With no listener nothing is heard, but voices still
// advance and end.
//
//   engine.service<AudioEngine>().setGlobalVolume(sound ? 1.0f : 0.0f);   // the main menu
//
// Placed at the program's start with the null output; a windowed run installs another (AudioOutput.h).

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hunt {

class AudioListener;
class AudioSource;
class Engine;

class AudioEngine : public FrameHook {
public:
    explicit AudioEngine(Engine& engine);
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() const { return *m_output; }

    /// The master volume, 0 to 1 (clamped); 1 at start.
    void setGlobalVolume(float volume);
    float globalVolume() const { return m_globalVolume; }

    /// Starts `clip` on `source` at `volumeScale` times the source's volume. A main voice replaces
    /// the source's previous main voice; a one-shot layers over whatever the source plays.
    void start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot);
    /// Silences every voice of `source`.
    void stop(const AudioSource& source);
    /// True while any voice of `source` sounds.
    bool isPlaying(const AudioSource& source) const;
    /// Seconds into the source's main clip; 0 when it plays none.
    float time(const AudioSource& source) const;
    size_t voiceCount() const { return m_voices.size(); }

    /// Moves every voice on by `seconds` of real time and drops those that ended.
    void advance(float seconds);
    /// The listener that hears now, or null.
    AudioListener* listener() const;
    /// Every voice with its gains for that listener.
    std::vector<audio::MixVoice> mixList() const;

    /// Input: advance by the frame's real time. EndOfFrame: hand the voices to the output.
    void onPhase(FramePhase phase, float deltaTime) override;

private:
    struct Voice {
        uint64_t id;
        Ref<AudioSource> source;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // samples of the clip
        float volumeScale = 1.0f;
        bool oneShot = false;
    };
    bool loops(const Voice& v) const;

    Engine& m_engine;
    std::unique_ptr<AudioOutput> m_output;
    std::vector<Voice> m_voices;
    uint64_t m_nextId = 1;
    float m_globalVolume = 1.0f;
};

}  // namespace hunt
