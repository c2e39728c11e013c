#pragma once
// ContentPaths: where the game's content lives (content/ in the source tree; the HUNT_CONTENT_DIR
// environment variable overrides it) and where build-time generated content goes (baked
// navigation meshes).

#include <filesystem>
#include <string>

namespace hunt::content {

std::filesystem::path contentDir();
std::filesystem::path generatedDir();
/// `relative` under the content folder ("scenes/index.json").
std::filesystem::path contentPath(const std::string& relative);

}  // namespace hunt::content
