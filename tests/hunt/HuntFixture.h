/*
 * Assembles hunt scenes as JSON text and gives tests a fixture that loads and inspects them.
 * sentence and label produce small fragments which huntScene joins into a whole scene.
 * HuntTest::start saves the current mission and language, then loads that scene, and the accessors
 * read the stores, the player's gameHandler and the labels. A test has to call start before it
 * uses handler or text, since both look into the loaded scene.
 */
#pragma once
// A small hunt scene: a mission table of three entries, a player with its hunt controller, labels
// for every line of the panels, and three animals.

#include "StoreServices.h"
#include "TestEngine.h"
#include "hunt/gameHandler.h"
#include "hunt/levelcontroller.h"
#include "wildlife/animalHealth.h"

#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace hunt::testing {

// Only English and Portuguese are filled: sentence("Bonus") gives "Bonus" and "Bonus (pt)", so a
// test can tell which language was used. The last literal needs the x delimiter because its text
// contains a parenthesis followed by a quote, which would end a plain raw string. The input is not
// escaped and must contain no quotes or backslashes.
inline std::string sentence(const std::string& english) {
    return R"({"english": ")" + english +
           R"(", "japanese": "", "german": "", "french": "", "russian": "", "portuguese": ")" + english +
           R"x( (pt)", "spanish": ""})x";
}

// An object with nothing but a Text component. It carries no separator, so callers put the commas
// between labels themselves.
inline std::string label(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text"}]})";
}

/// Missions: entry 0 (number 2, untimed, Wolf), entry 1 (number 5, timed 90 s, Wolf and Boar),
/// entry 2 (number 5, timed `time` s, Fox). `extra` goes into the Player's gameHandler, and
/// `objects` (each entry after a comma) at the end of the scene.
inline std::string huntScene(int time = 60, const std::string& extra = "", const std::string& objects = "") {
    // The names must match the "Labels/..." paths in the gameHandler and levelcontroller fields
    // below.
    std::string labels;
    for (const char* n : {"Info", "Timer", "Def", "DefCoins", "Head", "HeadCoin", "ExTime", "ExTimeCoin",
                          "OnKill", "OnKillCoin", "Total", "Reason"})
        labels += (labels.empty() ? "" : ",") + label(n);
    // `extra` must begin with a comma, because it follows the last gameHandler field directly. The
    // wolf is a target of the first two entries, and two entries share number 5, so a number alone
    // does not identify an entry here. The table and the player both use Labels/Timer.
    return R"({"objects": [
      {"name": "Labels", "children": [)" +
           labels + R"(]},
      {"name": "Start1", "position": [10, 0, 10], "rotation": [0, 90, 0]},
      {"name": "Start2", "position": [-5, 0, 3]},
      {"name": "Wolf", "components": [{"type": "animalHealth"}]},
      {"name": "Boar", "components": [{"type": "animalHealth"}]},
      {"name": "Fox", "components": [{"type": "animalHealth"}]},
      {"name": "Complete", "active": false},
      {"name": "GameOverPanel", "active": false},
      {"name": "Missions", "components": [{"type": "levelcontroller", "info": "Labels/Info", "timedisplay": "Labels/Timer",
        "levels": [
          {"levelnumber": 2, "timebased": false, "time": 120, "levelpoints": 100, "playerpos": "Start1",
           "infocontains": )" +
           sentence("Hunt the wolf") + R"(, "tokil": ["Wolf"]},
          {"levelnumber": 5, "timebased": true, "time": 90, "levelpoints": 50, "playerpos": "Start2",
           "infocontains": )" +
           sentence("Wolf and boar") + R"(, "tokil": ["Wolf", "Boar"]},
          {"levelnumber": 5, "timebased": true, "time": )" +
           std::to_string(time) + R"(, "levelpoints": 10, "playerpos": "Start1",
           "infocontains": )" +
           sentence("The fox") + R"(, "tokil": ["Fox"]}
        ]}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "gameHandler", "levelcont": "Missions",
        "deff": )" +
           sentence("Mission reward: ") + R"(, "onekill": )" + sentence("One-shot kills: ") +
           R"(, "hdshot": )" + sentence("Headshots: ") + R"(, "extim": )" + sentence("Time: ") +
           R"(, "timeover": )" + sentence("Time is over") + R"(,
        "completemenu": "Complete", "gameovermenu": "GameOverPanel",
        "def": "Labels/Def", "defcoins": "Labels/DefCoins", "headshot": "Labels/Head", "headshotcoin": "Labels/HeadCoin",
        "extime": "Labels/ExTime", "extimecoin": "Labels/ExTimeCoin", "onkill": "Labels/OnKill",
        "onkillcoin": "Labels/OnKillCoin", "totalcoin": "Labels/Total", "gameoverreason": "Labels/Reason",
        "timecounter": "Labels/Timer")" +
           extra + R"(}]})" + objects + R"(
    ]})";
}

// The engine is a member, and the test framework makes a new fixture for each test, so a scene
// loaded in one test is not carried into the next.
class HuntTest : public ::testing::Test {
protected:
    HuntTest() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {}
    /// Saves the values a played game has, then loads the hunt scene.
    void start(int currentlevel, int time = 60, const std::string& extra = "",
               const std::string& objects = "") {
        // Saved before the load so that the scene's components can read them as they start. Other
        // values, such as gold, are not set here; a test that depends on one saves it first.
        SaveStore& s = store();
        s.saveInt("currentlevel", currentlevel);
        s.saveString("language", "english");
        t.loadSceneJson(huntScene(time, extra, objects));
    }
    SaveStore& store() { return t.engine().service<SaveStore>(); }
    PrefStore& prefs() { return t.engine().service<PrefStore>(); }
    gameHandler& handler() { return t.get<gameHandler>("Player"); }
    // Takes the bare label name, as in text("Total"), and returns a copy that later frames do not
    // change.
    std::string text(const std::string& name) { return t.get<Text>("Labels/" + name).text; }
    TestEngine t;
};

}  // namespace hunt::testing
