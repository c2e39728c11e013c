#pragma once
// Screen: the size of the screen the UI lays out on, in pixels. The app sets it from the window
// (and on every resize); a headless run sets it from the settings "screen.width" and
// "screen.height". Until someone sets it, it is 1280 x 720.

#include "platform/core/Math.h"

namespace hunt {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Vec2 size() const { return {float(m_width), float(m_height)}; }
    /// Sizes below 1 pixel are taken as 1.
    void setSize(int width, int height);

private:
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
};

}  // namespace hunt
