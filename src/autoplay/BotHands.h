#pragma once
// BotHands: everything the bot does to the game goes through here, and only through the player's
// own inputs: keys held and let go in the input queue (as the runner's `key` command feeds it),
// taps and presses on UI elements at their centre (as `tap`, `press` and `release` do), and the
// look turned towards a point through the player's MouseLook (as `aim` turns it, or a drag would),
// no faster than a hand would turn it.
//
// A tap takes two frames (press, then release); the hands do one at a time and report `busy()`
// until the second frame has run, so the bot never taps a button that a tap before it has just
// hidden.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <set>
#include <string>
#include <vector>

namespace hunt {

class Engine;
class SceneObject;
class ScriptedLook;
class Transform;

namespace autoplay {

class BotHands {
public:
    explicit BotHands(Engine& engine) : m_engine(engine) {}

    /// Holds a key down or lets it go ("w", "left shift"); only a change reaches the queue.
    void holdKey(const std::string& name, bool held);
    /// Lets go of every key and every pressed element.
    void letGo();

    /// Taps an element that is shown; false (and nothing queued) when it is hidden or the hands
    /// are busy with another tap.
    bool tap(SceneObject& element);
    /// Presses and holds an element that is shown, until release(); false when it is hidden or
    /// already held.
    bool press(SceneObject& element);
    bool release(SceneObject& element);
    bool holding(const SceneObject& element) const;

    /// Turns the look from `eye` (the view's position and forward) towards `point`, by at most
    /// `maxDegrees`. Returns the angle, in degrees, still left to turn before this step.
    float turnTowards(ScriptedLook& look, const Transform& eye, const Vec3& point, float maxDegrees);

    /// A tap is under way: its release has not yet reached a frame.
    bool busy() const { return m_tapFrames > 0; }
    /// Called once per frame that ran, after it ran.
    void frameRan();

private:
    Engine& m_engine;
    std::set<std::string> m_keys;
    std::vector<Ref<SceneObject>> m_pressed;
    int m_tapFrames = 0;
};

/// The angle between two directions, degrees.
float angleBetween(const Vec3& a, const Vec3& b);

}  // namespace autoplay
}  // namespace hunt
