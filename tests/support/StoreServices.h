#pragma once
// StoreServices: the settings and stores a run of the game has, placed on a test engine: the
// shipped settings, a save store configured as the program configures it (with the cheapest key
// derivation, recorded in the file like any other), and a preference store, all in the test's
// data folder.

#include <filesystem>

namespace hunt {
class Engine;
}

namespace hunt::testing {

void installStores(Engine& engine, const std::filesystem::path& dataDir);

}  // namespace hunt::testing
