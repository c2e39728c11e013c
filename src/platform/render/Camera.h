#pragma once
// Camera: draws the scene from its object's place, looking along the object's forward (+Z). Cameras
// draw in depth order, lower first; each clears as its clearFlags say, so a second camera with a
// depth-only clear (the gun camera) draws its layers over the first one's picture. A switched-off
// camera draws nothing.
//
// "The main camera" is the first switched-on camera whose object is tagged "MainCamera".
// Screen points are pixels with the origin at the bottom left; viewport points run from 0 to 1.

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"

#include <memory>

namespace hunt {

class Scene;
class Texture;

/// A half line: `origin` plus `direction` (unit length) times a distance.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Skybox = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

class Camera : public Component {
public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Metres.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Drawing order: lower first.
    float depth = 0.0f;
    /// 0 skybox, 1 solid colour, 2 depth only, 3 nothing (see CameraClear).
    int clearFlags = 0;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Layers this camera draws.
    LayerMask cullingMask = layers::kEverything;
    /// Draws into this render target ({"texture": "render", ...}) instead of the screen; null: screen.
    std::shared_ptr<Texture> targetTexture;
    /// The part of the screen it draws in, normalised: x, y, width, height.
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool orthographic = false;
    /// Half the view's height in metres when orthographic.
    float orthographicSize = 5.0f;

    /// The main camera of `scene`, or null.
    static Camera* main(Scene& scene);

    CameraClear clear() const { return CameraClear(clearFlags); }
    /// Size of what it draws into (its target or its part of the screen), pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to view, in GL's right-handed view space (the one place the handedness flips).
    Mat4 viewMatrix() const;
    /// View to clip space, GL conventions (depth -1 to 1).
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    /// The ray from the camera through a screen point (pixels, origin bottom left; z unused).
    Ray screenPointToRay(const Vec3& screenPoint) const;
    /// The ray through a viewport point ((0, 0) bottom left, (1, 1) top right; z unused).
    Ray viewportPointToRay(const Vec3& viewportPoint) const;
    /// x, y: screen pixels; z: distance in front of the camera along its forward, metres.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 worldToViewportPoint(const Vec3& world) const;
    /// Screen pixels to this camera's viewport (0 to 1 across its rect).
    Vec2 screenToViewport(const Vec3& screenPoint) const;
    /// The world point at screen (x, y) and z metres in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screenPoint) const;

    /// Order of creation, the tie-break between cameras of equal depth.
    uint64_t serial() const { return m_serial; }

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    friend class RenderList;
    int m_renderSlot = -1;
    uint64_t m_serial = nextSerial();
    static uint64_t nextSerial();
};

/// Marks a camera's object: the game finds the gun camera by it.
class LensFlareLayer : public Component {};

}  // namespace hunt
