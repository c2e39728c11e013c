/*
 * Supplies the boar's row of data, which the shared ground-animal code reads through family()
 * while running and directly when the component is registered.
 */
#include "wildlife/boar.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

namespace {
// With escapeTimer false, update() skips the countdown and autorunawaytime is not registered.
const GroundFamily kFamily{
    .species = Species::boar,
    .escapeTimer = false,
    .searchRadius = 4.0f,
    .searchLength = 8.0f,
    .prey = {Species::wolf, Species::fox},
    .fightBack = {Species::fox, Species::wolf},
    .redrawWander = false,
    .runawayField = "boarrunaway",
    .killedField = "boarkilled",
    .victims = {{Species::fox, &groundAnimal::fox, "fox"}, {Species::wolf, &groundAnimal::wolf, "wolf"}},
};
}  // namespace

const GroundFamily& boar::family() const { return kFamily; }

HUNT_REGISTER_COMPONENT(boar) { describeGroundAnimal(t, kFamily); }

}  // namespace hunt
