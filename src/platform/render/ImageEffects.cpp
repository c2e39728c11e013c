/*
 * Enters image effects in the RenderWorld's list while they are enabled, finds the camera each
 * belongs to, and registers their settings. A few do work of their own: Antialiasing switches
 * itself off at low quality levels, ColorCorrectionRamp bakes its curves on demand, and RainEffect
 * drives the particles beside it.
 */
#include "platform/render/ImageEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace hunt {

Camera* ImageEffect::targetCamera() const {
    // A camera on the object or above it wins; otherwise the scene's main camera serves, and an
    // object outside a scene gets null.
    if (Camera* c = object().getComponentInParent<Camera>()) return c;
    return object().scene() ? Camera::main(scene()) : nullptr;
}

void ImageEffect::onEnable() { scene().system<RenderWorld>().effects.add(this); }
void ImageEffect::onDisable() { scene().system<RenderWorld>().effects.remove(this); }

void Antialiasing::awake() {
    // Medium and low quality cannot afford the full-screen passes: the camera keeps neither.
    if (engine().service<QualitySettings>().qualityLevel() > 1) return;
    // Reached at levels 0 and 1. Only ambient occlusion on this same object is found, and since
    // this runs in awake, a later rise in quality does not switch either back on.
    if (auto* ao = getComponent<AmbientOcclusion>()) ao->setEnabled(false);
    setEnabled(false);
}

std::shared_ptr<Texture> ColorCorrectionRamp::ramp() const {
    // A texture set by hand hides the three curves completely.
    if (textureRamp) return textureRamp;
    // Bakes on first use and again only when a curve differs from the copy kept at the last bake,
    // so repeated calls return the same texture.
    if (!m_baked || m_bakedFrom[0] != red || m_bakedFrom[1] != green || m_bakedFrom[2] != blue) {
        ColorRamp r;
        r.red = red;
        r.green = green;
        r.blue = blue;
        m_baked = r.bake();
        m_bakedFrom[0] = red;
        m_bakedFrom[1] = green;
        m_bakedFrom[2] = blue;
    }
    return m_baked;
}

void RainEffect::setIntensity(float value) { intensity = std::clamp(value, 0.0f, 1.0f); }

void RainEffect::update() {
    // The rain's particles on this object thin out with the intensity.
    auto* particles = getComponent<ParticleSystem>();
    if (!particles) return;
    // A negative base rate means it has not been read yet. It is read once, before the first
    // scaling; rereading would compound, taking 100 at intensity 0.5 to 50, then 25.
    if (m_baseRate < 0.0f) m_baseRate = particles->emissionRate;
    // Overwrites the rate in each update, so a change made to it elsewhere does not last.
    particles->emissionRate = m_baseRate * std::clamp(intensity, 0.0f, 1.0f);
}

// Registers the state the effects share; each effect below takes it in through t.base.
HUNT_REGISTER_ABSTRACT(ImageEffect) {
    t.state("camera", [](const ImageEffect& e) { return Ref<Camera>(e.targetCamera()); });
}

HUNT_REGISTER_COMPONENT(ToneMapping) {
    t.base<ImageEffect>();
    t.field("exposure", &ToneMapping::exposure);
    t.field("lift", &ToneMapping::lift);
    t.field("gamma", &ToneMapping::gamma);
    t.field("gain", &ToneMapping::gain);
    t.field("saturation", &ToneMapping::saturation);
    t.field("contrast", &ToneMapping::contrast);
    t.field("filmic", &ToneMapping::filmic);
}

HUNT_REGISTER_COMPONENT(Bloom) {
    t.base<ImageEffect>();
    t.field("threshold", &Bloom::threshold);
    t.field("intensity", &Bloom::intensity);
    t.field("radius", &Bloom::radius);
}

HUNT_REGISTER_COMPONENT(NightVision) {
    t.base<ImageEffect>();
    t.field("lum", &NightVision::lum);
    t.field("noiseFactor", &NightVision::noiseFactor);
    t.field("brightness", &NightVision::brightness);
    t.field("vignette", &NightVision::vignette);
}

HUNT_REGISTER_COMPONENT(Antialiasing) {
    t.base<ImageEffect>();
    t.field("subpixel", &Antialiasing::subpixel);
    t.field("edgeThreshold", &Antialiasing::edgeThreshold);
}

HUNT_REGISTER_COMPONENT(AmbientOcclusion) {
    t.base<ImageEffect>();
    t.field("intensity", &AmbientOcclusion::intensity);
    t.field("radius", &AmbientOcclusion::radius);
}

HUNT_REGISTER_COMPONENT(ColorCorrectionRamp) {
    t.base<ImageEffect>();
    t.field("red", &ColorCorrectionRamp::red);
    t.field("green", &ColorCorrectionRamp::green);
    t.field("blue", &ColorCorrectionRamp::blue);
    t.field("textureRamp", &ColorCorrectionRamp::textureRamp);
    t.field("intensity", &ColorCorrectionRamp::intensity);
}

HUNT_REGISTER_COMPONENT(RainEffect) {
    t.base<ImageEffect>();
    // Writing this field directly bypasses the clamp in setIntensity, which is why update() clamps
    // again.
    t.field("intensity", &RainEffect::intensity);
    t.field("darkening", &RainEffect::darkening);
    t.field("streaks", &RainEffect::streaks);
    t.method("setIntensity", &RainEffect::setIntensity);
}

HUNT_REGISTER_COMPONENT(LensRainDrops) {
    t.base<ImageEffect>();
    t.field("amount", &LensRainDrops::amount);
    t.field("dropSize", &LensRainDrops::dropSize);
    t.field("speed", &LensRainDrops::speed);
}

}  // namespace hunt
