#pragma once
// Image effects: full-screen passes over a camera's picture, each a component switched on and off
// with `enabled`. An effect works on the camera of its own object, else the nearest camera above
// it, else the main camera (the rain effect sits on the weather's rain object). A camera with no
// effect on draws straight to the screen: no extra pass.
//
// Order of the chain: ambient occlusion, bloom, tone mapping and grading, colour ramp, rain, lens
// drops, night vision, anti-aliasing (FXAA). All of them but ambient occlusion, bloom and FXAA run
// in one combined pass.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace hunt {

class Camera;

class ImageEffect : public Component {
public:
    /// The camera this effect works on (see above), or null.
    Camera* targetCamera() const;

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
};

/// Exposure and a lift / gamma / gain grade, with saturation and contrast.
class ToneMapping : public ImageEffect {
public:
    float exposure = 1.0f;
    Vec3 lift{0.0f};
    Vec3 gamma{1.0f};
    Vec3 gain{1.0f};
    float saturation = 1.0f;
    float contrast = 1.0f;
    /// A gentle S-curve after the exposure (deeper shadows, the same mid-grey, highlights eased
    /// into white); false: exposure only, clamped.
    bool filmic = true;
};

/// Bright parts bleed light around them.
class Bloom : public ImageEffect {
public:
    /// Luminance (0 to 1) above which pixels glow, eased in over a soft knee.
    float threshold = 0.8f;
    float intensity = 0.6f;
    /// Blur width: 1 is a quarter of the screen's height at most.
    float radius = 1.0f;
};

/// Green amplified luminance with grain and a dark ring, over time.
class NightVision : public ImageEffect {
public:
    /// Colour of the light it shows.
    Color lum{0.1f, 0.95f, 0.2f, 1.0f};
    /// Grain strength.
    float noiseFactor = 0.005f;
    /// Luminance gain.
    float brightness = 2.5f;
    /// Darkness of the ring at the edge, 0 to 1.
    float vignette = 0.6f;
};

/// FXAA. At quality levels 1 and below it switches itself and the camera's ambient occlusion off
/// when its object is created.
class Antialiasing : public ImageEffect {
public:
    /// Sub-pixel smoothing, 0 to 1.
    float subpixel = 0.75f;
    /// Contrast at which an edge is smoothed.
    float edgeThreshold = 0.125f;

    void awake() override;
};

/// Darkens creases and contact points from the depth buffer (a cheap screen-space pass).
class AmbientOcclusion : public ImageEffect {
public:
    float intensity = 0.6f;
    /// Metres around a point that may shade it.
    float radius = 0.6f;
};

/// Maps each colour channel through a curve: a ramp texture made from colour stops, or the one
/// content gives as `textureRamp`.
class ColorCorrectionRamp : public ImageEffect {
public:
    std::vector<Vec2> red{{0, 0}, {1, 1}};
    std::vector<Vec2> green{{0, 0}, {1, 1}};
    std::vector<Vec2> blue{{0, 0}, {1, 1}};
    /// A 256 x 1 ramp to use instead of the curves.
    std::shared_ptr<Texture> textureRamp;
    /// How much of the corrected colour shows, 0 to 1.
    float intensity = 1.0f;

    /// The ramp drawn with: `textureRamp`, or the curves baked (again after they change).
    std::shared_ptr<Texture> ramp() const;

private:
    mutable std::shared_ptr<Texture> m_baked;
    mutable std::vector<Vec2> m_bakedFrom[3];
};

/// Rain on the picture: darkening and falling streaks, by intensity. A particle system on the same
/// object emits in proportion to it.
class RainEffect : public ImageEffect {
public:
    /// 0 dry to 1 downpour.
    float intensity = 1.0f;
    /// How much a downpour darkens the picture, 0 to 1.
    float darkening = 0.3f;
    bool streaks = true;

    void setIntensity(float value);
    float getIntensity() const { return intensity; }
    void update() override;

private:
    float m_baseRate = -1.0f;
};

/// Drops running down the lens.
class LensRainDrops : public ImageEffect {
public:
    /// How many drops, 0 to 1.
    float amount = 0.5f;
    /// Drop radius as a part of the screen's height.
    float dropSize = 0.03f;
    /// How fast drops run down.
    float speed = 1.0f;
};

}  // namespace hunt
