/*
 * Swaps a camera's output for a temporary texture before it renders and draws that texture back
 * through a ramp material afterwards. onPreRender and onPostRender work as a pair around
 * myRenderTexture: the first takes it from the scene's TemporaryTargets, the second blits it and
 * gives it back. start settles beforehand whether the component stays enabled.
 */
#include "environment/ColorCorrectionEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TemporaryTargets.h"
#include "platform/render/Texture.h"

namespace hunt {

void ColorCorrectionEffect::awake() { camera = getComponent<Camera>(); }

void ColorCorrectionEffect::start() {
    const RenderBackend* backend = engine().findService<RenderBackend>();
    if (!backend || shader.empty() || !backend->supportsShader(shader)) {
        // A missing backend switches the effect off silently; the warning is kept for a backend
        // that cannot use the shader.
        if (backend)
            log::warn("RENDER",
                      object().path() + "/ColorCorrectionEffect: no shader '" + shader + "' to draw through");
        setEnabled(false);
    }
}

void ColorCorrectionEffect::onDisable() { m_material.reset(); }

Material* ColorCorrectionEffect::material() {
    // A later change to shader has no effect until onDisable drops this material.
    if (!m_material) m_material = std::make_shared<Material>(shader);
    return m_material.get();
}

void ColorCorrectionEffect::onPreRender() {
    if (!camera) return;
    myRenderTexture = scene().system<TemporaryTargets>().get(camera->pixelWidth(), camera->pixelHeight());
    camera->targetTexture = myRenderTexture;
}

void ColorCorrectionEffect::onPostRender() {
    if (!camera || !myRenderTexture) return;
    // Detached before the release below, so the camera does not keep a target that has been given
    // back.
    camera->targetTexture = nullptr;
    material()->setTexture("_RampTex", textureRamp);
    if (RenderBackend* backend = engine().findService<RenderBackend>())
        backend->blit(myRenderTexture, *material(), *camera);
    scene().system<TemporaryTargets>().release(std::move(myRenderTexture));
    // Leaves the pointer empty whatever release does with its argument; the check at the top
    // relies on that when no new target was taken.
    myRenderTexture.reset();
}

HUNT_REGISTER_COMPONENT(ColorCorrectionEffect) {
    t.field("shader", &ColorCorrectionEffect::shader);
    t.field("textureRamp", &ColorCorrectionEffect::textureRamp);
    t.state("camera", &ColorCorrectionEffect::camera);
}

}  // namespace hunt
