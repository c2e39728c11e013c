#pragma once
// AudioListener: the ears of the scene, usually on the main camera. The first switched-on
// listener on a shown object, in hierarchy order, hears; with none, nothing is heard (the bullet
// camera switches its own on and the player's off). Sounds placed in the world (a source's
// spatialBlend) are heard from its position and panned by its right-hand side.
//
// setGlobalVolume(v) sets the master volume (0 to 1) of the AudioEngine, for content and the runner.

#include "platform/core/Component.h"
#include "platform/core/SceneSystem.h"

#include <vector>

namespace hunt {

class Scene;

class AudioListener : public Component {
public:
    void setGlobalVolume(float volume);
    void onEnable() override;
    void onDisable() override;
};

/// The scene's listeners that are switched on and shown, kept as they come and go so that the mix
/// never searches the scene for its ears.
class AudioListeners : public SceneSystem {
public:
    explicit AudioListeners(Scene& scene) : m_scene(scene) {}
    void join(AudioListener& listener);
    void leave(AudioListener& listener);
    /// The one that hears (the first in hierarchy order), or null.
    AudioListener* hearing() const;

private:
    Scene& m_scene;
    std::vector<AudioListener*> m_on;
};

}  // namespace hunt
