#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its rectangle, tinted by its
// colour, and shown only in part when the fill amount is below 1: horizontally (origin 0 left,
// 1 right), vertically (0 bottom, 1 top) or radially around the centre (origin 0 bottom, 1 right,
// 2 top, 3 left; clockwise or not).

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiEnums.h"

#include <memory>

namespace hunt {

class Image : public Graphic {
public:
    /// Null draws a plain rectangle of the colour.
    std::shared_ptr<Sprite> sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0 to 1; values outside are drawn clamped.
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's width to height ratio inside the rectangle.
    bool preserveAspect = false;
    /// With preserveAspect: the rest of the rectangle takes the colour of the sprite's edges, so a
    /// round scope mask covers a screen of any shape.
    bool edgeFill = false;
};

}  // namespace hunt
