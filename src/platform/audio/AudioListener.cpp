#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>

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

void AudioListener::onEnable() { scene().system<AudioListeners>().join(*this); }

void AudioListener::onDisable() { scene().system<AudioListeners>().leave(*this); }

void AudioListeners::join(AudioListener& listener) {
    if (std::find(m_on.begin(), m_on.end(), &listener) == m_on.end()) m_on.push_back(&listener);
}

void AudioListeners::leave(AudioListener& listener) { std::erase(m_on, &listener); }

AudioListener* AudioListeners::hearing() const {
    if (m_on.size() <= 1) return m_on.empty() ? nullptr : m_on.front();
    // Two on at once (a camera taking over the ears): hierarchy order decides, as it always has.
    for (AudioListener* l : m_scene.findObjectsOfType<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace hunt
