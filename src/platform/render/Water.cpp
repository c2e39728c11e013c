/*
 * Keeps the render world's list of waters in step with which components are enabled, refuses
 * reflection texture sizes outside a fixed range, and registers the component's settings and
 * setters by name.
 */
#include "platform/render/Water.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace hunt {

void Water::setReflectionTextureSize(int pixels) {
    // Both ends are allowed: 16 and 2048 are stored, while 15 and 2049 are logged and leave the
    // old size in place.
    if (pixels < 16 || pixels > 2048) {
        log::warn("RENDER", "Water: reflection texture size " + std::to_string(pixels) +
                                " out of 16..2048; kept " + std::to_string(reflectionTextureSize));
        return;
    }
    reflectionTextureSize = pixels;
}

float Water::height() const { return transform().position().y; }

// Must stay paired with the remove in onDisable, since the list is handed this object's own
// pointer.
void Water::onEnable() { scene().system<RenderWorld>().waters.add(this); }
void Water::onDisable() { scene().system<RenderWorld>().waters.remove(this); }

HUNT_REGISTER_COMPONENT(Water) {
    t.field("size", &Water::size);
    t.field("color", &Water::color);
    t.field("reflective", &Water::reflective);
    t.field("reflectionTextureSize", &Water::reflectionTextureSize);
    t.field("reflectLayers", &Water::reflectLayers);
    t.field("waveScale", &Water::waveScale);
    t.field("waveSpeed", &Water::waveSpeed);
    t.state("height", &Water::height);
    t.method("setReflective", &Water::setReflective);
    t.method("setReflectionTextureSize", &Water::setReflectionTextureSize);
}

}  // namespace hunt
