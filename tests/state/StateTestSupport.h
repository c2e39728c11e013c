#pragma once
// What the game-state tests share: a TestEngine with the program's store services in its data
// folder (Settings from content, a configured SaveStore with cheap key derivation, a PrefStore), and
// a scene index of the test's own so scene changes have somewhere to go.

#include "TestEngine.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace hunt {
struct control;
class PrefStore;
class SaveStore;
class Settings;
}  // namespace hunt

namespace hunt::testing {

/// Places Settings (content/settings.json, then "device.memoryMB" = `memoryMB`), a SaveStore in
/// `dataDir` configured as the program does but with KdfLimits::minimum(), and a PrefStore in `dataDir`.
void installStores(Engine& engine, const std::filesystem::path& dataDir, int memoryMB = 2048);

/// TestEngine options that run installStores.
TestEngineOptions withStores(int memoryMB = 2048);

/// Replaces the engine's scene index with `scenes` (name, file), in build-index order. A file is
/// written to `dataDir` as {"objects": []} when `file` is a bare name that does not exist there yet;
/// absolute paths are taken as they are.
void installSceneIndex(Engine& engine, const std::filesystem::path& dataDir,
                       const std::vector<std::pair<std::string, std::string>>& scenes);

/// A control layout with awkward floats (tiny, huge, not exact in binary).
control sampleLayout();

/// A fresh SaveStore on the same file as the engine's, as the next launch would see it.
std::unique_ptr<SaveStore> reopenSaveStore(const std::filesystem::path& dataDir);

}  // namespace hunt::testing
