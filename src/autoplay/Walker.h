#pragma once
// Walker: how the bot walks to a goal, as a player would find the way: a path over the scene's
// navigation mesh (planned with the engine's path query, planned again when the goal moves or the
// walk stalls), followed corner by corner. The walker only decides; the bot turns the view towards
// `heading()` and holds the movement keys the walker asks for.

#include "platform/core/Math.h"
#include "platform/nav/NavMeshPath.h"

#include <optional>

namespace hunt {

class Scene;

namespace autoplay {

/// Metres between two points over the ground (their heights left out).
inline float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

class Walker {
public:
    /// Metres from a corner at which the walk turns to the next one.
    static constexpr float kCornerReach = 1.2f;
    /// A goal that moved this far since the plan is planned again.
    static constexpr float kReplanMoved = 4.0f;
    /// Seconds between plans while the goal keeps moving.
    static constexpr float kReplanSeconds = 1.0f;
    /// Paths longer than this are run (left Shift held).
    static constexpr float kRunBeyond = 18.0f;

    /// Walks towards `goal` from the feet at `feet`, `dt` seconds after the last call; `pushing`:
    /// the forward key was held since then. Plans when there is no plan yet, the goal moved or the
    /// walk stalls. False when no way leads there: the mesh has no path from here, even a partial
    /// one.
    bool walk(Scene& scene, const Vec3& feet, const Vec3& goal, float dt, bool pushing);
    /// Forgets the plan (the walk ended).
    void stop();

    /// The point to turn towards now (a corner of the path), once walk() found a way.
    std::optional<Vec3> heading() const { return m_heading; }
    /// The path left from the feet to its end, metres.
    float remaining() const { return m_remaining; }
    /// The walk made no headway for a while: this frame is worth a jump over what is in the way.
    bool wantsJump() const { return m_jump; }
    bool planned() const { return m_planned; }
    const NavMeshPath& path() const { return m_path; }

private:
    bool plan(Scene& scene, const Vec3& feet, const Vec3& goal);
    bool stalled() const { return m_stallSeconds > 1.2f; }

    NavMeshPath m_path;
    bool m_planned = false;
    size_t m_corner = 0;
    Vec3 m_goal{0.0f};
    float m_sincePlan = 0.0f;
    std::optional<Vec3> m_heading;
    float m_remaining = 0.0f;
    Vec3 m_lastFeet{0.0f};
    float m_stallSeconds = 0.0f;
    bool m_jump = false;
};

}  // namespace autoplay
}  // namespace hunt
