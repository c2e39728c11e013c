#pragma once
// popupPanel: on a popup that its own buttons show and hide (the level selection's gun-shop hint,
// the main menu's help pages): show() and hide() switch the popup's object, after the click sound
// of the nearest audio source above it.

#include "platform/core/Component.h"

namespace hunt {

class popupPanel : public Component {
public:
    void show();
    void hide();
};

}  // namespace hunt
