#pragma once
// MeshRenderer: draws a mesh at its object's place with a material. Renderers that share a mesh and
// a material are drawn together in one instanced call, so a field of identical rocks costs one.
//
// Materials: `sharedMaterial()` is the asset every renderer naming the same spec shares;
// `material()` gives this renderer its own copy, made on first access, so that changing it (the
// emission keyword of night vision, a colour) affects this renderer alone.
//
// SkinnedMeshRenderer: a mesh with named parts (legs, head, a rifle's bolt) posed by the animator:
// each part has a model-space matrix, all drawn in one call.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace hunt {

class Material;
class Mesh;
class SkinnedMeshRenderer;

/// World-space axis-aligned box.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    /// The box around `local` moved by `m`.
    static Bounds transformed(const Vec3& localMin, const Vec3& localMax, const Mat4& m);
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The shared material (the one named in content). Null draws with a plain white material.
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: a copy of the shared one, made on first access.
    std::shared_ptr<Material> material();
    /// Replaces this renderer's own material.
    void setMaterial(std::shared_ptr<Material> material);
    /// Every material: index 0 is the main one; further ones draw the mesh again over it.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_shared; }
    void setSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    /// What draws: the own copy when there is one, else the shared material.
    std::shared_ptr<Material> drawMaterial(size_t index = 0) const;
    size_t materialCount() const { return m_shared.empty() ? 1 : m_shared.size(); }

    /// World bounds of the mesh at the object's current place.
    Bounds worldBounds() const;
    /// Itself when it poses parts (the renderer draws those with their part matrices).
    virtual const SkinnedMeshRenderer* asSkinned() const { return nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    /// Extra room around the mesh's bounds (posed parts reach beyond the rest pose).
    virtual float boundsPadding() const { return 0.0f; }

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
    std::vector<std::shared_ptr<Material>> m_shared;
    std::vector<std::shared_ptr<Material>> m_instances;
};

class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// Most parts one mesh may pose.
    static constexpr int kMaxParts = 31;
    /// Metres added around the rest-pose bounds for culling.
    float boundsMargin = 0.5f;

    /// Index of a part of the mesh by name, or -1.
    int partIndex(const std::string& name) const;
    /// A part's pose in the mesh's own space (identity: as modelled).
    void setPartPose(int index, const Mat4& modelSpace);
    void setPartPose(const std::string& name, const Mat4& modelSpace);
    Mat4 partPose(int index) const;
    void resetPose() { m_poses.clear(); }
    /// Poses per part in mesh order; shorter than the parts list means identity for the rest.
    const std::vector<Mat4>& partPoses() const { return m_poses; }
    const SkinnedMeshRenderer* asSkinned() const override { return this; }

protected:
    float boundsPadding() const override { return boundsMargin; }

private:
    std::vector<Mat4> m_poses;
};

}  // namespace hunt
