#include "platform/procgen/MeshGenerators.h"

#include "platform/core/Asset.h"
#include "platform/core/Log.h"

#include <mutex>

namespace hunt::gen {

std::shared_ptr<Mesh> extractPart(const Mesh& whole, const std::string& name) {
    const MeshPart* part = whole.part(name);
    auto out = std::make_shared<Mesh>();
    if (!part) {
        log::warn("ASSETS", "mesh has no part '" + name + "'; using the whole mesh");
        *out = whole;
        return out;
    }
    // Parts are made of whole faces added one after another, so the part's vertices are the ones
    // its indices name; copy them in order of first use.
    std::vector<int64_t> remap(whole.vertices.size(), -1);
    for (uint32_t k = part->firstIndex; k < part->firstIndex + part->indexCount; ++k) {
        uint32_t v = whole.indices[k];
        if (remap[v] < 0) {
            remap[v] = int64_t(out->vertices.size());
            MeshVertex moved = whole.vertices[v];
            moved.position -= part->pivot;
            out->vertices.push_back(moved);
        }
        out->indices.push_back(uint32_t(remap[v]));
    }
    out->parts.push_back({name, 0, uint32_t(out->indices.size()), Vec3(0.0f)});
    out->finish();
    return out;
}

namespace {

void makeWhole(const MeshMaker& make, const nlohmann::ordered_json& spec, Mesh& mesh) {
    make(mesh, spec);
    mesh.finish();
    // Meshes stay in the library for the program's life: without the room their lists grew into
    // while being built.
    mesh.vertices.shrink_to_fit();
    mesh.indices.shrink_to_fit();
}

/// The part of the library's whole mesh, whose triangles are restored for the copy if need be.
std::shared_ptr<Mesh> partOf(const nlohmann::ordered_json& spec) {
    nlohmann::ordered_json wholeSpec = spec;
    wholeSpec.erase("part");
    auto whole = std::dynamic_pointer_cast<Mesh>(AssetLibrary::get("mesh", wholeSpec));
    // Parts of one whole may be made on several threads at once; its triangles come back for one at a time.
    static std::mutex wholeMeshes;
    std::lock_guard lock(wholeMeshes);
    bool wasReleased = whole->restoreGeometry();
    std::shared_ptr<Mesh> part;
    if (!spec["part"].is_string()) {
        log::warn("ASSETS", spec.dump() + ": 'part' should be a part name; using the whole mesh");
        part = std::make_shared<Mesh>(*whole);
    } else {
        part = extractPart(*whole, spec["part"].get<std::string>());
    }
    if (wasReleased) whole->releaseGeometry();
    return part;
}

}  // namespace

bool registerMeshGenerator(const std::string& name, MeshMaker make) {
    AssetLibrary::allowWorkers("mesh");
    AssetLibrary::registerGenerator(
        "mesh", name, [make](const nlohmann::ordered_json& spec) -> std::shared_ptr<Asset> {
            if (spec.is_object() && spec.contains("part")) {
                auto part = partOf(spec);
                part->setRemake([spec](Mesh& again) {
                    auto fresh = partOf(spec);
                    again.vertices = std::move(fresh->vertices);
                    again.indices = std::move(fresh->indices);
                });
                return part;
            }
            auto mesh = std::make_shared<Mesh>();
            makeWhole(make, spec, *mesh);
            mesh->setRemake([make, spec](Mesh& again) { makeWhole(make, spec, again); });
            return mesh;
        });
    return true;
}

}  // namespace hunt::gen
