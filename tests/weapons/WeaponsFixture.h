#pragma once
// A small hunt for the rifle: a player carrying eight rifles below its gun camera (each with its
// crosshair, scope mask, overlays, zoom slider, effects and bullet camera wired as the game's
// player is), a ground, and a wolf standing in front of the player. The player's movement
// controller is stood in for by `carrierProbe`, which records the aim and recoil calls.
//
//   WeaponsTest t;
//   t.load();                       // "curgun" 0, graphics 3
//   t.gun().Shoot();
//   EXPECT_EQ(t.probe().recoils.size(), 1u);

#include "StoreServices.h"
#include "TestEngine.h"
#include "weapons/RifleCarrier.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace hunt {
class BulletHit;
class Gun;
class GunHanddle;
class animalHealth;
class gameHandler;
}  // namespace hunt

namespace hunt::testing {

using Json = nlohmann::ordered_json;

/// Stands in for the player's movement controller: records what the rifle asks of it.
class carrierProbe : public Component, public RifleCarrier {
public:
    std::vector<bool> aims;
    std::vector<std::pair<float, float>> recoils;
    void aim(bool aiming) override { aims.push_back(aiming); }
    void gunrecoil(float recx, float recy) override { recoils.emplace_back(recx, recy); }
};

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
    carrierProbe& probe();
    gameHandler& hunt();
    BulletHit& bulletCamera();
    animalHealth& wolf();
    /// The main camera's field of view.
    float fov();
    float timeScale();

    /// Turns the player's eye towards a world point.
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
