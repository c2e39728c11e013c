#pragma once
// StoreServices: the settings and stores a run of the game has, placed on a test engine: the
// shipped settings, a save store configured as the program configures it (with the cheapest key
// derivation, recorded in the file like any other), and a preference store, all in the test's
// data folder.

#include "TestEngine.h"

#include <filesystem>
#include <memory>

namespace hunt {
class Engine;
class SaveStore;
}  // namespace hunt

namespace hunt::testing {

void installStores(Engine& engine, const std::filesystem::path& dataDir);

/// TestEngine options that run installStores.
TestEngineOptions withStores();

/// A fresh SaveStore on the same file as the engine's, as the next launch would see it.
std::unique_ptr<SaveStore> reopenSaveStore(const std::filesystem::path& dataDir);

}  // namespace hunt::testing
