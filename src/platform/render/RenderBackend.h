#pragma once
// RenderBackend: what draws a camera's pass when there is a screen. The GL renderer (render/gl)
// provides one to the engine; headless there is none, and the camera pass only runs its hooks.

namespace hunt {

class Camera;
class RenderWorld;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// The scene as the camera sees it.
    virtual void drawCamera(RenderWorld& world, Camera& camera) = 0;
    /// The camera's image effects, after its object's onPostRender.
    virtual void finishCamera(RenderWorld& world, Camera& camera) = 0;
};

}  // namespace hunt
