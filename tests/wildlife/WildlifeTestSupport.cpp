/*
 * Turns a short description of a hunt into scene JSON, runs it in a test engine and gives tests
 * shortcuts to what happens there. The HuntScene methods only collect entries; json() puts a fixed
 * ground, label, mission table and player in front of them, and load() passes the text to the
 * engine. Lookups such as health() and hunt() therefore need a loaded scene. Language and graphics
 * level go through the engine's SaveStore, and sounds are counted from the shared event log.
 * shoot() and controllerState() work on the animals directly, whatever their species.
 */
#include "WildlifeTestSupport.h"

#include "StoreServices.h"
#include "hunt/gameHandler.h"
#include "state/StoreKeys.h"
#include "wildlife/animalHealth.h"
#include "wildlife/eagleController.h"
#include "wildlife/groundAnimal.h"
#include "wildlife/rabbitController.h"

#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hunt::testing {

// The boar's controller type has no suffix, while "fox" becomes "foxController". Unknown names are
// not rejected here.
std::string controllerOf(const std::string& species) {
    if (species == "boar") return "boar";
    return species + "Controller";
}

HuntScene& HuntScene::animal(const std::string& species, const std::string& name, Json position,
                             const std::string& fields, Json rotation) {
    // Text that isn't a valid member list throws here, before any scene is loaded. The type is set
    // after parsing, so it wins over a "type" in `fields`.
    Json controller = Json::parse("{" + fields + "}");
    controller["type"] = controllerOf(species);
    // Tests start the escape timer themselves.
    if (species != "boar" && species != "eagle" && !controller.contains("autorunawaytime"))
        controller["autorunawaytime"] = 999;
    // `components` is an array even with one entry, so tests can append more, as the bonus tests
    // do with an animalHealth entry.
    return object({{"template", species},
                   {"name", name},
                   {"position", std::move(position)},
                   {"rotation", std::move(rotation)},
                   {"components", Json::array({controller})}});
}

HuntScene& HuntScene::marker(const std::string& name, Json position) {
    return object({{"name", name}, {"position", std::move(position)}});
}

// Entries keep the order of the calls, so `objects[0]` is the first one added. Returning the scene
// allows chained calls.
HuntScene& HuntScene::object(Json entry) {
    objects.push_back(std::move(entry));
    return *this;
}

std::string HuntScene::json() const {
    Json all = Json::array();
    // Flat walkable ground, 120 m across, its top at y = 0.
    all.push_back(Json::parse(R"({"name": "Ground", "layer": "Terrain", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [120, 1, 120]}, {"type": "NavMeshSurface"}]})"));
    all.push_back(Json::parse(
        R"({"name": "HUD", "children": [{"name": "Reason", "components": [{"type": "Text"}]}]})"));
    // The sentinel stands about 70 m from the origin, near a corner of the ground and away from
    // the animals the tests place around the middle.
    all.push_back(Json::parse(
        R"({"name": "Sentinel", "position": [50, 0, 50], "components": [{"type": "animalHealth"}]})"));
    // Each target is written as a path, so it must match the name of an object in this scene.
    Json tokil = Json::array();
    for (auto& t : targets) tokil.push_back(t);
    all.push_back({{"name", "Missions"},
                   {"components", Json::array({{{"type", "levelcontroller"},
                                                {"levels", Json::array({{{"levelnumber", 1},
                                                                         {"levelpoints", 100},
                                                                         {"time", 120},
                                                                         {"tokil", tokil}}})}}})}});
    all.push_back(Json::parse(R"({"name": "CompletePanel", "active": false})"));
    all.push_back(Json::parse(R"({"name": "GameOverPanel", "active": false})"));
    // These values are paths to the objects added above; renaming one of those means changing it
    // here too.
    Json handler = {{"type", "gameHandler"},
                    {"gameoverreason", "HUD/Reason"},
                    {"levelcont", "Missions"},
                    {"completemenu", "CompletePanel"},
                    {"gameovermenu", "GameOverPanel"}};
    // hunt() finds this object by its name. It stands 50 m from the origin, still on the ground,
    // which ends at 60.
    all.push_back({{"name", "Player"},
                   {"tag", "Player"},
                   {"position", {0, 0, -50}},
                   {"components", Json::array({handler})}});
    for (auto& o : objects) all.push_back(o);
    return Json{{"objects", all}}.dump(2);
}

WildlifeTest::WildlifeTest()
    : m_engine(TestEngineOptions{
          .install = [](Engine& e, const std::filesystem::path& dir) { installStores(e, dir); }}) {
    // Sentences read in English unless a test says otherwise (no saved language reads Portuguese).
    setLanguage("english");
}

void WildlifeTest::load(const HuntScene& scene) {
    m_engine.loadSceneJson(scene.json(), "wildlife_hunt.json");
}

bool WildlifeTest::stepUntil(const std::function<bool()>& done, double maxSeconds) {
    // The limit is counted in frames, so it also ends the wait while the game is frozen. Rounding
    // up keeps a partial frame: 0.05 s at 0.02 s a frame is 2.5 and becomes 3.
    return m_engine.stepUntil(done, int(std::ceil(maxSeconds / m_engine.frameTime())));
}

animalHealth& WildlifeTest::health(const std::string& path) { return get<animalHealth>(path); }

gameHandler& WildlifeTest::hunt() { return get<gameHandler>("Player"); }

std::string WildlifeTest::reason() {
    Text* label = hunt().gameoverreason.get();
    return label ? label->text : std::string();
}

void WildlifeTest::setLanguage(const std::string& code) {
    m_engine.engine().service<SaveStore>().saveString(keys::language, code);
}

// Call it before load(), so that animals start with the saved level.
void WildlifeTest::setGraphics(int level) {
    m_engine.engine().service<SaveStore>().saveInt(keys::graphics, level);
}

int WildlifeTest::soundsPlayed(const std::string& clip, const std::string& path) const {
    int n = 0;
    // An entry without a clip or object reads as an empty string instead of throwing. The path
    // must match exactly, so a sound on a child object isn't counted.
    for (const LogEvent& e : EventLog::instance().entries())
        if (e.kind == "sound" && e.data.value("clip", "") == clip && e.data.value("object", "") == path) ++n;
    return n;
}

ControllerState controllerState(const SceneObject& animal) {
    // The first controller found decides the result. An object with none gets the default state,
    // whose `present` is false.
    if (auto* g = animal.getComponent<groundAnimal>()) return {true, g->enabled(), g->dead, g->runningaway};
    if (auto* r = animal.getComponent<rabbitController>())
        return {true, r->enabled(), r->dead, r->runningaway};
    if (auto* e = animal.getComponent<eagleController>()) return {true, e->enabled(), e->dead, false};
    return {};
}

void shoot(animalHealth& animal, int damage, gameHandler& hunt) {
    // Health has to drop before check(), which decides between flight and death from it. The flag
    // is read afterwards, because a hit the animal survives clears it: damage of 40 and then 60
    // kills a fox but adds nothing to `oneshotkill`.
    animal.health -= damage;
    animal.check();
    if (animal.health <= 0 && animal.oneshotkl) hunt.oneshotkill += 1;
}

}  // namespace hunt::testing
