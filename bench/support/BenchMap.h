#pragma once
// BenchMap: the hunting map the navigation and physics benchmarks share, loaded through the
// engine: 400 m of hills (a TerrainCollider, and a NavMeshSurface when asked), 300 trees
// (capsules) and 100 rocks (boxes) placed from a seed. The scene is woken but not started, so
// anything a benchmark adds before settle() is in the world, and in the navigation mesh, from the
// first frame on.
//
//   BenchMap map(11, true);
//   map.place("Agent", 10, 20).addComponent<NavMeshAgent>();
//   map.settle();

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <memory>

namespace hunt {

class BenchMap {
public:
    /// `seed` places the trees and rocks and goes on serving random(); `navigation` adds the
    /// surface the mesh is baked from.
    BenchMap(uint32_t seed, bool navigation);

    Engine& engine() { return *m_engine; }
    Scene& scene() { return *m_scene; }
    Random& random() { return m_random; }
    TerrainCollider& terrain() { return *m_terrain; }

    /// The ground's height at world (x, z), both within ±200 m.
    float ground(float x, float z) const;
    /// A new object standing on the ground at (x, z), turned at random about the vertical.
    SceneObject& place(const char* name, float x, float z);
    /// Runs the first frame: the scene starts, the mesh (if any) bakes.
    void settle();

private:
    std::unique_ptr<Engine> m_engine;
    Scene* m_scene = nullptr;
    TerrainCollider* m_terrain = nullptr;
    Random m_random;
};

}  // namespace hunt
