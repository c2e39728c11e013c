#pragma once
// AudioSource: plays clips from its object. `play()` (re)starts its main clip; `playOneShot`
// layers a clip over whatever it plays; `stop()` silences all of them; `isPlaying()` is true while
// any of them still sounds (the breath-hold repeats its breathing by testing exactly this). The
// voices live in the AudioEngine and advance by real time. A source that is switched off or whose
// object is hidden plays nothing and is silenced, as is one that is removed.
//
// Fields: clip, volume (0 to 1), pitch (playback rate, 1), loop (the main clip), playOnAwake
// (starts the main clip each time the source comes on; off by default, so a source that holds a
// clip for later stays quiet at load), spatialBlend (0 plain, 1 fully placed in the world),
// minDistance and maxDistance (metres: full volume up to minDistance, then falling with distance
// until maxDistance).

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>

namespace hunt {

class AudioEngine;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Starts `clip` from its beginning, replacing the main clip that plays; one-shots go on.
    void play();
    /// Plays `oneShot` once over whatever plays, at `volumeScale` times `volume`.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale);
    void playOneShot(std::shared_ptr<AudioClip> oneShot) { playOneShot(std::move(oneShot), 1.0f); }
    /// Silences the main clip and every one-shot.
    void stop();
    /// True while the main clip or any one-shot still sounds.
    bool isPlaying() const;
    /// Seconds into the main clip; 0 when none plays.
    float time() const;

private:
    /// The engine's audio, or null while none exists and none is needed.
    AudioEngine* audio(bool make) const;
    /// False (logged once) when the source cannot play now.
    bool canPlay();

    bool m_reportedOff = false;
};

}  // namespace hunt
