#include "autoplay/Walker.h"

#include "platform/nav/Navigation.h"

namespace hunt::autoplay {

bool Walker::plan(Scene& scene, const Vec3& feet, const Vec3& goal) {
    m_goal = goal;
    m_sincePlan = 0.0f;
    m_corner = 1;
    m_stallSeconds = 0.0f;
    // A partial path still leads nearer; only a start or goal off the mesh leaves no way at all.
    nav::calculatePath(scene, feet, goal, m_path);
    m_planned = m_path.status != NavMeshPathStatus::Invalid && m_path.corners.size() >= 2;
    return m_planned;
}

bool Walker::walk(Scene& scene, const Vec3& feet, const Vec3& goal, float dt, bool pushing) {
    m_sincePlan += dt;
    const bool moved = flatDistance(goal, m_goal) > kReplanMoved ||
                       (m_sincePlan > kReplanSeconds && flatDistance(goal, m_goal) > 0.5f);
    m_jump = stalled();
    if (!m_planned || moved || m_jump) {
        if (!plan(scene, feet, goal)) {
            m_heading.reset();
            return false;
        }
    }
    // Corners within reach are passed.
    while (m_corner + 1 < m_path.corners.size() &&
           flatDistance(feet, m_path.corners[m_corner]) < kCornerReach)
        ++m_corner;
    const Vec3 corner = m_path.corners[m_corner];
    m_heading = corner;
    m_remaining = flatDistance(feet, corner);
    for (size_t i = m_corner + 1; i < m_path.corners.size(); ++i)
        m_remaining += flatDistance(m_path.corners[i - 1], m_path.corners[i]);
    // Headway is measured over the ground; a walk that keeps its place is stalling.
    if (dt > 0.0f) {
        const float speed = flatDistance(feet, m_lastFeet) / dt;
        m_stallSeconds = pushing && speed < 0.4f ? m_stallSeconds + dt : 0.0f;
    }
    m_lastFeet = feet;
    return true;
}

void Walker::stop() {
    m_planned = false;
    m_heading.reset();
    m_stallSeconds = 0.0f;
    m_path.clear();
}

}  // namespace hunt::autoplay
