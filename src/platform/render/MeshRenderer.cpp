/*
 * Decides which material each slot of a renderer draws with, computes world bounds and stores part
 * poses. Every slot has a shared material and may have an own copy, kept in two parallel lists;
 * drawMaterial prefers the own copy, then the shared one, then a common white default. Setting a
 * shared material therefore drops the own copy in its slot. Poses are stored by part index, and
 * parts without an entry count as identity.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/content/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

#include <cassert>
#include <cmath>

namespace hunt {

Bounds Bounds::transformed(const Vec3& localMin, const Vec3& localMax, const Mat4& m) {
    // Centre and half-size through the absolute matrix: exact for boxes, no corner loop.
    Vec3 c = (localMin + localMax) * 0.5f, e = (localMax - localMin) * 0.5f;
    Vec3 wc = Vec3(m * Vec4(c, 1.0f));
    // Each world axis sums the absolute share of every local axis. Half-sizes (1, 1, 1) turned 45
    // degrees about Y give 0.707 + 0.707 = 1.41 on X and Z, and 1 on Y.
    Vec3 we;
    for (int i = 0; i < 3; ++i)
        we[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
    return Bounds{wc - we, wc + we};
}

namespace {
// One object serves every renderer without a material, so it must not be changed; material()
// clones it first.
std::shared_ptr<Material> defaultMaterial() {
    static std::shared_ptr<Material> white = std::make_shared<Material>("standard");
    return white;
}
}  // namespace

void MeshRenderer::onEnable() { scene().system<RenderWorld>().meshRenderers.add(this); }
void MeshRenderer::onDisable() { scene().system<RenderWorld>().meshRenderers.remove(this); }

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return m_shared.empty() ? nullptr : m_shared[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (m_shared.empty()) m_shared.resize(1);
    m_shared[0] = std::move(material);
    // Otherwise the old own copy would go on hiding the new shared material. A pointer obtained
    // earlier from material() stays valid but no longer affects this renderer.
    if (!m_instances.empty()) m_instances[0] = nullptr;
}

void MeshRenderer::setSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    m_shared = materials;
    m_instances.clear();
}

std::shared_ptr<Material> MeshRenderer::material() {
    // At least one slot is needed even with no shared material. The other slots stay null and keep
    // drawing their shared material.
    if (m_instances.empty()) m_instances.resize(std::max<size_t>(1, m_shared.size()));
    if (!m_instances[0]) {
        std::shared_ptr<Material> base = sharedMaterial() ? sharedMaterial() : defaultMaterial();
        m_instances[0] = base->clone();
    }
    return m_instances[0];
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    if (m_instances.empty()) m_instances.resize(std::max<size_t>(1, m_shared.size()));
    // Null gives up the own copy, so the shared material shows again.
    m_instances[0] = std::move(material);
}

std::shared_ptr<Material> MeshRenderer::drawMaterial(size_t index) const {
    if (index < m_instances.size() && m_instances[index]) return m_instances[index];
    if (index < m_shared.size() && m_shared[index]) return m_shared[index];
    return defaultMaterial();
}

Bounds MeshRenderer::worldBounds() const {
    const Mat4& m = transform().localToWorld();
    // Without a mesh the box shrinks to a point at the object's position.
    if (!mesh) return Bounds{Vec3(m[3]), Vec3(m[3])};
    Vec3 pad(boundsPadding());
    // Padding is added before the transform and so scales with the object: 0.5 at scale 2 reaches
    // 1 unit further in the world.
    return Bounds::transformed(mesh->boundsMin - pad, mesh->boundsMax + pad, m);
}

int SkinnedMeshRenderer::partIndex(const std::string& name) const {
    if (!mesh) return -1;
    for (size_t i = 0; i < mesh->parts.size(); ++i)
        if (mesh->parts[i].name == name) return int(i);
    return -1;
}

void SkinnedMeshRenderer::setPartPose(int index, const Mat4& modelSpace) {
    assert(index >= 0 && index < kMaxParts && "SkinnedMeshRenderer::setPartPose: part index out of range");
    // Valid indices are 0 to 30. Where asserts are compiled out, others are ignored.
    if (index < 0 || index >= kMaxParts) return;
    // Posing part 5 first makes six entries, with 0 to 4 at identity.
    if (size_t(index) >= m_poses.size()) m_poses.resize(size_t(index) + 1, Mat4(1.0f));
    m_poses[size_t(index)] = modelSpace;
}

// A name the mesh lacks is ignored, as is any name while there is no mesh.
void SkinnedMeshRenderer::setPartPose(const std::string& name, const Mat4& modelSpace) {
    int i = partIndex(name);
    if (i >= 0) setPartPose(i, modelSpace);
}

Mat4 SkinnedMeshRenderer::partPose(int index) const {
    return index >= 0 && size_t(index) < m_poses.size() ? m_poses[size_t(index)] : Mat4(1.0f);
}

HUNT_REGISTER_COMPONENT(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh);
    // Both properties write the shared list: "material" touches slot 0 alone, while "materials"
    // replaces every slot.
    t.property("material", &MeshRenderer::sharedMaterial, &MeshRenderer::setSharedMaterial);
    t.property("materials", &MeshRenderer::sharedMaterials, &MeshRenderer::setSharedMaterials);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
    t.state("worldBounds", [](const MeshRenderer& r) {
        const Bounds b = r.worldBounds();
        return Json{{"min", FieldCodec<Vec3>::write(b.min)}, {"max", FieldCodec<Vec3>::write(b.max)}};
    });
}

HUNT_REGISTER_COMPONENT(SkinnedMeshRenderer) {
    t.base<MeshRenderer>();
    t.field("boundsMargin", &SkinnedMeshRenderer::boundsMargin);
}

}  // namespace hunt
