#include "state/guns.h"

#include "platform/core/TypeRegistry.h"

namespace hunt {

// The registered name, "guns", goes into every save file: keep it.
HUNT_REGISTER_RECORD(guns) {
    t.field("name", &guns::name);
    t.field("price", &guns::price);
    t.field("damage", &guns::damage);
    t.field("range", &guns::range);
    t.field("zoom", &guns::zoom);
    t.field("frate", &guns::frate);
    t.field("unlocked", &guns::unlocked);
}

}  // namespace hunt
