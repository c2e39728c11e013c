#pragma once
// What the game-state tests share beside the store services (StoreServices.h): a scene index of
// the test's own so scene changes have somewhere to go.

#include "StoreServices.h"
#include "TestEngine.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace hunt {
struct control;
}  // namespace hunt

namespace hunt::testing {

/// Replaces the engine's scene index with `scenes` (name, file), in build-index order. A file is
/// written to `dataDir` as {"objects": []} when `file` is a bare name that does not exist there yet;
/// absolute paths are taken as they are.
void installSceneIndex(Engine& engine, const std::filesystem::path& dataDir,
                       const std::vector<std::pair<std::string, std::string>>& scenes);

/// A control layout with awkward floats (tiny, huge, not exact in binary).
control sampleLayout();

}  // namespace hunt::testing
