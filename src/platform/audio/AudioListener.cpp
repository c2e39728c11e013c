#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(AudioListener) {
    // The listener that hears now (the first on), and the master volume it hears at.
    t.state("hearing", [](const AudioListener& l) {
        const AudioEngine* audio = l.engine().findService<AudioEngine>();
        return audio && audio->listener() == &l;
    });
    t.state("globalVolume", [](const AudioListener& l) {
        const AudioEngine* audio = l.engine().findService<AudioEngine>();
        return audio ? audio->globalVolume() : 1.0f;
    });
    t.method("setGlobalVolume", &AudioListener::setGlobalVolume);
}

void AudioListener::setGlobalVolume(float volume) { engine().service<AudioEngine>().setGlobalVolume(volume); }

}  // namespace hunt
