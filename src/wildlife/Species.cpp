/*
 * Matches each species value to its controller class by asking the object for that component, with
 * the rabbit and eagle looked up directly and the ground animals through groundControllerOf().
 */
#include "wildlife/Species.h"

#include "wildlife/boar.h"
#include "wildlife/eagleController.h"
#include "wildlife/foxController.h"
#include "wildlife/rabbitController.h"
#include "wildlife/stagController.h"
#include "wildlife/wolfController.h"

#include "platform/core/SceneObject.h"

namespace hunt {

groundAnimal* groundControllerOf(const SceneObject& object, Species species) {
    switch (species) {
        case Species::fox:
            return object.getComponent<foxController>();
        case Species::wolf:
            return object.getComponent<wolfController>();
        case Species::stag:
            return object.getComponent<stagController>();
        case Species::boar:
            return object.getComponent<boar>();
        case Species::rabbit:
        case Species::eagle:
            return nullptr;
    }
    // Reached only by a value outside the named species, since each case above returns.
    return nullptr;
}

bool carries(const SceneObject& object, Species species) {
    switch (species) {
        case Species::rabbit:
            return object.getComponent<rabbitController>() != nullptr;
        case Species::eagle:
            return object.getComponent<eagleController>() != nullptr;
        default:
            // A species added to the enum without a case of its own ends here and reports false
            // until groundControllerOf() knows it.
            return groundControllerOf(object, species) != nullptr;
    }
}

}  // namespace hunt
