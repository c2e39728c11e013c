#pragma once
// Text: a UTF-8 label drawn in its rectangle at a font size in canvas units, aligned to one of nine
// anchors, and wrapped at the rectangle's width when `wrap` is on (lines that still do not fit run
// past the bottom). Text takes no pointers unless made a raycast target.

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnums.h"

#include <string>

namespace hunt {

class Text : public Graphic {
public:
    Text();

    /// UTF-8; "\n" breaks a line.
    std::string text;
    /// Canvas units (pixels at a canvas scale of 1).
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

}  // namespace hunt
