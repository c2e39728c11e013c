#include "state/guns.h"

#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

namespace hunt {

HUNT_REGISTER_RECORD(guns) {
    t.field("name", &guns::name);
    t.field("price", &guns::price);
    t.field("damage", &guns::damage);
    t.field("range", &guns::range);
    t.field("zoom", &guns::zoom);
    t.field("frate", &guns::frate);
    t.field("unlocked", &guns::unlocked);
}

namespace {

// The name goes into every save file: never change it.
const bool kStorable = (SaveStore::registerRecord<guns>(
                            "guns",
                            [](pugi::xml_node node, const guns& g) {
                                node.append_attribute("name").set_value(g.name.c_str());
                                node.append_attribute("price").set_value(g.price);
                                node.append_attribute("damage").set_value(g.damage);
                                node.append_attribute("range").set_value(g.range);
                                node.append_attribute("zoom").set_value(g.zoom);
                                node.append_attribute("frate").set_value(g.frate);
                                node.append_attribute("unlocked").set_value(g.unlocked);
                            },
                            [](pugi::xml_node node) {
                                guns g;
                                g.name = node.attribute("name").as_string();
                                g.price = node.attribute("price").as_int();
                                g.damage = node.attribute("damage").as_int();
                                g.range = node.attribute("range").as_int();
                                g.zoom = node.attribute("zoom").as_int();
                                g.frate = node.attribute("frate").as_int();
                                g.unlocked = node.attribute("unlocked").as_bool();
                                return g;
                            }),
                        true);

}  // namespace
}  // namespace hunt
