#include "state/control.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

HUNT_REGISTER_RECORD(ControlRect) {
    t.field("x", &ControlRect::x);
    t.field("y", &ControlRect::y);
    t.field("width", &ControlRect::width);
    t.field("height", &ControlRect::height);
}

// The registered names, "control" and its fields', go into every save file: keep them.
HUNT_REGISTER_RECORD(control) {
    t.field("shoot", &control::shoot);
    t.field("aim", &control::aim);
    t.field("holdbreath", &control::holdbreath);
    t.field("nmode", &control::nmode);
    t.field("pause", &control::pause);
    t.field("zoom", &control::zoom);
    t.field("sensitivity", &control::sensitivity);
}

}  // namespace hunt
