#pragma once
// Navigation: paths over a scene's navigation mesh, and the agents that walk them.
//
//   NavMeshPath path;
//   while (!navmeshAgent->calculatePath(point, path)) point = drawAnother();
//   navmeshAgent->setDestination(point);
//   if (navmeshAgent->remainingDistance() <= navmeshAgent->stoppingDistance + 0.02f) ...   // arrived
//
// A scene has a mesh when it carries a NavMeshSurface (bake settings, what is walkable); the build
// bakes it with tools/navbake and the scene reads it when it starts (NavMeshWorld.h). Points are
// found on the mesh within NavMesh::kSearchExtent (2 m across, 4 m up and down).

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"

namespace hunt {
class Scene;
}

namespace hunt::nav {

/// The scene's mesh (loaded or baked on first use), or null when the scene has none.
NavMesh* mesh(Scene& scene);
/// A path between two points of the scene's mesh. True only for a complete path.
bool calculatePath(Scene& scene, const Vec3& from, const Vec3& target, NavMeshPath& path);
/// The nearest point of the mesh within `maxDistance` of `point`.
bool samplePosition(Scene& scene, const Vec3& point, float maxDistance, NavMeshHit& hit);

}  // namespace hunt::nav
