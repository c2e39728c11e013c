// The saved records: content authors them as fields, the save store keeps them under their stable
// names, and both ways give back exactly what went in.

#include "StateTestSupport.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/control.h"
#include "state/guns.h"
#include "state/languages.h"

#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

namespace hunt {

// What a menu component looks like to content: the records as its fields.
struct authoredRecords : Component {
    control layout;
    std::vector<guns> catalogue;
    languages title;
};

// Registering the component lets a scene name it by type. Its record members are filled from
// nested JSON, an object for a single record and an array for the vector.
HUNT_REGISTER_COMPONENT(authoredRecords) {
    t.field("layout", &authoredRecords::layout);
    t.field("catalogue", &authoredRecords::catalogue);
    t.field("title", &authoredRecords::title);
}

namespace {

// The JSON leaves fields out on purpose: "aim" is absent from the layout, and "Marsh 12" has only
// a name and a price. Omitted fields must keep their defaults, so the second gun compares equal to
// one with zeros and unlocked false.
TEST(Records, ContentAuthorsThemAsFields) {
    testing::TestEngine t(testing::withStores());
    t.loadSceneJson(R"({"objects": [{"name": "Menu", "components": [{"type": "authoredRecords",
        "layout": {"shoot": {"x": 540, "y": -260, "width": 150, "height": 150},
                   "zoom": {"x": 600, "y": 0, "width": 40, "height": 300}, "sensitivity": 1.5},
        "catalogue": [{"name": "Hunter 308", "price": 0, "damage": 40, "range": 300, "zoom": 4,
                       "frate": 2, "unlocked": true},
                      {"name": "Marsh 12", "price": 2500}],
        "title": {"english": "Hunt", "japanese": "狩り", "german": "Jagd", "french": "Chasse",
                  "russian": "Охота", "portuguese": "Caça", "spanish": "Caza"}}]}]})");
    const auto& menu = t.get<authoredRecords>("Menu");
    EXPECT_EQ(menu.layout.shoot, (ControlRect{540, -260, 150, 150}));
    // size() is made from width and height only; the position x 600, y 0 plays no part.
    EXPECT_EQ(menu.layout.zoom.size(), Vec2(40, 300));
    EXPECT_EQ(menu.layout.aim, ControlRect{});
    EXPECT_FLOAT_EQ(menu.layout.sensitivity, 1.5f);
    EXPECT_EQ(menu.catalogue, (std::vector<guns>{{"Hunter 308", 0, 40, 300, 4, 2, true},
                                                 {"Marsh 12", 2500, 0, 0, 0, 0, false}}));
    EXPECT_EQ(menu.title.russian, "Охота");
    // No language has been saved in this test, so curSentence() falls back to the Portuguese text.
    EXPECT_EQ(menu.title.curSentence(), "Caça");
}

// The names and their order are pinned for each record type, so renaming, reordering or adding a
// registered field fails here. SaveCompatibility compares whole XML files, which such a change
// could also alter.
TEST(Records, TheRegistryDescribesTheFieldsInDeclaredOrder) {
    const auto names = [](const char* type) {
        std::vector<std::string> out;
        for (const FieldInfo* f : TypeRegistry::instance().find(type)->allFields()) out.push_back(f->name);
        return out;
    };
    EXPECT_EQ(names("guns"),
              (std::vector<std::string>{"name", "price", "damage", "range", "zoom", "frate", "unlocked"}));
    EXPECT_EQ(names("control"), (std::vector<std::string>{"shoot", "aim", "holdbreath", "nmode", "pause",
                                                          "zoom", "sensitivity"}));
    EXPECT_EQ(names("languages"), (std::vector<std::string>{"english", "japanese", "german", "french",
                                                            "russian", "portuguese", "spanish"}));
}

TEST(Records, TheStoreKeepsThemExactlyAcrossALaunch) {
    testing::TestEngine t(testing::withStores());
    // The values are chosen to strain the format: quotes and markup characters in a name, an empty
    // name, both ends of the int range and a negative number.
    const std::vector<guns> catalogue = {{"Hunter \"308\" <&>", 0, 40, 300, 4, 2, true},
                                         {"", INT32_MAX, INT32_MIN, -1, 0, 99, false}};
    saveStore().saveRecord(keys::controls, testing::sampleLayout());
    saveStore().saveArray(keys::guns, catalogue);

    // A second store opened on the same directory has to get its values from disk, so nothing held
    // in memory by the first can hide a failed write.
    auto next = testing::reopenSaveStore(t.dataDir());
    EXPECT_EQ(next->loadRecord<control>(keys::controls), testing::sampleLayout());
    EXPECT_EQ(next->loadArray<guns>(keys::guns), catalogue);
    // The dump shows the type name stored beside each record; for an array it is the element's
    // type, "guns".
    const nlohmann::ordered_json dump = next->dump();
    EXPECT_EQ(dump[keys::controls]["recordType"], "control");
    EXPECT_EQ(dump[keys::guns]["recordType"], "guns");
}

// A missing record is reported as an empty result, not as a default-built record, so callers can
// tell "never saved" from "saved with zeros".
TEST(Records, AbsentRecordsLoadAsNoRecord) {
    testing::TestEngine t(testing::withStores());
    EXPECT_FALSE(saveStore().loadRecord<control>(keys::controls));
    EXPECT_FALSE(saveStore().loadArray<guns>(keys::guns));
    // Another type under the key is no record either.
    saveStore().saveInt(keys::guns, 3);
    EXPECT_FALSE(saveStore().loadArray<guns>(keys::guns));
}

}  // namespace
}  // namespace hunt
