/*
 * Enters a light in its scene's RenderWorld while it is enabled and registers its fields; the
 * direction is worked out from the transform on each call, so turning the object turns the light.
 */
#include "platform/render/Light.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace hunt {

Vec3 Light::direction() const { return transform().forward(); }

void Light::onEnable() { scene().system<RenderWorld>().lights.add(this); }
void Light::onDisable() { scene().system<RenderWorld>().lights.remove(this); }

HUNT_REGISTER_COMPONENT(Light) {
    t.field("type", &Light::type);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
    t.field("shadows", &Light::shadows);
    t.state("direction", &Light::direction);
}

}  // namespace hunt
