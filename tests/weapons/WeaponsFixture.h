#pragma once
// A small hunt for the rifle: a player carrying eight rifles below its gun camera (each with its
// crosshair, scope mask, overlays, zoom slider, effects and bullet camera wired as the game's
// player is), a ground, and a wolf standing in front of the player, who walks and looks with the
// game's FirstPersonController (desktop look, no input given).
//
//   WeaponsTest t;
//   t.load();                       // "curgun" 0, graphics 3
//   t.lookAt(t.wolfHead());
//   t.gun().Shoot();
//   EXPECT_EQ(t.hunt().headshotcount, 1);

#include "StoreServices.h"
#include "TestEngine.h"

#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace hunt {
class BulletHit;
class FirstPersonController;
class Gun;
class GunHanddle;
class animalHealth;
class gameHandler;
}  // namespace hunt

namespace hunt::testing {

using Json = nlohmann::ordered_json;

struct WeaponsOptions {
    int curgun = 0;
    int graphics = 3;
    /// More fields for every rifle's Gun (JSON object members), e.g. "damage": 50.
    Json gunFields = Json::object();
    /// The wolf's health, and where it stands (metres in front of the player's eye).
    int wolfHealth = 100;
    float wolfDistance = 20.0f;
};

class WeaponsTest {
public:
    WeaponsTest();

    void load(const WeaponsOptions& options = {});
    TestEngine& engine() { return m_engine; }
    void step(int frames = 1) { m_engine.step(frames); }
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        return m_engine.stepUntil(done, maxFrames);
    }

    GunHanddle& holder();
    /// The holder's current rifle.
    Gun& gun();
    Gun& rifle(int index);
    FirstPersonController& fps();
    /// The player's look is aiming through the scope.
    bool aiming();
    gameHandler& hunt();
    BulletHit& bulletCamera();
    animalHealth& wolf();
    /// The main camera's field of view.
    float fov();
    float timeScale();

    /// Turns the player's look towards a world point, as the runner's `aim` does.
    void lookAt(const Vec3& point);
    /// The wolf's head and body centres, world space.
    Vec3 wolfHead();
    Vec3 wolfBody();
    /// Zooms in and runs frames until scope view with the slider in control; false if it never comes.
    bool zoomIntoScope();
    /// Steps until the rifle may fire again (cooldown over, no reload).
    void readyToFire();
    /// Finishes a running reload as the reload clip would, at once.
    void completeReload();

private:
    TestEngine m_engine;
};

}  // namespace hunt::testing
