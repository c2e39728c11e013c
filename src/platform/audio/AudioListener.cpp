#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(AudioListener) { t.method("setGlobalVolume", &AudioListener::setGlobalVolume); }

void AudioListener::setGlobalVolume(float volume) { engine().service<AudioEngine>().setGlobalVolume(volume); }

}  // namespace hunt
