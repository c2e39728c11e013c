/*
 * Hands one constant row to both users of it: family(), read by the running animal, and
 * describeGroundAnimal, which registers the fields under the names it gives.
 */
#include "wildlife/stagController.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

namespace {
const GroundFamily kFamily{
    .species = Species::stag,
    .escapeTimer = true,
    .searchRadius = 0.0f,
    .searchLength = 0.0f,
    .prey = {},
    .fightBack = {},
    .redrawWander = true,
    .runawayField = "stagrunaway",
    .killedField = "stagkilled",
    .victims = {{Species::wolf, &groundAnimal::wolf, "wolf"}},
};
}  // namespace

const GroundFamily& stagController::family() const { return kFamily; }

HUNT_REGISTER_COMPONENT(stagController) { describeGroundAnimal(t, kFamily); }

}  // namespace hunt
