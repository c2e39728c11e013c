/*
 * Gives the shared ground behaviour its wolf row, used at registration for field names and later
 * through family().
 */
#include "wildlife/wolfController.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

namespace {
// The four prey species each have a victim row, so a kill of hunted prey has a name to report. The
// boar's field is spelt "boarr" in code and content alike.
const GroundFamily kFamily{
    .species = Species::wolf,
    .escapeTimer = true,
    .searchRadius = 5.0f,
    .searchLength = 10.0f,
    .prey = {Species::rabbit, Species::fox, Species::stag, Species::boar},
    .fightBack = {Species::stag, Species::boar},
    .redrawWander = true,
    .runawayField = "wolfrunaway",
    .killedField = "wolfkilled",
    .victims = {{Species::rabbit, &groundAnimal::rabbit, "rabbit"},
                {Species::fox, &groundAnimal::fox, "fox"},
                {Species::stag, &groundAnimal::stag, "stag"},
                {Species::boar, &groundAnimal::boarr, "boarr"}},
};
}  // namespace

const GroundFamily& wolfController::family() const { return kFamily; }

HUNT_REGISTER_COMPONENT(wolfController) { describeGroundAnimal(t, kFamily); }

}  // namespace hunt
