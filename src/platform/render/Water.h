#pragma once
// Water: a level water surface centred on its object, `size` metres along X and Z. Simple water is
// a tinted see-through plane whose colour turns towards the sky at grazing angles (fresnel);
// reflective water also draws the scene mirrored in the surface into a small texture
// (reflectionTextureSize pixels square), which costs a second, cheaper pass of the scene.

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace hunt {

class Water : public Component {
public:
    Vec2 size{20.0f, 20.0f};
    Color color{0.10f, 0.28f, 0.34f, 0.78f};
    bool reflective = false;
    /// 128 or 256 pixels.
    int reflectionTextureSize = 128;
    /// Layers the reflection draws.
    LayerMask reflectLayers = layers::kEverything & ~layers::mask(layers::kWater);
    /// Ripple strength and speed.
    float waveScale = 1.0f;
    float waveSpeed = 1.0f;

    /// The game's quality rule calls these: reflective on or off, and the texture size.
    void setReflective(bool on) { reflective = on; }
    void setReflectionTextureSize(int pixels);
    /// The surface height (world y).
    float height() const;

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
};

}  // namespace hunt
