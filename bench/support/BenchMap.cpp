/*
 * Builds a seeded hunting ground: the constructor writes a scene file, loads and wakes it, then
 * sets trees and rocks on the terrain through place(). Their positions, headings and the rocks'
 * sizes come from one random sequence, so the order of the draws is part of the map.
 */
#include "BenchMap.h"

#include "platform/content/ContentScenes.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace hunt {

BenchMap::BenchMap(uint32_t seed, bool navigation) : m_random(seed) {
    EventLog::instance().setEcho(false);
    m_engine = std::make_unique<Engine>();
    content::installContent(*m_engine);
    const auto file = std::filesystem::temp_directory_path() / "hunt-bench-map.json";
    std::ofstream(file) << R"({"objects": [{"name": "Terrain", "position": [-200, 0, -200], "components": [
        {"type": "TerrainCollider", "heightmap": {"heightmap": "hills", "size": 400, "resolution": 257,
         "height": 15, "seed": 5}})"
                        << (navigation ? R"(, {"type": "NavMeshSurface"})" : "") << "]}]}";
    m_engine->scenes().loadSceneFile(file.string());
    // Woken, not started: the obstacles go in before the surface bakes.
    m_engine->scenes().processPending();
    m_scene = m_engine->activeScene();
    // place() reads the ground's height through this pointer, so it has to be set before the first
    // tree.
    m_terrain = m_scene->find("Terrain")->getComponent<TerrainCollider>();
    for (int i = 0; i < 300; ++i) {
        auto& c = place("Tree", m_random.range(-190.0f, 190.0f), m_random.range(-190.0f, 190.0f))
                      .addComponent<CapsuleCollider>();
        // Half the height of 10, which puts the capsule's lower end at the object's origin, on the
        // ground.
        c.setCenter({0, 5, 0});
        c.setRadius(0.4f);
        c.setHeight(10.0f);
    }
    for (int i = 0; i < 100; ++i) {
        auto& c = place("Rock", m_random.range(-190.0f, 190.0f), m_random.range(-190.0f, 190.0f))
                      .addComponent<BoxCollider>();
        c.setSize({m_random.range(1.0f, 4.0f), m_random.range(0.5f, 2.0f), m_random.range(1.0f, 4.0f)});
    }
}

// The terrain's corner sits at (-200, -200), so world x = -190 is 10 on the terrain and x = 190 is
// 390.
float BenchMap::ground(float x, float z) const { return m_terrain->surfaceHeight(x + 200, z + 200); }

SceneObject& BenchMap::place(const char* name, float x, float z) {
    SceneObject& o = m_scene->createObject(name);
    o.transform().setPosition({x, ground(x, z), z});
    // The heading takes a draw from the shared sequence, so one extra call shifts everything drawn
    // after it.
    o.transform().setLocalEulerAngles({0, m_random.range(0.0f, 360.0f), 0});
    return o;
}

void BenchMap::settle() { m_engine->runFrame(1.0f / 60.0f); }

}  // namespace hunt
