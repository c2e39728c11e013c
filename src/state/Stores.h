#pragma once
// How the game's components reach the two stores: the engine services the program places at start
// (`engine.emplaceService<SaveStore>(dataDir)`, configured from Settings, and the PrefStore). Game
// code always goes through these two accessors, never through its own copy of a store.

namespace hunt {

class PrefStore;
class SaveStore;

/// The running engine's SaveStore. Asserts when none was placed; without asserts it places an
/// unconfigured store (logged), which reads everything as empty and never touches a file.
SaveStore& saveStore();
/// The running engine's PrefStore. Asserts when none was placed; without asserts it places one that
/// keeps values in memory only (logged).
PrefStore& prefStore();

}  // namespace hunt
