/*
 * Scene-level shortcuts to the mesh held by the scene's NavMeshWorld; the first call may load or
 * bake it.
 */
#include "platform/nav/Navigation.h"

#include "platform/core/Scene.h"

namespace hunt::nav {

NavMesh* mesh(Scene& scene) { return scene.system<NavMeshWorld>().mesh(); }

bool calculatePath(Scene& scene, const Vec3& from, const Vec3& target, NavMeshPath& path) {
    NavMesh* m = mesh(scene);
    if (!m) {
        path.clear();
        return false;
    }
    return m->calculatePath(from, target, path);
}

bool samplePosition(Scene& scene, const Vec3& point, float maxDistance, NavMeshHit& hit) {
    NavMesh* m = mesh(scene);
    // Cleared first, so a scene without a mesh leaves no earlier hit in it.
    hit = {};
    return m && m->samplePosition(point, maxDistance, hit);
}

}  // namespace hunt::nav
