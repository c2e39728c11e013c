#pragma once
// FreeCamera: flies its object with the mouse and the keyboard, for looking around a map
// (`play --scene hunt_forest --freecam` adds it to the main camera). The mouse turns (or only while
// `lookButton` is held, when that is 0 or more); W A S D move along the view, Q and E down and up,
// shift moves faster. It runs on real time, so it still flies while the game is paused.

#include "platform/core/Component.h"

namespace hunt {

class FreeCamera : public Component {
public:
    /// Metres per second.
    float speed = 10.0f;
    /// Factor while shift is held.
    float fastMultiplier = 4.0f;
    /// Degrees per pixel of mouse movement.
    float sensitivity = 0.15f;
    /// Mouse button that must be held to turn; -1 turns always.
    int lookButton = -1;

    void start() override;
    void update() override;

private:
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
};

}  // namespace hunt
