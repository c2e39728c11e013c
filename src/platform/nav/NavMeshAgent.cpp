#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshWorld.h"

#include <algorithm>
#include <cmath>

namespace hunt {

HUNT_REGISTER_COMPONENT(NavMeshAgent) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("autoBraking", &NavMeshAgent::autoBraking);
    t.property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::setIsStopped);
    t.property("destination", &NavMeshAgent::destinationField, &NavMeshAgent::setDestinationField);
    t.state("remainingDistance", &NavMeshAgent::remainingDistance);
    t.state("hasPath", &NavMeshAgent::hasPath);
    t.state("pathStatus", [](const NavMeshAgent& a) { return std::string(pathStatusName(a.pathStatus())); });
    t.state("pathEnd", &NavMeshAgent::destination);
    t.state("velocity", &NavMeshAgent::velocity);
    t.state("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
    t.method("setDestinationTo", &NavMeshAgent::setDestinationTo);
    t.method("resetPath", &NavMeshAgent::resetPath);
}

namespace {
/// Within this of the stopping point the agent has arrived, metres.
constexpr float kArrived = 1e-4f;
/// Moves of the object by more than this since the agent's last step were made by game code.
constexpr float kMovedByCode = 1e-3f;
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (m_world) m_world->remove(*this);
}

NavMeshWorld& NavMeshAgent::world() { return m_world ? *m_world : scene().system<NavMeshWorld>(); }

NavMesh* NavMeshAgent::mesh() {
    if (m_world) return m_world->mesh();
    Scene* scene = object().scene();
    return scene ? scene->system<NavMeshWorld>().mesh() : nullptr;
}

void NavMeshAgent::onEnable() { scene().system<NavMeshWorld>().add(*this); }

void NavMeshAgent::onDisable() {
    if (m_world) m_world->remove(*this);
}

bool NavMeshAgent::place(const Vec3& position) {
    NavMesh* navMesh = mesh();
    Vec3 onMesh;
    m_poly = navMesh ? navMesh->nearest(position, NavMesh::kSearchExtent, onMesh) : 0;
    if (!m_poly) return false;
    m_position = onMesh;
    transform().setPosition(Vec3(onMesh.x, world().standingHeight(onMesh), onMesh.z));
    m_written = transform().position();
    return true;
}

void NavMeshAgent::followObject() {
    Vec3 now = transform().position();
    if (glm::length(now - m_written) <= kMovedByCode) return;
    if (!place(now) || !m_hasPath) return;
    NavMeshPath path;
    NavPoly endPoly = mesh()->nearest(m_target, NavMesh::kSearchExtent, m_target);
    mesh()->findPath(m_poly, m_position, endPoly, m_target, path);
    if (path.status == NavMeshPathStatus::Invalid)
        resetPath();
    else
        takePath(path);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    NavMesh* navMesh = mesh();
    if (!navMesh) return false;
    if (!m_poly) {
        if (!place(transform().position())) return false;
    } else {
        followObject();
    }
    Vec3 end;
    NavPoly endPoly = navMesh->nearest(target, NavMesh::kSearchExtent, end);
    if (!endPoly) return false;
    NavMeshPath path;
    navMesh->findPath(m_poly, m_position, endPoly, end, path);
    if (path.status == NavMeshPathStatus::Invalid) return false;
    m_target = end;
    m_pending = false;
    takePath(path);
    return true;
}

void NavMeshAgent::setDestinationTo(SceneObject* target) {
    if (target) setDestination(target->transform().position());
}

void NavMeshAgent::takePath(const NavMeshPath& path) {
    // The first corner is where the agent stands.
    m_corners.assign(path.corners.begin() + (path.corners.size() > 1 ? 1 : 0), path.corners.end());
    if (m_corners.empty()) m_corners.push_back(m_position);
    m_after.assign(m_corners.size(), 0.0f);
    for (size_t i = m_corners.size() - 1; i-- > 0;)
        m_after[i] = m_after[i + 1] + glm::length(m_corners[i + 1] - m_corners[i]);
    m_next = 0;
    m_status = path.status;
    m_hasPath = true;
    m_arrived = false;
}

Vec3 NavMeshAgent::destination() const {
    if (m_hasPath || m_pending) return m_target;
    return m_poly ? m_position : transform().position();
}

float NavMeshAgent::remainingDistance() const {
    if (!m_hasPath || m_corners.empty()) return 0.0f;
    float left = glm::length(m_corners[m_next] - m_position) + m_after[m_next];
    // Stopped at the stopping distance: exactly there, whatever the rounding of the last step.
    return m_arrived ? std::min(left, stoppingDistance) : left;
}

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    if (!m_hasPath) return {};
    return {m_corners.begin() + std::ptrdiff_t(m_next), m_corners.end()};
}

