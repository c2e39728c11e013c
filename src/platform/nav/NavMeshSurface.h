#pragma once
// NavMeshSurface: marks a scene that has a navigation mesh and holds how it is baked. The mesh is
// baked from the scene's walkable geometry: terrain heights and every other collider that is
// switched on, on a shown object. Left out: colliders that ride on a dynamic rigid body, objects
// carrying a NavMeshAgent (and everything below them), objects whose tag is in `excludeTags` or
// whose layer is outside `includeLayers`. Ground under `waterLevel` (a lake's bed) is no way.
//
// The build bakes each scene that has one (tools/navbake) to generated/scenes/<scene>.nav, again
// whenever the scene, a prefab or the program changed; when the scene starts, the mesh is read from
// there (NavMeshWorld.h says what happens without the file).

#include "platform/core/Component.h"
#include "platform/core/Layers.h"

#include <string>
#include <vector>

namespace hunt {

/// How a navigation mesh is baked. Lengths in metres, angles in degrees.
struct NavBakeSettings {
    float agentRadius = 0.5f;
    float agentHeight = 1.8f;
    /// Highest step an agent walks up.
    float agentClimb = 0.6f;
    /// Steepest walkable slope.
    float agentSlope = 40.0f;
    /// Size of the voxels the scene is sampled with, across and up.
    float cellSize = 0.4f;
    float cellHeight = 0.1f;
    /// Cells along a side of one tile of the mesh.
    int tileSize = 64;
    /// World height of standing water: ground wholly below it is not walkable. Default: no water.
    float waterLevel = -1.0e6f;
};

class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 1.8f;
    float agentClimb = 0.6f;
    float agentSlope = 40.0f;
    float cellSize = 0.4f;
    float cellHeight = 0.1f;
    int tileSize = 64;
    float waterLevel = -1.0e6f;
    /// Layers whose colliders count. Default: all.
    LayerMask includeLayers = layers::kEverything;
    /// Objects with these tags, and everything below them, are left out (animals, the player).
    std::vector<std::string> excludeTags{"animal", "animalhead", "Player"};

    NavBakeSettings settings() const;

    /// Loads (or bakes) the scene's mesh once every object of the scene has woken.
    void start() override;
};

}  // namespace hunt
