#pragma once
// FpsDisplay: the measured frame rate, "FPS:N", in white in a strip along the bottom of the screen
// a tenth of its height tall. It counts frames over periods of `interval` seconds of game time, so
// while the game is frozen it keeps counting and shows the last figure, and under slow motion it
// shows more frames per second than are drawn.

#include "platform/core/Component.h"

namespace hunt {

class FpsDisplay : public Component {
public:
    /// Measuring period, seconds of game time.
    float interval = 0.2f;
    /// Game time at which the current period began.
    float startTime = 0.0f;
    /// Frames counted in the current period.
    int flameCnt = 0;
    /// The last measured frame rate; 0 until the first period ends.
    int fps = 0;

    void lateUpdate() override;
    void onGUI() override;
};

}  // namespace hunt
