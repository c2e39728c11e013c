#pragma once
// RawImage: a texture drawn over its rectangle through a UV rectangle (a part of the texture, or a
// repeat of it), tinted by its colour.

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace hunt {

class RawImage : public Graphic {
public:
    std::shared_ptr<Sprite> texture;
    /// Part of the texture, in texture fractions: x, y, width, height.
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace hunt
