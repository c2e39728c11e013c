/*
 * Builds a scene index on disk for a test and hands it to the engine, and supplies a fixed control
 * layout. Missing scene files are written first, then the index, and only then is the engine given
 * a source that reads it. An existing file is left alone, so a test can place its own scene
 * beforehand.
 */
#include "StateTestSupport.h"

#include "state/control.h"

#include "platform/content/ContentScenes.h"
#include "platform/content/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace hunt::testing {

void installSceneIndex(Engine& engine, const std::filesystem::path& dataDir,
                       const std::vector<std::pair<std::string, std::string>>& scenes) {
    nlohmann::ordered_json index = {{"scenes", nlohmann::ordered_json::array()}};
    for (const auto& [name, file] : scenes) {
        index["scenes"].push_back({{"name", name}, {"file", file}});
        const std::filesystem::path path = dataDir / file;
        if (!std::filesystem::path(file).is_absolute() && !std::filesystem::exists(path)) {
            std::ofstream(path) << R"({"objects": []})";
        }
    }
    const std::filesystem::path indexFile = dataDir / "index.json";
    // The temporary stream closes here, so the index is complete before ContentScenes is given its
    // path.
    std::ofstream(indexFile) << index.dump(2);
    engine.scenes().setSource(
        std::make_unique<content::ContentScenes>(engine.service<content::TemplateLibrary>(), indexFile));
}

control sampleLayout() {
    control c;
    c.shoot = {540.5f, -260.25f, 150, 150};
    c.aim = {-1e-7f, 3.4e38f, 0.1f, 1.0f / 3.0f};
    c.holdbreath = {1, 2, 3, 4};
    c.nmode = {5, 6, 7, 8};
    c.pause = {-9, -10, 11, 12};
    c.zoom = {600, 0, 40, 300};
    c.sensitivity = 0.7f;
    return c;
}

}  // namespace hunt::testing
