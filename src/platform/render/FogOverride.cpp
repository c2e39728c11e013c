/*
 * Puts this component's fog and ambient light into the scene's RenderSettings on enable and
 * restores the saved values on disable. m_applied pairs the two steps, so a restore happens only
 * after a save.
 */
#include "platform/render/FogOverride.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderSettings.h"

namespace hunt {

RenderSettings* FogOverride::settings() const {
    // By type rather than through the render world: the settings' object may wake after this one.
    return scene().findObjectOfType<RenderSettings>(true);
}

void FogOverride::onEnable() {
    RenderSettings* s = settings();
    // Saving again while applied would record the override's own values as the ones to restore.
    if (!s || m_applied) return;
    // Filled by position, so the order must match the members of Saved.
    m_saved = {s->fog, s->fogColor, s->fogStartDistance, s->fogEndDistance, s->ambientLight};
    m_applied = true;
    s->setFog(true);
    s->setFogColor(fogColor);
    s->setFogDistances(fogStartDistance, fogEndDistance);
    s->setAmbientLight(ambientLight);
}

void FogOverride::onDisable() {
    RenderSettings* s = settings();
    // Without an earlier save, m_saved holds only zeros, which must not reach the settings.
    if (!s || !m_applied) return;
    m_applied = false;
    s->setFog(m_saved.fog);
    s->setFogColor(m_saved.fogColor);
    s->setFogDistances(m_saved.start, m_saved.end);
    s->setAmbientLight(m_saved.ambient);
}

HUNT_REGISTER_COMPONENT(FogOverride) {
    t.field("fogColor", &FogOverride::fogColor);
    t.field("fogStartDistance", &FogOverride::fogStartDistance);
    t.field("fogEndDistance", &FogOverride::fogEndDistance);
    t.field("ambientLight", &FogOverride::ambientLight);
}

}  // namespace hunt
