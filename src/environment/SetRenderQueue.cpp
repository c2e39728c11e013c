/*
 * Writes render queue numbers into a renderer's shared materials, once, in start. The list has to
 * arrive through setQueues before then, because start also checks the flag set there.
 */
#include "environment/SetRenderQueue.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace hunt {

void SetRenderQueue::setQueues(std::vector<int> queues) {
    m_queues = std::move(queues);
    // An empty list counts as set too: start then applies queue alone.
    m_queuesSet = true;
}

void SetRenderQueue::start() {
    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer || !m_queuesSet) return;
    std::shared_ptr<Material> main = renderer->sharedMaterial();
    if (!main) return;
    main->setRenderQueue(queue);
    const auto& materials = renderer->sharedMaterials();
    // Stops at the shorter list, and a null material still uses up its index, so later entries
    // stay aligned.
    for (size_t i = 0; i < m_queues.size() && i < materials.size(); ++i)
        if (materials[i]) materials[i]->setRenderQueue(m_queues[i]);
}

HUNT_REGISTER_COMPONENT(SetRenderQueue) {
    t.field("queue", &SetRenderQueue::queue);
    t.property("queues", &SetRenderQueue::queues, &SetRenderQueue::setQueues);
}

}  // namespace hunt
