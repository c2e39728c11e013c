#pragma once
// langselect: the language-choice scene's component (scene "language", shown on the first start and
// after the save was deleted). Each of its seven buttons calls selectlang with one language code.

#include "platform/core/Component.h"

#include <string>

namespace hunt {

class langselect : public Component {
public:
    /// Saves `name` under keys::language as it is (any string), then loads the main menu, scene
    /// index 1, at once.
    void selectlang(const std::string& name);
};

}  // namespace hunt
