#pragma once
// HuntBot: plays the hunt that is running as a player would, with the player's own controls only
// (BotHands). Each frame, before it runs, the bot looks and decides:
//
//   briefing     the popups over the frozen hunt: the first hunt's tutorial, then the briefing;
//                tap their buttons;
//   choose       the animal to go for: one hunting a target first, then one that flees, then the
//                nearest one in sight, then the nearest; the choice is kept until another is
//                clearly better;
//   approach     out of sight or out of range: the scope down, a path over the navigation mesh,
//                the view turned along it and the movement keys held (Shift on long stretches, a
//                jump where the walk stalls);
//   engage       in sight and in range: stop, turn onto the head when a clear line reaches it (else
//                the body), zoom into the scope, hold the breath, steady, and fire when the shot
//                would strike, leading a moving animal by the frame the shot takes;
//   wait         while the bullet camera flies, while the game is frozen, and once nothing is left
//                to shoot (a bonus hunt runs on to its countdown's end).
//
// It keeps a hunter's pace (kReactionSeconds, kSpotSeconds, kSteadySeconds and its turning
// speeds), so what it wins a player acting at once can win too. It never writes a field, never calls a method
// of the game and never sets a result; it reads the scene to see, as the player's eyes would. The hunt is
// over for the bot once the completion or the game-over panel shows: result() then tells how it went.

#include "autoplay/BotHands.h"
#include "autoplay/Field.h"
#include "autoplay/MissionRecord.h"
#include "autoplay/Walker.h"

#include "platform/core/Ref.h"

#include <optional>

namespace hunt {

class Engine;
class FirstPersonController;
class Gun;
class GunHanddle;
class controlsconfig;
class gameHandler;

namespace autoplay {

class HuntBot {
public:
    /// Turning speeds of the bot's hand, degrees per second: in the open view and in the scope.
    static constexpr float kFreeTurn = 240.0f;
    static constexpr float kScopeTurn = 50.0f;
    /// Degrees from the mark at which the scope goes up.
    static constexpr float kZoomWithin = 6.0f;
    /// The farthest shot the bot takes, metres (the rifle's own range may be shorter).
    static constexpr float kFarthestShot = 180.0f;
    /// Closer than this the bot fires without the scope.
    static constexpr float kHipRange = 10.0f;
    /// Seconds of aiming at a head that no shot reaches before the body will do.
    static constexpr float kHeadPatience = 2.0f;
    /// A hunter's pace: seconds to take in the scene once the hunt runs, to spot the next animal
    /// once one is down, and to steady the scope on it before the first shot.
    static constexpr float kReactionSeconds = 0.8f;
    static constexpr float kSpotSeconds = 0.4f;
    static constexpr float kSteadySeconds = 0.5f;

    HuntBot(Engine& engine, BotHands& hands) : m_engine(engine), m_hands(hands) {}

    /// One look and one decision, before a frame runs. Does nothing outside a hunt.
    void step();
    /// A hunt scene is running (its player found).
    bool inHunt() const { return bool(m_handler); }
    /// How many hunts the bot has taken up so far (a restart is a new one).
    int hunts() const { return m_hunts; }
    gameHandler* handler() const { return m_handler.get(); }
    /// The panel of the hunt's end shows: the hunt is over.
    bool over() const { return m_result.has_value(); }
    /// How the hunt went; the mission's line without what only a campaign knows.
    const std::optional<MissionRecord>& result() const { return m_result; }
    /// The hunt's seconds so far, scaled time.
    double secondsPlayed() const;
    /// Stops playing a hunt that has not ended: lets go of everything and records it unfinished.
    void giveUp();
    /// Real seconds since the hunt's clock last moved, while it has not ended: a hunt frozen with
    /// nothing to tap shows here.
    double frozenSeconds() const;

private:
    struct Sight {
        bool seen = false;
        bool head = false;
        Vec3 point{0.0f};
        float distance = 0.0f;
    };
    struct PendingShot {
        bool waiting = false;
        int frames = 0;
        std::vector<int> healths;
    };

    void bind(gameHandler& handler);
    void finish();
    void closeBriefing();
    void hunt(float dt);
    Animal* choose();
    Sight sightOf(const Animal& animal) const;
    bool clearLine(const Vec3& point, const Animal& animal, const Collider* part) const;
    void engage(Animal& animal, const Sight& sight, float dt);
    void approach(Animal& animal, float dt);
    void idle();
    void fire(Animal& animal, const Sight& sight);
    void settleShot();
    void zoom(bool in);
    void holdBreath(bool hold);
    void stopWalking();
    Gun* gun() const;
    float range() const;
    bool gunReady() const;
    bool bulletCameraRunning() const;

    Engine& m_engine;
    BotHands& m_hands;
    Field m_field;
    Walker m_walker;

    Ref<gameHandler> m_handler;
    Ref<FirstPersonController> m_fps;
    Ref<GunHanddle> m_holder;
    Ref<controlsconfig> m_controls;
    Ref<SceneObject> m_briefingClose;
    bool m_closeTapped = false;
    double m_closeTappedAt = 0.0;

    Ref<SceneObject> m_quarry;
    float m_quarryScore = 0.0f;
    float m_onHeadSeconds = 0.0f;
    float m_huntSeconds = 0.0f;
    float m_chosenSeconds = 0.0f;
    float m_steadySeconds = 0.0f;
    Vec3 m_eyeLast{0.0f};
    Vec3 m_eyeVelocity{0.0f};
    bool m_pushing = false;
    bool m_jumpHeld = false;
    int m_breathFrames = 0;
    PendingShot m_shot;

    int m_hunts = 0;
    float m_clock = -1.0f;
    double m_clockMovedAt = 0.0;
    MissionRecord m_record;
    std::optional<MissionRecord> m_result;
};

}  // namespace autoplay
}  // namespace hunt
