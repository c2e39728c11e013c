/*
 * Passes its object and `seconds` to the scene's remove on waking, so set `seconds` before then.
 */
#include "platform/core/Lifetime.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace hunt {

void Lifetime::awake() { scene().remove(object(), seconds); }

HUNT_REGISTER_COMPONENT(Lifetime) { t.field("seconds", &Lifetime::seconds); }

}  // namespace hunt
