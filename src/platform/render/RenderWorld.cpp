#include "platform/render/RenderWorld.h"

#include "platform/content/Mesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace hunt {

std::vector<Camera*> RenderWorld::drawOrder() const {
    std::vector<Camera*> out(cameras.begin(), cameras.end());
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
    return out;
}

Light* RenderWorld::sun() const {
    Light* best = nullptr;
    for (Light* l : lights)
        if (l->lightType() == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

RenderSettings* RenderWorld::renderSettings() const {
    return settings.size() ? settings.items().front() : nullptr;
}

void RenderWorld::onPhase(FramePhase phase, float) {
    if (phase != FramePhase::Render) return;
    RenderBackend* backend = m_scene.engine().findService<RenderBackend>();
    m_drawn.clear();
    for (Camera* camera : drawOrder()) {
        // A hook may switch cameras off or remove them; test each before its turn.
        Ref<Camera> alive(camera);
        if (!alive || !camera->isActiveAndEnabled()) continue;
        SceneObject& object = camera->object();
        m_scene.renderHook(object, true);
        if (!alive || !camera->isActiveAndEnabled()) continue;
        if (backend) backend->drawCamera(*this, *camera);
        m_scene.renderHook(object, false);
        if (alive && backend) backend->finishCamera(*this, *camera);
        if (alive) m_drawn.push_back(camera);
    }
    // The first frame uploaded what it drew and let go of those copies; the meshes it did not
    // draw (far terrain, what lies behind) are made again when they first come into view.
    if (backend && !m_idleGeometryReleased && !m_drawn.empty()) {
        m_idleGeometryReleased = true;
        for (MeshRenderer* r : meshRenderers)
            if (r->mesh) r->mesh->releaseGeometry();
        for (InstancedMeshRenderer* r : instancedRenderers) {
            if (r->mesh) r->mesh->releaseGeometry();
            if (r->lodMesh) r->lodMesh->releaseGeometry();
        }
    }
}

}  // namespace hunt
