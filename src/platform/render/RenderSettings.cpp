/*
 * Carries the look of one scene as plain values and lists itself in the scene's RenderWorld while
 * enabled, which is where of() finds it again. The setters only store values, so a change counts
 * from the next time somebody reads them.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

namespace hunt {

// Null when the scene has no RenderWorld or that world has no settings; defaults() can stand in
// for both.
RenderSettings* RenderSettings::of(Scene& scene) {
    RenderWorld* world = scene.findSystem<RenderWorld>();
    return world ? world->renderSettings() : nullptr;
}

// Built on the first call and shared by all callers, belonging to no scene.
const RenderSettings& RenderSettings::defaults() {
    static const RenderSettings settings;
    return settings;
}

void RenderSettings::setFogDistances(float start, float end) {
    fogStartDistance = start;
    fogEndDistance = end;
}

void RenderSettings::setSkyPreset(std::string preset) {
    try {
        // A throw here skips the assignment, so the current sky stays and the error ends as a
        // warning.
        skybox = std::dynamic_pointer_cast<Material>(
            AssetLibrary::get("material", {{"material", "sky"}, {"preset", preset}}));
    } catch (const std::exception& e) {
        log::warn("RENDER", std::string("setSkyPreset: ") + e.what());
    }
}

void RenderSettings::onEnable() { scene().system<RenderWorld>().settings.add(this); }
void RenderSettings::onDisable() { scene().system<RenderWorld>().settings.remove(this); }

// Content refers to these strings, so changing one breaks content that uses it.
HUNT_REGISTER_COMPONENT(RenderSettings) {
    t.field("fog", &RenderSettings::fog);
    t.field("fogColor", &RenderSettings::fogColor);
    t.field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.field("ambientLight", &RenderSettings::ambientLight);
    t.field("skybox", &RenderSettings::skybox);
    t.method("setFog", &RenderSettings::setFog);
    t.method("setFogStartDistance", &RenderSettings::setFogStartDistance);
    t.method("setFogEndDistance", &RenderSettings::setFogEndDistance);
    t.method("setSkyPreset", &RenderSettings::setSkyPreset);
    t.method("setSkybox", &RenderSettings::setSkybox);
}

}  // namespace hunt