void NavMeshAgent::setIsStopped(bool stopped) {
    m_isStopped = stopped;
    if (stopped) {
        m_speed = 0.0f;
        m_velocity = Vec3(0.0f);
    }
}

bool NavMeshAgent::warp(const Vec3& position) {
    resetPath();
    return place(position);
}

void NavMeshAgent::resetPath() {
    m_hasPath = false;
    m_pending = false;
    m_arrived = false;
    m_status = NavMeshPathStatus::Invalid;
    m_corners.clear();
    m_after.clear();
    m_next = 0;
    m_speed = 0.0f;
    m_velocity = Vec3(0.0f);
}

bool NavMeshAgent::calculatePath(const Vec3& target, NavMeshPath& path) {
    NavMesh* navMesh = mesh();
    if (!navMesh) {
        path.clear();
        return false;
    }
    return navMesh->calculatePath(m_poly ? m_position : transform().position(), target, path);
}

namespace {
/// Metres (or degrees) per second past any agent's; keeps products with the frame time finite.
constexpr float kFastest = 1e6f;

/// A rate from 0 to kFastest; what is not a number counts as 0.
float rate(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, kFastest) : 0.0f; }
}  // namespace

void NavMeshAgent::step(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    NavMesh* navMesh = mesh();
    if (!navMesh) return;
    if (m_pending) {
        // One try: a destination off the mesh is refused as it would be at once.
        m_pending = false;
        setDestination(m_target);
    }
    if (!m_poly) {
        if (!place(transform().position())) return;
    } else {
        followObject();
    }
    m_velocity = Vec3(0.0f);
    if (!m_hasPath || m_isStopped) {
        m_speed = 0.0f;
        return;
    }
    float left = glm::length(m_corners[m_next] - m_position) + m_after[m_next];
    float toGo = left - stoppingDistance;
    if (toGo <= kArrived) {
        m_speed = 0.0f;
        m_arrived = true;
        return;
    }
    m_arrived = false;
    // Fields a script may set to anything finite: the sums below stay finite whatever they hold.
    const float maxSpeed = rate(speed);
    const float accel = rate(acceleration);
    float wanted = maxSpeed;
    // Braking from v to 0 at `acceleration` takes v^2 / 2a metres.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * accel * toGo));
    m_speed = moveTowards(m_speed, wanted, accel * deltaTime);
    float travel = std::min(m_speed * deltaTime, toGo);
    if (travel <= 0.0f) return;

    Vec3 goal = m_position;
    for (float rest = travel; rest > 0.0f;) {
        Vec3 corner = m_corners[m_next];
        float d = glm::length(corner - goal);
        if (d > rest) {
            goal += (corner - goal) * (rest / d);
            break;
        }
        goal = corner;
        rest -= d;
        if (m_next + 1 == m_corners.size()) break;
        ++m_next;
    }
    Vec3 previous = m_position;
    Vec3 reached;
    if (!isFinite(goal)) return;
    m_poly = navMesh->moveAlong(m_poly, m_position, goal, reached);
    float y;
    reached.y = navMesh->height(m_poly, reached, y) ? y : goal.y;
    m_position = reached;
    if (travel >= toGo) {
        m_arrived = true;
        m_speed = 0.0f;
    }
    writeTransform(previous, deltaTime);
}

void NavMeshAgent::writeTransform(const Vec3& previous, float deltaTime) {
    Transform& t = transform();
    Vec3 moved = m_position - previous;
    m_velocity = moved / deltaTime;
    Vec3 flat(moved.x, 0.0f, moved.z);
    // A negative turning speed would swing past the target and on; none that large is meant.
    const float turn = rate(angularSpeed) * deltaTime;
    if (glm::length(flat) > 1e-6f) t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), turn));
    t.setPosition(Vec3(m_position.x, world().standingHeight(m_position), m_position.z));
    m_written = t.position();
}

Json NavMeshAgent::destinationField() const {
    // Only a destination not yet taken: a copy of a walking agent does not inherit its errand.
    if (!m_pending) return nullptr;
    return Json::array({m_target.x, m_target.y, m_target.z});
}

void NavMeshAgent::setDestinationField(Json value) {
    if (value.is_null()) {
        resetPath();
        return;
    }
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw FieldError("expected [x, y, z] or null, got " + value.dump());
    Vec3 target(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    Scene* scene = awoken() ? object().scene() : nullptr;
    if (scene && scene->live()) {
        setDestination(target);
    } else {
        // Content sets it while the scene is built; the agent takes it at its first step.
        m_target = target;
        m_pending = true;
    }
}

}  // namespace hunt
