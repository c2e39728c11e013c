#pragma once
// How the game's components reach the two stores: the engine services the program places at start
// (`engine.emplaceService<SaveStore>(dataDir)`, configured from Settings, and the PrefStore). Game
// code always goes through these two accessors, never through its own copy of a store.

namespace hunt {

class PrefStore;
class SaveStore;

/// The running engine's SaveStore. A run without one is a fault of the program's start: the engine
/// says which service is missing and stops, rather than quietly saving nothing.
SaveStore& saveStore();
/// The running engine's PrefStore, placed with the SaveStore.
PrefStore& prefStore();

}  // namespace hunt
