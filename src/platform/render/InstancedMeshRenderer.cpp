/*
 * Holds the instance list of one renderer and counts its edits. Each of the three editing methods
 * changes the list and then raises m_version, even when the contents end up the same. While
 * enabled the component sits in the RenderWorld list of its scene, so edits made while it is
 * disabled are simply kept until it joins again.
 */
#include "platform/render/InstancedMeshRenderer.h"

#include "platform/content/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

namespace hunt {

void InstancedMeshRenderer::addInstance(const Vec3& position, float rotationY, float scale) {
    m_instances.push_back({position, rotationY, scale});
    ++m_version;
}

void InstancedMeshRenderer::clearInstances() {
    m_instances.clear();
    ++m_version;
}

void InstancedMeshRenderer::setInstances(const std::vector<MeshInstance>& instances) {
    m_instances = instances;
    ++m_version;
}

void InstancedMeshRenderer::onEnable() { scene().system<RenderWorld>().instancedRenderers.add(this); }
void InstancedMeshRenderer::onDisable() { scene().system<RenderWorld>().instancedRenderers.remove(this); }

HUNT_REGISTER_RECORD(MeshInstance) {
    t.field("position", &MeshInstance::position);
    t.field("rotationY", &MeshInstance::rotationY);
    t.field("scale", &MeshInstance::scale);
}

HUNT_REGISTER_COMPONENT(InstancedMeshRenderer) {
    t.field("mesh", &InstancedMeshRenderer::mesh);
    t.field("material", &InstancedMeshRenderer::material);
    t.field("lodMesh", &InstancedMeshRenderer::lodMesh);
    t.field("lodDistance", &InstancedMeshRenderer::lodDistance);
    t.field("drawDistance", &InstancedMeshRenderer::drawDistance);
    t.field("castShadows", &InstancedMeshRenderer::castShadows);
    // Registered as a property so that a written list passes through setInstances and raises the
    // version; a plain field would bypass that.
    t.property("instances", &InstancedMeshRenderer::instances, &InstancedMeshRenderer::setInstances);
    t.state("instanceCount", &InstancedMeshRenderer::instanceCount);
}

}  // namespace hunt
