/*
 * Provides what the physics tests' scene JSON refers to by name. The CollisionProbe component and
 * the generators for a flat heightmap, a hilly one and a square mesh are registered during static
 * initialization, so a test only has to wrap its object entries with sceneWith() and load the
 * result.
 */
#include "PhysicsTestSupport.h"

#include "platform/content/Heightmap.h"
#include "platform/content/Mesh.h"
#include "platform/core/Asset.h"
#include "platform/core/TypeRegistry.h"

#include <cmath>

namespace hunt {
using testing::CollisionProbe;
HUNT_REGISTER_COMPONENT(CollisionProbe) {}
}  // namespace hunt

namespace hunt::testing {

namespace {
std::shared_ptr<Asset> makeHeightmap(const nlohmann::ordered_json& params, bool hills) {
    auto h = std::make_shared<Heightmap>();
    h->size = params.value("size", 100.0f);
    h->resolution = params.value("resolution", 65);
    float height = params.value("height", 2.0f);
    h->heights.resize(size_t(h->resolution) * size_t(h->resolution));
    for (int j = 0; j < h->resolution; ++j) {
        for (int i = 0; i < h->resolution; ++i) {
            float x = float(i) * h->spacing(), z = float(j) * h->spacing();
            // For hills, `height` is the swing around a base of 2, so 3 gives heights between -1
            // and 5. For flat ground it is the surface height itself.
            h->heights[size_t(j * h->resolution + i)] =
                hills ? 2.0f + height * std::sin(x / 10.0f) * std::cos(z / 10.0f) : height;
        }
    }
    return h;
}

std::shared_ptr<Asset> makeSquare(const nlohmann::ordered_json& params) {
    auto m = std::make_shared<Mesh>();
    float s = params.value("size", 4.0f) * 0.5f;
    // By the right-hand rule this corner order makes the square face upwards.
    m->addQuad({-s, 0, -s}, {-s, 0, s}, {s, 0, s}, {s, 0, -s}, Color(1.0f));
    m->finish();
    return m;
}

const bool registered = [] {
    AssetLibrary::registerGenerator("heightmap", "test_flat",
                                    [](auto& s) { return makeHeightmap(s, false); });
    AssetLibrary::registerGenerator("heightmap", "test_hills",
                                    [](auto& s) { return makeHeightmap(s, true); });
    AssetLibrary::registerGenerator("mesh", "test_square", makeSquare);
    return true;
}();
}  // namespace

std::string sceneWith(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

}  // namespace hunt::testing
