/*
 * Supplies the fox's row of data to the shared ground-animal code, for its behaviour and for its
 * registered field names.
 */
#include "wildlife/foxController.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

namespace {
// The empty fightBack means that a rabbit found by the search gets no fightanimal() call.
const GroundFamily kFamily{
    .species = Species::fox,
    .escapeTimer = true,
    .searchRadius = 4.0f,
    .searchLength = 8.0f,
    .prey = {Species::rabbit},
    .fightBack = {},
    .redrawWander = false,
    .runawayField = "foxrunaway",
    .killedField = "foxkilled",
    .victims = {{Species::rabbit, &groundAnimal::rabbit, "rabbit"}},
};
}  // namespace

const GroundFamily& foxController::family() const { return kFamily; }

HUNT_REGISTER_COMPONENT(foxController) { describeGroundAnimal(t, kFamily); }

}  // namespace hunt
