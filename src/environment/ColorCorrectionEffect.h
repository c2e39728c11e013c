#pragma once
// ColorCorrectionEffect: on a camera's object. Each frame its camera draws into a temporary render
// target, which is then drawn onto the screen through the colour-correction material: every channel
// mapped through `textureRamp`. Before its first frame it switches itself off where the platform
// draws no image effects (headless) or cannot draw through `shader`.

#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace hunt {

class Camera;
class Material;
class Texture;

class ColorCorrectionEffect : public Component {
public:
    /// The image-effect base's shader; "color_correction" reads the ramp as "_RampTex".
    std::string shader;
    /// The colour ramp, 256 x 1.
    std::shared_ptr<Texture> textureRamp;
    /// The camera on the same object, found at creation.
    Ref<Camera> camera;
    /// The temporary target of the current frame.
    std::shared_ptr<Texture> myRenderTexture;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onPreRender() override;
    void onPostRender() override;

    /// Made from `shader` on first use, let go when the effect is switched off.
    Material* material();

private:
    std::shared_ptr<Material> m_material;
};

}  // namespace hunt
