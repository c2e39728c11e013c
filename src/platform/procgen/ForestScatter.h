#pragma once
// ForestScatter: fills the InstancedMeshRenderer on its object with plants or stones placed over
// the ground by ScatterPlacement's rules, when the scene wakes. The object stands at the
// heightmap's origin (a child of the terrain object with no offset), so the places, in the
// heightmap's space, are the renderer's local instance positions.
//
//   {"type": "InstancedMeshRenderer", "mesh": {"mesh": "pine", "height": 14}, "material": ...},
//   {"type": "ForestScatter", "heightmap": {"heightmap": "forest", "seed": 7},
//    "rules": {"count": 800, "seed": 3, "woodland": 1, "spacing": 4},
//    "collider": {"template": "tree_trunk"}}
//
// Scatters of one scene share the room on the ground, in the order they wake (file order), and
// leave free the circle of every ScatterKeepOut in the scene (start points, rocks, logs). A
// `collider` template is copied under this object at every place, turned and scaled with it (tree
// trunks that stop the player and the bullets).

#include "platform/content/Heightmap.h"
#include "platform/core/Component.h"
#include "platform/core/SceneSystem.h"
#include "platform/procgen/ScatterPlacement.h"

#include <memory>
#include <vector>

namespace hunt {

/// Keeps scattered plants out of a circle around its object (world X and Z).
class ScatterKeepOut : public Component {
public:
    /// Metres.
    float radius = 3.0f;
};

class ForestScatter : public Component {
public:
    std::shared_ptr<Heightmap> heightmap;
    /// Where the places go: how many, the seed, scale, woodland, water, slope and spacing.
    gen::ScatterRules rules;
    /// Optional template copied at every place.
    Ref<SceneObject> collider;

    void awake() override;
    /// How many places were filled (0 before the scene wakes).
    int placed() const { return m_placed; }

private:
    int m_placed = 0;
};

/// The room on the ground shared by a scene's scatters.
class ScatterRoom : public SceneSystem {
public:
    explicit ScatterRoom(Scene& scene);
    ~ScatterRoom() override;
    gen::ScatterOccupancy& occupancy() { return *m_occupancy; }

private:
    std::unique_ptr<gen::ScatterOccupancy> m_occupancy;
    bool m_keepOutsAdded = false;
    friend class ForestScatter;
};

}  // namespace hunt
