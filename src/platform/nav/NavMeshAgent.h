#pragma once
// NavMeshAgent: walks its object over the scene's navigation mesh. Given a destination it takes
// the path at once (so the remaining distance is right in the same frame), speeds up to `speed`
// at `acceleration`, slows down to stop `stoppingDistance` short of the end, keeps its object on
// the mesh surface and turns it (about the vertical only) towards where it goes, at most
// `angularSpeed` degrees a second. A switched-off agent, or one on a hidden object, stands where
// it is and keeps its path for when it is switched on again.
//
// The agent takes its place on the mesh at the first step or destination: the nearest point of
// the mesh within NavMesh::kSearchExtent of its object. If game code moves the object, the agent
// starts from the new place (and takes a new path to its destination).

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshPath.h"

#include <vector>

namespace hunt {

class NavMeshWorld;

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    /// Top speed, metres per second. Default 3.5.
    float speed = 3.5f;
    /// Metres per second squared, speeding up and braking. Default 8.
    float acceleration = 8.0f;
    /// Turning speed, degrees per second. Default 120.
    float angularSpeed = 120.0f;
    /// How far short of the path's end the agent stops, metres. Default 0.
    float stoppingDistance = 0.0f;
    /// Brakes in time to stop at the stopping distance; without it the agent stops dead there.
    bool autoBraking = true;

    /// Takes a path to the point of the mesh nearest to `target`. False, with the path left as it
    /// was, when `target` or the agent is off the mesh. A target that cannot be reached gives a
    /// partial path to the nearest reachable point, and true.
    bool setDestination(const Vec3& target);
    /// setDestination to the object's position (for content and the runner).
    void setDestinationTo(SceneObject* target);
    /// Where the path leads (the point on the mesh); the agent's position without a path.
    Vec3 destination() const;
    /// Metres left along the path; 0 without a path and once arrived.
    float remainingDistance() const;
    bool hasPath() const { return m_hasPath; }
    /// Paths are computed at once, so never pending.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return m_status; }
    /// The corners still ahead, the next one first.
    std::vector<Vec3> pathCorners() const;
    /// Stops the agent where it is, keeping its path; false moves it on along that path.
    bool isStopped() const { return m_isStopped; }
    void setIsStopped(bool stopped);
    /// World velocity of the last step, metres per second.
    Vec3 velocity() const { return m_velocity; }
    /// Places the agent (and its object) on the mesh at the point nearest to `position`; drops
    /// its path. False when there is no mesh near `position`.
    bool warp(const Vec3& position);
    void resetPath();
    bool isOnNavMesh() const { return m_poly != 0; }
    /// A path from the agent to `target` without following it. True when complete.
    bool calculatePath(const Vec3& target, NavMeshPath& path);

    void onEnable() override;
    void onDisable() override;

    /// One step of `deltaTime` scaled seconds (called by NavMeshWorld).
    void step(float deltaTime);

    // Content and the runner set the destination as a point: {"destination": [x, y, z]}. Set on a
    // running agent it is taken at once; set in a scene file, at the agent's first step. It reads
    // null once taken, so copies of an agent do not inherit its errand; null sets none.
    Json destinationField() const;
    void setDestinationField(Json value);

private:
    friend class NavMeshWorld;
    NavMesh* mesh();
    NavMeshWorld& world();
    /// Takes the agent's place on the mesh at `position`; false when there is no mesh there.
    bool place(const Vec3& position);
    /// Notices game code moving the object since the last step.
    void followObject();
    void takePath(const NavMeshPath& path);
    void writeTransform(const Vec3& previous, float deltaTime);

    NavMeshWorld* m_world = nullptr;
    NavPoly m_poly = 0;
    /// Where the agent is on the mesh; its object stands at NavMeshWorld::standingHeight of it.
    Vec3 m_position{0.0f};
    /// The object's position as the agent last left it.
    Vec3 m_written{0.0f};
    bool m_hasPath = false;
    bool m_arrived = false;
    bool m_isStopped = false;
    NavMeshPathStatus m_status = NavMeshPathStatus::Invalid;
    /// Corners after the start; m_next is the one walked towards.
    std::vector<Vec3> m_corners;
    /// m_after[i]: length of the path from corner i to the end.
    std::vector<float> m_after;
    size_t m_next = 0;
    Vec3 m_target{0.0f};
    float m_speed = 0.0f;
    Vec3 m_velocity{0.0f};
    /// A destination set before the agent could take it (from content, before the scene runs).
    bool m_pending = false;
};

}  // namespace hunt
