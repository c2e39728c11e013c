/*
 * Looks up the saved mission in a small table and copies the matching row to the particle emitter,
 * the scene's fog and the ground fog object. With no matching row, start returns before touching
 * any of them.
 */
#include "environment/snowManager.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/SaveStore.h"

namespace hunt {

namespace {
// Mission 13 snows densely, 22 very densely under a fog that closes in to 90 m.
constexpr SnowfallRow kSnowfall[] = {
    {13, 150, 40.0f, 0.0f, 280.0f, false},
    {22, 1500, 300.0f, -10.0f, 90.0f, true},
};
}  // namespace

const SnowfallRow* snowfallFor(int mission) {
    // The row returned lives in a constant table, so the pointer stays valid and the caller does
    // not own it.
    for (const SnowfallRow& row : kSnowfall)
        if (row.mission == mission) return &row;
    return nullptr;
}

void snowManager::start() {
    const SnowfallRow* row = snowfallFor(saveStore().loadInt(keys::currentlevel));
    if (!row) return;
    // A missing emitter does not stop the fog from being set.
    if (auto* emitter = getComponent<ParticleSystem>()) {
        emitter->maxParticles = row->maxParticles;
        emitter->emissionRate = row->emissionRate;
    }
    if (auto* settings = scene().findObjectOfType<RenderSettings>(true))
        settings->setFogDistances(row->fogStart, row->fogEnd);
    // Only switches the object on: mission 13 leaves it as the scene has it.
    if (row->groundfog && groundfog) groundfog->setActive(true);
}

HUNT_REGISTER_COMPONENT(snowManager) { t.field("groundfog", &snowManager::groundfog); }

}  // namespace hunt
