/*
 * Keeps the screen's pixel size, raising any side below 1 to 1.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace hunt {

void Screen::setSize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

}  // namespace hunt
