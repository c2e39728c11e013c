/*
 * Connects a scene object's audio settings to the AudioEngine, where the voices live. Starting a
 * sound passes two gates, a clip to play and canPlay(), and then hands the engine this source, the
 * clip, a volume scale and a one-shot flag. Starting asks for audio(true), while stopping and
 * querying use audio(false) and treat a missing engine as silence.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.state("isPlaying", &AudioSource::isPlaying);
    t.state("time", &AudioSource::time);
    t.method("play", &AudioSource::play);
    t.method("stop", &AudioSource::stop);
    t.method("playOneShot",
             static_cast<void (AudioSource::*)(std::shared_ptr<AudioClip>)>(&AudioSource::playOneShot));
}

// Null when the object is in no scene, and with `make` false also when no AudioEngine exists yet,
// so a stop or a query does not create one just to find it silent.
AudioEngine* AudioSource::audio(bool make) const {
    Scene* scene = object().scene();
    if (!scene) return nullptr;
    Engine& engine = scene->engine();
    return make ? &engine.service<AudioEngine>() : engine.findService<AudioEngine>();
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

bool AudioSource::canPlay() {
    if (isActiveAndEnabled()) return true;
    // Set once and not cleared here, so a caller that retries play() every frame on a hidden
    // source logs a single line.
    if (!m_reportedOff) {
        m_reportedOff = true;
        log::warn("AUDIO", object().path() +
                               ": the audio source is switched off or its object hidden; it plays nothing");
    }
    return false;
}

void AudioSource::play() {
    if (!clip || !canPlay()) return;
    if (AudioEngine* a = audio(true)) a->start(*this, clip, 1.0f, false);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !canPlay()) return;
    if (AudioEngine* a = audio(true)) a->start(*this, std::move(oneShot), volumeScale, true);
}

void AudioSource::stop() {
    if (AudioEngine* a = audio(false)) a->stop(*this);
}

bool AudioSource::isPlaying() const {
    const AudioEngine* a = audio(false);
    return a && a->isPlaying(*this);
}

float AudioSource::time() const {
    const AudioEngine* a = audio(false);
    return a ? a->time(*this) : 0.0f;
}

}  // namespace hunt
