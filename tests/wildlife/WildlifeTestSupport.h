#pragma once
// What the wildlife tests share: a small hunt scene built from JSON (a flat walkable ground, a
// Player with the hunt controller, its reason label and its two panels "CompletePanel" and
// "GameOverPanel", a mission table whose targets the test names, escape points) with the game's
// animal templates placed in it, and the damage the rifle deals, written the way the rifle deals it.
//
//   HuntScene scene;
//   scene.animal("wolf", "Wolf", {0, 0, 0}, R"("runawaypos": ["Escape"])");
//   WildlifeTest t;  t.load(scene);
//   shoot(t.health("Wolf"), 100, t.hunt());

#include "TestEngine.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hunt {
class animalHealth;
class gameHandler;
}  // namespace hunt

namespace hunt::testing {

using Json = nlohmann::ordered_json;

/// The objects of a test hunt. Positions are metres; the ground spans x and z from -60 to 60.
struct HuntScene {
    std::vector<Json> objects;
    /// Paths of the mission's targets. By default only "Sentinel", an animal that nothing harms,
    /// so that no death in a test completes the hunt unless the test names its targets.
    std::vector<std::string> targets = {"Sentinel"};

    /// Places the template of `species` ("wolf", ...) as `name`. `fields` are more fields of its
    /// species controller, as JSON object members without braces (escape timers default to 999 s).
    HuntScene& animal(const std::string& species, const std::string& name, Json position,
                      const std::string& fields = "", Json rotation = Json::array({0, 0, 0}));
    /// An empty marker object (an escape point, a flight point).
    HuntScene& marker(const std::string& name, Json position);
    /// Adds any object entry.
    HuntScene& object(Json entry);

    /// The scene file's text.
    std::string json() const;
};

/// The controller type name of a species' template ("wolf" -> "wolfController").
std::string controllerOf(const std::string& species);

class WildlifeTest {
public:
    WildlifeTest();

    TestEngine& engine() { return m_engine; }
    void load(const HuntScene& scene);
    void step(int frames = 1) { m_engine.step(frames); }
    void stepSeconds(double seconds) { m_engine.stepSeconds(seconds); }
    bool stepUntil(const std::function<bool()>& done, double maxSeconds);

    SceneObject& find(const std::string& path) { return m_engine.find(path); }
    template <class T>
    T& get(const std::string& path) {
        return m_engine.get<T>(path);
    }
    animalHealth& health(const std::string& path);
    gameHandler& hunt();
    /// The reason the hunt's game-over label shows; empty while the hunt has not failed.
    std::string reason();
    /// Saves the language code every sentence is read in.
    void setLanguage(const std::string& code);
    void setGraphics(int level);
    /// How many times `clip` was started on the object at `path` since the scene loaded.
    int soundsPlayed(const std::string& clip, const std::string& path) const;

private:
    TestEngine m_engine;
};

/// What every species controller has: its flags and whether it is on.
struct ControllerState {
    bool present = false;
    bool enabled = false;
    bool dead = false;
    /// False for the eagle, which never flees.
    bool runningaway = false;
};
ControllerState controllerState(const SceneObject& animal);

/// Damage as the rifle deals it on a body hit: lowers health, calls check(), and counts a one-shot
/// kill on the hunt controller when the animal died with its flag still set.
void shoot(animalHealth& animal, int damage, gameHandler& hunt);

}  // namespace hunt::testing
