#include "platform/nav/NavMeshWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

namespace hunt {

NavMeshWorld::NavMeshWorld(Scene& scene) : m_scene(scene) {}

NavMeshWorld::~NavMeshWorld() {
    for (NavMeshAgent* agent : m_agents) agent->m_world = nullptr;
}

NavMesh* NavMeshWorld::mesh() {
    if (!m_attempted) load();
    return m_mesh.get();
}

void NavMeshWorld::load() {
    m_attempted = true;
    NavMeshSurface* surface = m_scene.findObjectOfType<NavMeshSurface>();
    if (!surface) return;
    for (TerrainCollider* ground : m_scene.findObjectsOfType<TerrainCollider>())
        if (ground->enabled()) m_grounds.emplace_back(ground);
    NavBakeSettings settings = surface->settings();
    TriangleList geometry;
    collectNavGeometry(m_scene, *surface, geometry);
    const uint64_t hash = navInputHash(geometry, settings);

    const std::filesystem::path file = navFileFor(m_scene);
    NavMeshData data;
    const bool read = readNavFile(file, data);
    // The build bakes every scene of the game's index (tools/navbake); a bake here would hold the
    // hunt up for a second or more, so such a scene plays with what the build left.
    const bool bakedByTheBuild = m_scene.buildIndex() >= 0;
    if (read && data.inputHash != hash && bakedByTheBuild)
        log::warn("NAV", file.string() + " was baked from another version of " + m_scene.name() +
                             "; the animals walk it as it is until the game is built again");
    if (read && (data.inputHash == hash || bakedByTheBuild)) {
        auto mesh = std::make_unique<NavMesh>();
        if (mesh->load(data)) {
            m_mesh = std::move(mesh);
            m_fromFile = true;
            return;
        }
    }
    if (bakedByTheBuild) {
        log::error("NAV", "no navigation mesh for " + m_scene.name() + ": " + file.string() +
                              " is missing or unreadable; the hunt goes on with its animals standing "
                              "still. Build the game again (cmake --build) to bake it");
        return;
    }
    log::info("NAV", "baking " + m_scene.name() + " at load");
    if (!bakeNavMesh(geometry, settings, data)) return;
    auto mesh = std::make_unique<NavMesh>();
    if (mesh->load(data)) m_mesh = std::move(mesh);
}

float NavMeshWorld::standingHeight(const Vec3& onMesh) const {
    // Farther below the mesh than this, the mesh lies on something else (a rock, a bridge).
    constexpr float kOnTheGround = 0.4f;
    for (const auto& ref : m_grounds) {
        const TerrainCollider* ground = ref.get();
        if (!ground || !ground->heightmap()) continue;
        const Transform& t = ground->transform();
        Vec3 local = t.inverseTransformPoint(onMesh);
        float size = ground->heightmap()->size;
        if (local.x < 0.0f || local.z < 0.0f || local.x > size || local.z > size) continue;
        local.y = ground->surfaceHeight(local.x, local.z);
        float y = t.transformPoint(local).y;
        if (std::abs(onMesh.y - y) <= kOnTheGround) return y;
    }
    return onMesh.y;
}

void NavMeshWorld::onPhase(FramePhase phase, float deltaTime) {
    if (phase != FramePhase::AfterRoutines || deltaTime <= 0.0f || m_agents.empty()) return;
    // Steps may switch agents on or off; walk a copy. Components are only destroyed at the end of
    // the frame, so the copy's pointers stay good; one switched off in between has left the world.
    m_stepping = m_agents;
    for (NavMeshAgent* agent : m_stepping)
        if (agent->m_world == this) agent->step(deltaTime);
}

void NavMeshWorld::add(NavMeshAgent& agent) {
    if (agent.m_world == this) return;
    agent.m_world = this;
    m_agents.push_back(&agent);
}

void NavMeshWorld::remove(NavMeshAgent& agent) {
    if (agent.m_world != this) return;
    agent.m_world = nullptr;
    m_agents.erase(std::remove(m_agents.begin(), m_agents.end(), &agent), m_agents.end());
}

}  // namespace hunt
