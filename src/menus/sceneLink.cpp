/*
 * Turns a button's string into a scene load, telling a build index from a scene name by the text
 * alone.
 */
#include "menus/sceneLink.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cctype>

namespace hunt {

void sceneLink::open(const std::string& scene) {
    if (auto* source = getComponentInParent<AudioSource>(); source && source->clip)
        source->playOneShot(source->clip);
    // Five digits at most, which std::stoi can't overflow: "5" loads index 5, while "123456" goes
    // through as a name.
    const bool index =
        !scene.empty() && scene.size() < 6 &&
        std::all_of(scene.begin(), scene.end(), [](unsigned char c) { return std::isdigit(c); });
    if (index)
        engine().scenes().loadScene(std::stoi(scene));
    else
        engine().scenes().loadScene(scene);
}

HUNT_REGISTER_COMPONENT(sceneLink) { t.method("open", &sceneLink::open); }

}  // namespace hunt
