#pragma once
// RenderWorld: a scene's list of what can be drawn (cameras, renderers, lights, water, particles,
// blob shadows) and the camera pass of the frame. Components join while they are switched on and
// active and leave when they stop, so the renderer never walks the hierarchy.
//
// At FramePhase::Render, for each switched-on camera in depth order (lower first, ties in the
// order the cameras were made): onPreRender on the camera object's components, the draw, then
// onPostRender, then the camera's image effects. Headless there is no backend: the hooks still run,
// nothing is drawn.

#include "platform/core/SceneSystem.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hunt {

class BlobShadow;
class Camera;
class Engine;
class InstancedMeshRenderer;
class ImageEffect;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Scene;
class Water;

/// Swap-remove list of components that carry their own slot index (`m_renderSlot`).
template <class T>
class RenderList {
public:
    void add(T* item) {
        if (item->m_renderSlot >= 0) return;
        item->m_renderSlot = int(m_items.size());
        m_items.push_back(item);
    }
    void remove(T* item) {
        int slot = item->m_renderSlot;
        if (slot < 0) return;
        assert(slot < int(m_items.size()) && m_items[size_t(slot)] == item && "RenderList: slot out of step");
        m_items[size_t(slot)] = m_items.back();
        m_items[size_t(slot)]->m_renderSlot = slot;
        m_items.pop_back();
        item->m_renderSlot = -1;
    }
    const std::vector<T*>& items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    size_t size() const { return m_items.size(); }

private:
    std::vector<T*> m_items;
};

class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene) : m_scene(scene) {}
    Scene& scene() const { return m_scene; }

    RenderList<Camera> cameras;
    RenderList<MeshRenderer> meshRenderers;
    RenderList<InstancedMeshRenderer> instancedRenderers;
    RenderList<Light> lights;
    RenderList<Water> waters;
    RenderList<ParticleSystem> particleSystems;
    RenderList<BlobShadow> blobShadows;
    RenderList<RenderSettings> settings;
    RenderList<ImageEffect> effects;

    /// Switched-on cameras in drawing order.
    std::vector<Camera*> drawOrder() const;
    /// The sun: the brightest switched-on directional light, or null.
    Light* sun() const;
    /// The scene's RenderSettings, or null (defaults apply).
    RenderSettings* renderSettings() const;

    /// Cameras that drew this frame, in order; valid until the frame's removals.
    const std::vector<Camera*>& drawnThisFrame() const { return m_drawn; }

    void onPhase(FramePhase phase, float deltaTime) override;

private:
    Scene& m_scene;
    std::vector<Camera*> m_drawn;
    bool m_idleGeometryReleased = false;
};

}  // namespace hunt
