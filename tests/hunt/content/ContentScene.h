#pragma once
// A hunt scene made of the shipped pieces: the forest's mission table as it stands, the player
// template with its panels, a start marker per mission on a patch of ground and a bare animal
// (health only) for every target the table names, all under the names the table expects.

#include "StoreServices.h"
#include "TestEngine.h"
#include "hunt/gameHandler.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonFile.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace hunt::testing {

inline const char* const kLanguages[] = {"english", "japanese",   "german", "french",
                                         "russian", "portuguese", "spanish"};

inline nlohmann::ordered_json contentJson(const std::string& relative) {
    return content::readJsonFile(content::contentPath(relative));
}

/// The "Missions" entry of the forest.
inline nlohmann::ordered_json missionEntry() { return contentJson("missions/hunt_forest_missions.json"); }
inline nlohmann::ordered_json missionLevels(const nlohmann::ordered_json& entry) {
    return entry["components"][0]["levels"];
}

/// Start marker i sits and turns differently from every other, so a wrong marker shows.
inline nlohmann::ordered_json markerPosition(int i) { return {4.0 * i, 0.5 * i, -3.0 * i}; }
inline nlohmann::ordered_json markerRotation(int i) { return {0.0, 25.0 * i, 0.0}; }

inline std::string contentHuntScene() {
    const nlohmann::ordered_json missions = missionEntry();
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    std::set<std::string> markers, animals;
    for (const auto& level : missionLevels(missions)) {
        markers.insert(level["playerpos"].get<std::string>());
        for (const auto& target : level["tokil"]) animals.insert(target.get<std::string>());
    }
    int i = 1;
    for (const std::string& m : markers) {
        objects.push_back({{"name", m}, {"position", markerPosition(i)}, {"rotation", markerRotation(i)}});
        // Ground to stand on, its top at the marker, as a map has it.
        nlohmann::ordered_json under = markerPosition(i);
        under[1] = under[1].get<double>() - 0.5;
        objects.push_back({{"name", m + "Ground"},
                           {"position", under},
                           {"components", {{{"type", "BoxCollider"}, {"size", {4, 1, 4}}}}}});
        ++i;
    }
    for (const std::string& a : animals)
        objects.push_back({{"name", a}, {"components", {{{"type", "animalHealth"}}}}});
    // The Player comes first: the mission table looks for it by its tag when it wakes, and objects
    // later in the file are not yet shown then.
    const nlohmann::ordered_json player = {
        {"template", "hunt_player"},
        {"name", "Player"},
        {"components", {{{"type", "gameHandler"}, {"levelcont", "Missions"}}}}};
    objects.insert(objects.begin(), player);
    objects.push_back(missions);
    return nlohmann::ordered_json{{"objects", objects}}.dump();
}

class HuntContentTest : public ::testing::Test {
protected:
    HuntContentTest() : t(TestEngineOptions{12345, 1.0f / 60.0f, installStores}) {}

    void start(int currentlevel, const std::string& language) {
        SaveStore& s = t.engine().service<SaveStore>();
        s.saveInt("currentlevel", currentlevel);
        s.saveString("language", language);
        t.loadSceneJson(contentHuntScene());
    }
    gameHandler& handler() { return t.get<gameHandler>("Player"); }
    SceneObject& hud(const std::string& path) { return t.find("Player/HUD/" + path); }
    std::string text(const std::string& path) { return t.get<Text>("Player/HUD/" + path).text; }

    TestEngine t;
};

}  // namespace hunt::testing
