/*
 * Supplies the navigation tests' terrain and scene text. A static initializer registers a
 * generator that samples hills() into a 61 by 61 grid over 60 m, one sample a metre. navScene()
 * names that heightmap in its JSON, and navGround() evaluates the same hills() at the same grid
 * points, so a test can compare an agent's height with the ground it stands on.
 */
#include "NavTestSupport.h"

#include "platform/content/Heightmap.h"
#include "platform/core/Asset.h"

#include <cmath>
#include <memory>

namespace hunt::testing {

namespace {
float hills(float x, float z) { return 1.5f * std::sin(x / 9.0f) * std::cos(z / 11.0f); }

const bool registered = [] {
    AssetLibrary::registerGenerator("heightmap", "nav_hills", [](const nlohmann::ordered_json&) {
        auto h = std::make_shared<Heightmap>();
        h->size = 60.0f;
        h->resolution = 61;
        for (int j = 0; j < h->resolution; ++j)
            for (int i = 0; i < h->resolution; ++i) h->heights.push_back(hills(float(i), float(j)));
        return std::shared_ptr<Asset>(h);
    });
    return true;
}();
}  // namespace

float navGround(float x, float z) {
    // The collider's triangles, not the smooth formula: the mesh is baked from those.
    int i = int(x), j = int(z);
    float tx = x - float(i), tz = z - float(j);
    float h00 = hills(float(i), float(j)), h10 = hills(float(i + 1), float(j));
    float h01 = hills(float(i), float(j + 1)), h11 = hills(float(i + 1), float(j + 1));
    // Each cell is split along the diagonal from (1, 0) to (0, 1). At tx 0.75, tz 0.5 the sum is
    // 1.25, so the plane through h11 applies: h11 + 0.25 (h01 - h11) + 0.5 (h10 - h11).
    if (tx + tz <= 1.0f) return h00 + (h10 - h00) * tx + (h01 - h00) * tz;
    return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
}

std::string navScene(const std::string& agents, const std::string& wallPosition,
                     const std::string& surfaceFields) {
    return R"({"objects": [
        {"name": "Terrain", "components": [
            {"type": "TerrainCollider", "heightmap": {"heightmap": "nav_hills"}},
            {"type": "NavMeshSurface")" +
           surfaceFields + R"(}]},
        {"name": "Wall", "position": )" +
           wallPosition + R"(, "components": [{"type": "BoxCollider", "size": [2, 8, 24]}]},
        {"name": "Plateau", "position": [50, 0, 50], "components": [{"type": "BoxCollider", "size": [6, 6, 6]}]})" +
           agents + "]}";
}

}  // namespace hunt::testing
