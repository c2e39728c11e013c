#pragma once
// sceneLink: a menu button's way to another screen that no other component leads to (the legacy
// menu, the animal level choice, back from it): open(scene) plays the click on the object's audio
// source, if it has one, and loads the scene, by build index ("5") or by name, at once.

#include "platform/core/Component.h"

#include <string>

namespace hunt {

class sceneLink : public Component {
public:
    void open(const std::string& scene);
};

}  // namespace hunt
