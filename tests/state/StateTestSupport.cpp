#include "StateTestSupport.h"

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
    std::ofstream(indexFile) << index.dump(2);
    engine.scenes().setSource(
        std::make_unique<content::ContentScenes>(engine.service<content::TemplateLibrary>(), indexFile));
}

}  // namespace hunt::testing
