/*
 * Finds the rewriting rule of the generator that made a mesh, has it produce a coarser spec and
 * asks the asset library for that mesh.
 */
#include "platform/render/MeshLod.h"

#include "platform/content/Mesh.h"
#include "platform/core/Log.h"

#include <map>

namespace hunt::render {

namespace {
// Built on first call, so rules can be registered from static initialisers in any order.
std::map<std::string, CoarserSpec>& rules() {
    static std::map<std::string, CoarserSpec> r;
    return r;
}
}  // namespace

bool registerCoarserMesh(const std::string& generator, CoarserSpec rule) {
    rules()[generator] = std::move(rule);
    return true;
}

std::shared_ptr<Mesh> coarserMesh(const Mesh& mesh, int level) {
    const nlohmann::ordered_json& spec = mesh.spec();
    if (level < 1 || !spec.is_object() || !spec.contains("mesh") || !spec["mesh"].is_string()) return nullptr;
    auto it = rules().find(spec["mesh"].get<std::string>());
    if (it == rules().end()) return nullptr;
    nlohmann::ordered_json coarser = it->second(spec, level);
    if (coarser.is_null()) return nullptr;
    // A spec that fails to build is logged and treated like a missing level, so the caller gets
    // null and no exception.
    try {
        return std::dynamic_pointer_cast<Mesh>(AssetLibrary::get("mesh", coarser));
    } catch (const std::exception& e) {
        log::warn("RENDER", "coarser mesh " + coarser.dump() + ": " + e.what());
        return nullptr;
    }
}

}  // namespace hunt::render
