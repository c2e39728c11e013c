#include "state/control.h"

#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

#include <array>
#include <utility>

namespace hunt {

HUNT_REGISTER_RECORD(ControlRect) {
    t.field("x", &ControlRect::x);
    t.field("y", &ControlRect::y);
    t.field("width", &ControlRect::width);
    t.field("height", &ControlRect::height);
}

HUNT_REGISTER_RECORD(control) {
    t.field("shoot", &control::shoot);
    t.field("aim", &control::aim);
    t.field("holdbreath", &control::holdbreath);
    t.field("nmode", &control::nmode);
    t.field("pause", &control::pause);
    t.field("zoom", &control::zoom);
    t.field("sensitivity", &control::sensitivity);
}

namespace {

// Element name and member of each rectangle, in declared order; the names are part of the file.
constexpr std::array<std::pair<const char*, ControlRect control::*>, 6> kRects = {{
    {"shoot", &control::shoot},
    {"aim", &control::aim},
    {"holdbreath", &control::holdbreath},
    {"nmode", &control::nmode},
    {"pause", &control::pause},
    {"zoom", &control::zoom},
}};

void writeControl(pugi::xml_node node, const control& c) {
    // pugixml writes floats with nine significant digits, enough to read back the same float.
    for (const auto& [name, member] : kRects) {
        const ControlRect& r = c.*member;
        pugi::xml_node rect = node.append_child(name);
        rect.append_attribute("x").set_value(r.x);
        rect.append_attribute("y").set_value(r.y);
        rect.append_attribute("width").set_value(r.width);
        rect.append_attribute("height").set_value(r.height);
    }
    node.append_child("sensitivity").append_attribute("value").set_value(c.sensitivity);
}

control readControl(pugi::xml_node node) {
    control c;
    for (const auto& [name, member] : kRects) {
        const pugi::xml_node rect = node.child(name);
        c.*member = {rect.attribute("x").as_float(), rect.attribute("y").as_float(),
                     rect.attribute("width").as_float(), rect.attribute("height").as_float()};
    }
    c.sensitivity = node.child("sensitivity").attribute("value").as_float();
    return c;
}

// The name goes into every save file: never change it.
const bool kStorable = (SaveStore::registerRecord<control>("control", writeControl, readControl), true);

}  // namespace
}  // namespace hunt
