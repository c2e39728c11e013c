#pragma once
// AudioListener: the ears of the scene, usually on the main camera. The first switched-on
// listener on a shown object, in hierarchy order, hears; with none, nothing is heard (the bullet
// camera switches its own on and the player's off). Sounds placed in the world (a source's
// spatialBlend) are heard from its position and panned by its right-hand side.
//
// setGlobalVolume(v) sets the master volume (0 to 1) of the AudioEngine, for content and the runner.

#include "platform/core/Component.h"

namespace hunt {

class AudioListener : public Component {
public:
    void setGlobalVolume(float volume);
};

}  // namespace hunt
