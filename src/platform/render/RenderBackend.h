#pragma once
// RenderBackend: what draws a camera's pass when there is a screen. The GL renderer (render/gl)
// provides one to the engine; headless there is none, and the camera pass only runs its hooks.

#include <memory>
#include <string>

namespace hunt {

class Camera;
class Material;
class RenderWorld;
class Texture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// The scene as the camera sees it.
    virtual void drawCamera(RenderWorld& world, Camera& camera) = 0;
    /// The camera's image effects, after its object's onPostRender.
    virtual void finishCamera(RenderWorld& world, Camera& camera) = 0;
    /// Whether blit() can draw through `shader`: "color_correction" maps each channel of the
    /// picture through the material's "_RampTex" (256 x 1).
    virtual bool supportsShader(const std::string& shader) const = 0;
    /// Draws the render target `source` over `camera`'s part of the screen through `material`'s
    /// first pass. A component calls it from its camera's onPostRender.
    virtual void blit(const std::shared_ptr<Texture>& source, const Material& material, Camera& camera) = 0;
};

}  // namespace hunt
