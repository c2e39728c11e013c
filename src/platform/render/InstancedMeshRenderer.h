#pragma once
// InstancedMeshRenderer: one mesh drawn at many places (a forest's trees, grass, rocks) in a few
// instanced draw calls. Instances sit in the object's local space; each has a position, a turn
// about Y and a uniform scale. Content may list them; generators place them in code:
//
//   auto& trees = forest.addComponent<InstancedMeshRenderer>();
//   trees.mesh = pine;  trees.material = bark;
//   for (...) trees.addInstance({x, h, z}, yaw, scale);
//
// Instances beyond `drawDistance` from the camera (scaled by the quality level's draw distance)
// are not drawn; beyond `lodDistance` the optional `lodMesh` is drawn instead.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hunt {

class Material;
class Mesh;

struct MeshInstance {
    Vec3 position{0.0f};
    /// Degrees about Y, positive turns right.
    float rotationY = 0.0f;
    float scale = 1.0f;
};

class InstancedMeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    /// Drawn instead of `mesh` beyond `lodDistance` metres (0: no LOD).
    std::shared_ptr<Mesh> lodMesh;
    float lodDistance = 0.0f;
    /// Metres from the camera beyond which instances are not drawn.
    float drawDistance = 400.0f;
    bool castShadows = true;

    /// `position` in the object's local space; `rotationY` degrees.
    void addInstance(const Vec3& position, float rotationY = 0.0f, float scale = 1.0f);
    void clearInstances();
    const std::vector<MeshInstance>& instances() const { return m_instances; }
    void setInstances(const std::vector<MeshInstance>& instances);
    size_t instanceCount() const { return m_instances.size(); }

    /// Bumped by every change of the instances; the backend rebuilds its cells when it moves.
    uint64_t version() const { return m_version; }

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
    std::vector<MeshInstance> m_instances;
    uint64_t m_version = 1;
};

}  // namespace hunt
