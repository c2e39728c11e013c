#pragma once
// SpriteImage: the pixels of a UI sprite, drawn by code from its spec. Generators (kind "sprite"):
//
//   "white"                      a plain white square (tinted by the image's colour)
//   "panel", "button"            rounded rectangles ("radius", "border", "borderColor", "color");
//                                their corners keep their size when stretched (nine-slice)
//   "circle", "coin", "crosshair"
//   "scope_mask"                 black with a clear circle and a reticle ("width", "height")
//   "icon_pause", "icon_aim", "icon_fire", "icon_breath", "icon_night", "icon_zoom",
//   "icon_settings", "icon_sound_on", "icon_sound_off", "icon_back", "icon_lock", "icon_star"
//   "texture"                    shows a texture ({"sprite": "texture", "texture": {...}}), e.g. a
//                                camera's render target
//
// Every generator takes "width" and "height" (pixels; a default per generator) and "color" (the
// shape's colour before the image's tint; white by default). Other names stay the UI's plain
// sprites, which draw as a rectangle of the image's colour.

#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace hunt {

class SpriteImage : public Sprite {
public:
    /// The pixels (or, for "texture", the texture shown).
    std::shared_ptr<Texture> texture;
    /// Pixels at each edge that keep their size when the sprite is stretched (0: plain stretch).
    float border = 0.0f;
};

}  // namespace hunt
