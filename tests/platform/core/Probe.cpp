/*
 * Keeps one journal for all probes, which lasts from test to test until cleared, and makes Probe
 * loadable.
 */
#include "Probe.h"

#include "platform/core/TypeRegistry.h"

namespace hunt::testing {

std::vector<std::string>& probeJournal() {
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace hunt::testing

namespace hunt {
using testing::Probe;
HUNT_REGISTER_COMPONENT(Probe) {
    t.field("label", &Probe::label);
    t.field("logUpdates", &Probe::logUpdates);
}
}  // namespace hunt
