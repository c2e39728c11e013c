// LanguageController fills its labels when its object is created and again only when asked;
// langselect saves the chosen code as it is and opens the main menu.

#include "StateTestSupport.h"
#include "state/LanguageController.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/langselect.h"

#include "platform/core/BoundCall.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace hunt {

// Records what a label showed when the scene's first frame began.
struct labelProbe : Component {
    Ref<Text> label;
    std::string seenAtStart;
    // An unset reference is recorded as a marker instead of being dereferenced, so a scene that
    // fails to link the label gives a readable mismatch.
    void start() override { seenAtStart = label ? label->text : "<no label>"; }
};

HUNT_REGISTER_COMPONENT(labelProbe) { t.field("label", &labelProbe::label); }

namespace {

// The probe stands before the controller in the list, so a controller that filled its labels in a
// start of its own could come too late for the probe. Both labels begin as "authored", which is
// none of the translations, so a label that was never filled can't pass for a filled one.
constexpr const char* kMenuScene = R"({"objects": [
    {"name": "Title", "components": [{"type": "Text", "text": "authored"}]},
    {"name": "Play", "components": [{"type": "Text", "text": "authored"}]},
    {"name": "Probe", "components": [{"type": "labelProbe", "label": "Title:Text"}]},
    {"name": "Languages", "components": [{"type": "LanguageController", "langchanges": [
        {"values": {"english": "Deer Hunt", "german": "Hirschjagd", "portuguese": "Caça ao Veado"},
         "text": "Title:Text"},
        {"values": {"english": "Play", "german": "Spielen", "portuguese": "Jogar"}, "text": "Play:Text"}
    ]}]}
]})";

class LanguageControllerTest : public ::testing::Test {
protected:
    LanguageControllerTest() : t(testing::withStores()) {}
    std::string label(const char* path) { return t.get<Text>(path).text; }

    testing::TestEngine t;
};

TEST_F(LanguageControllerTest, FillsItsLabelsBeforeTheFirstFrame) {
    saveStore().saveString(keys::language, "english");
    t.loadSceneJson(kMenuScene);
    EXPECT_EQ(t.get<labelProbe>("Probe").seenAtStart, "Deer Hunt");
    EXPECT_EQ(label("Title"), "Deer Hunt");
    EXPECT_EQ(label("Play"), "Play");
}

// Nothing is saved under the language key here, so this pins the fallback: a missing choice is
// shown as Portuguese, not as the authored text.
TEST_F(LanguageControllerTest, WithNoLanguageSavedShowsPortuguese) {
    t.loadSceneJson(kMenuScene);
    EXPECT_EQ(label("Title"), "Caça ao Veado");
    EXPECT_EQ(label("Play"), "Jogar");
}

TEST_F(LanguageControllerTest, ANewLanguageShowsOnlyAfterChangeLang) {
    saveStore().saveString(keys::language, "english");
    t.loadSceneJson(kMenuScene);
    saveStore().saveString(keys::language, "german");
    // Three frames pass with "german" already in the store, which would expose a controller that
    // polled the key.
    t.step(3);
    EXPECT_EQ(label("Title"), "Deer Hunt") << "labels are not refreshed by anything else";
    // The settings panel calls it through a bound call, by name.
    EXPECT_EQ(callOnObject(t.find("Languages"), "ChangeLang", CallArg{}), 1);
    EXPECT_EQ(label("Title"), "Hirschjagd");
    EXPECT_EQ(label("Play"), "Spielen");
}

// Two kinds of missing label are covered: the first pair never names one, and the second names one
// that is removed later. The good pair comes last, so stopping at a bad pair instead of skipping
// it would leave "Play" unfilled.
TEST_F(LanguageControllerTest, SkipsPairsWithoutALabel) {
    saveStore().saveString(keys::language, "german");
    t.loadSceneJson(R"({"objects": [
        {"name": "Play", "components": [{"type": "Text", "text": "authored"}]},
        {"name": "Gone", "components": [{"type": "Text", "text": "authored"}]},
        {"name": "Languages", "components": [{"type": "LanguageController", "langchanges": [
            {"values": {"german": "Nie gesetzt"}},
            {"values": {"german": "Entfernt"}, "text": "Gone:Text"},
            {"values": {"german": "Spielen"}, "text": "Play:Text"}
        ]}]}
    ]})");
    EXPECT_EQ(label("Play"), "Spielen");
    t.scene().remove(t.find("Gone"));
    t.step();
    auto& controller = t.get<LanguageController>("Languages");
    // Overwriting the text matters because the load already set it to "Spielen"; without this the
    // last check would pass even if ChangeLang did nothing.
    t.get<Text>("Play").text = "changed";
    controller.ChangeLang();
    EXPECT_EQ(label("Play"), "Spielen");
}

TEST_F(LanguageControllerTest, AnEmptyListDoesNothing) {
    saveStore().saveString(keys::language, "german");
    t.loadSceneJson(R"({"objects": [
        {"name": "Play", "components": [{"type": "Text", "text": "authored"}]},
        {"name": "Languages", "components": [{"type": "LanguageController", "langchanges": []}]}
    ]})");
    t.get<LanguageController>("Languages").ChangeLang();
    EXPECT_EQ(label("Play"), "authored");
}

class LangselectTest : public ::testing::TestWithParam<std::string> {};

// Build indices follow the order of the list given to installSceneIndex, so "start" is 0 and
// "menu" is 1, the index expected at the end.
TEST_P(LangselectTest, SavesTheCodeAsItIsAndOpensTheMainMenu) {
    testing::TestEngine t(testing::withStores());
    testing::installSceneIndex(t.engine(), t.dataDir(), {{"start", "start.json"}, {"menu", "menu.json"}});
    t.loadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "langselect"}]}]})");
    t.get<langselect>("Canvas").selectlang(GetParam());
    // Both reads come before the step: the live store and a second store opened on the same
    // directory must already hold the code, so the save can't depend on a later frame or on the
    // scene change.
    EXPECT_EQ(saveStore().loadString(keys::language), GetParam()) << "saved at once";
    EXPECT_EQ(testing::reopenSaveStore(t.dataDir())->loadString(keys::language), GetParam());
    t.step();
    EXPECT_EQ(t.scene().buildIndex(), 1);
    EXPECT_EQ(t.scene().name(), "menu");
}

// "Klingon" has no translation anywhere in these tests, yet it must be stored unchanged:
// selectlang is not expected to check its argument against a list.
INSTANTIATE_TEST_SUITE_P(CodesAndOddStrings, LangselectTest,
                         ::testing::Values("english", "japanese", "german", "french", "russian", "spanish",
                                           "portuguese", "Klingon", ""));

}  // namespace
}  // namespace hunt
