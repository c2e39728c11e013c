#pragma once
// MeshGenerators: how the procedural meshes join the asset library. Every mesh generator here
// also serves one part on its own: {"mesh": "wolf", "part": "leg_fl"} is that part alone, moved so
// its pivot is the origin, ready for a child object placed at the pivot and turned by a rig.

#include "platform/content/Mesh.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace hunt::gen {

using MeshMaker = std::function<void(Mesh& mesh, const nlohmann::ordered_json& spec)>;

/// Registers `make` as the mesh generator `name`; bounds and the "part" parameter are handled
/// here. Returns true, for use in a static initialiser.
bool registerMeshGenerator(const std::string& name, MeshMaker make);

/// The part `name` of `whole` alone, its pivot moved to the origin. An unknown part is bad data:
/// logged, and the whole mesh comes back.
std::shared_ptr<Mesh> extractPart(const Mesh& whole, const std::string& name);

}  // namespace hunt::gen
