#pragma once
// NavMeshWorld: the navigation of one scene (a SceneSystem): its mesh and its agents. The mesh is
// loaded the first time it is needed, at the latest when the scene's NavMeshSurface starts, from
// the build's generated/scenes/<scene>.nav. A scene of the game's index never bakes at load: the
// build bakes it, and when its file is missing the scene runs without a mesh (an error line says
// so), when the file was baked from another version of the scene it is used as it is (a warning).
// Any other scene (a test's, a file from outside the content) bakes there and then when its file
// is missing or no longer matches it ("NAV: baking <scene> at load"). A scene without a
// NavMeshSurface, or without a mesh, has agents that stand still and no path.
//
// Agents move after the routines, before the animators (order 0 of FramePhase::AfterRoutines),
// by the scaled frame time: at time scale 0 nobody moves.

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/nav/NavMesh.h"

#include <memory>
#include <vector>

namespace hunt {

class NavMeshAgent;
class Scene;
class TerrainCollider;

class NavMeshWorld : public SceneSystem {
public:
    explicit NavMeshWorld(Scene& scene);
    ~NavMeshWorld() override;

    /// The scene's mesh, loaded or baked on the first call; null when the scene has none.
    NavMesh* mesh();
    /// True once the mesh came from the .nav file rather than a bake at load.
    bool loadedFromFile() const { return m_fromFile; }

    /// The height an agent at `onMesh` stands at: the mesh's, except where the mesh lies on a
    /// terrain, which gives its exact surface (the mesh floats a voxel or two above what it was
    /// baked from).
    float standingHeight(const Vec3& onMesh) const;

    void onPhase(FramePhase phase, float deltaTime) override;
    int order() const override { return 0; }

    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);

private:
    void load();

    Scene& m_scene;
    std::unique_ptr<NavMesh> m_mesh;
    bool m_attempted = false;
    bool m_fromFile = false;
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshAgent*> m_stepping;
    /// The terrains the mesh was baked from.
    std::vector<Ref<TerrainCollider>> m_grounds;
};

}  // namespace hunt
