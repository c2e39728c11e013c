#pragma once
// MeshLod: coarser copies of a generated mesh, for drawing it far away. A generator that can make
// its own coarser meshes (the terrain, with fewer samples a cell) says how by rewriting its spec
// for a level; the copy is then an ordinary asset of the library. Meshes without such a rule are
// drawn as they are (instanced props have the renderer's clustering instead, MeshSimplify.h).

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace hunt {
class Mesh;
}

namespace hunt::render {

/// The generator parameters of the copy of `spec` at `level` (1: the first coarser), or null when there is
/// none.
using CoarserSpec = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& spec, int level)>;

/// Registers the rule of the mesh generator `generator`. Returns true, for a static initialiser.
bool registerCoarserMesh(const std::string& generator, CoarserSpec rule);

/// `mesh`'s copy at `level`, made by the library on first use; null when its generator has no rule
/// or the rule has no such level.
std::shared_ptr<Mesh> coarserMesh(const Mesh& mesh, int level);

}  // namespace hunt::render
