/*
 * Builds a camera's matrices, converts points between world, viewport and screen, and finds a
 * scene's main camera. The pixel size comes from the target or the screen, scaled by rect; it sets
 * the aspect, which shapes the projection, and projection times view drives the conversions,
 * forwards or inverted. These results are worked out anew at each call, so changed fields take
 * effect at once. Enabled cameras sit in the RenderWorld's list, which main() searches first.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/ui/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>

namespace hunt {

uint64_t Camera::nextSerial() {
    // Atomic, so cameras created on different threads still get different serials.
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

void Camera::onEnable() { scene().system<RenderWorld>().cameras.add(this); }
void Camera::onDisable() { scene().system<RenderWorld>().cameras.remove(this); }

Camera* Camera::main(Scene& scene) {
    Camera* found = nullptr;
    int candidates = 0;
    if (RenderWorld* world = scene.findSystem<RenderWorld>())
        for (Camera* c : world->cameras)
            if (c->object().compareTag("MainCamera")) {
                if (!found) found = c;
                ++candidates;
            }
    // A single match needs no ordering, which spares the walk through the hierarchy.
    if (candidates == 1) return found;
    // Several, or none registered yet (asked from an awake that runs before the camera's onEnable):
    // "first" means hierarchy order.
    for (SceneObject* o : scene.findAllWithTag("MainCamera"))
        if (Camera* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    // Null if the list held no match; otherwise the first match in list order, when the hierarchy
    // search gave nothing.
    return found;
}

int Camera::pixelWidth() const {
    float w = float(Screen::kDefaultWidth);
    // The target's size wins over the screen's; without a running engine the default screen size
    // stands in.
    if (targetTexture)
        w = float(targetTexture->width());
    else if (Engine* e = Engine::tryCurrent())
        w = float(e->service<Screen>().width());
    // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps aspect() from dividing by
    // zero.
    return std::max(1, int(w * rect.z + 0.5f));
}

int Camera::pixelHeight() const {
    float h = float(Screen::kDefaultHeight);
    if (targetTexture)
        h = float(targetTexture->height());
    else if (Engine* e = Engine::tryCurrent())
        h = float(e->service<Screen>().height());
    return std::max(1, int(h * rect.w + 0.5f));
}

float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Mat4 Camera::viewMatrix() const {
    // World space is left-handed (+Z forward); GL's view space looks down -Z. Mirroring Z here is
    // the one place the handedness changes, which is also why front faces wind clockwise in GL.
    const Transform& t = transform();
    // The translation applies first, then the inverse rotation. The object's scale is left out, so
    // it cannot distort the view.
    Mat4 worldToCamera =
        glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

Mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by both near and
    // their difference: 0 and 0 become 0.0001 and 0.0011.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Ray Camera::viewportPointToRay(const Vec3& vp) const {
    // Unprojects the point at both ends of the depth range, which works for either projection. The
    // ray therefore starts on the near plane, not at the camera's position.
    Mat4 inv = glm::inverse(viewProjection());
    Vec2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
    Vec4 nearPoint = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc, 1.0f, 1.0f);
    Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

Ray Camera::screenPointToRay(const Vec3& sp) const {
    return viewportPointToRay(Vec3(screenToViewport(sp), 0.0f));
}

Vec2 Camera::screenToViewport(const Vec3& sp) const {
    // pixelWidth() covers only the rect, so dividing by its share recovers the full width. With a
    // 1280 pixel screen and a rect from 0.5, 0.5 wide, x = 960 gives (960 - 640) / 640 = 0.5.
    float screenW = float(pixelWidth()) / std::max(rect.z, 1e-6f);
    float screenH = float(pixelHeight()) / std::max(rect.w, 1e-6f);
    return Vec2((sp.x - rect.x * screenW) / float(pixelWidth()),
                (sp.y - rect.y * screenH) / float(pixelHeight()));
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    Vec4 clip = viewProjection() * Vec4(world, 1.0f);
    // Avoids dividing by zero in the camera's plane. Behind a perspective camera w is negative and
    // x and y come out mirrored, so callers must check that z is positive.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    Vec2 ndc(clip.x / w, clip.y / w);
    // Metres along forward rather than clip depth, the same measure screenToWorldPoint takes as
    // its z.
    float z = glm::dot(world - transform().position(), transform().forward());
    return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec3 vp = worldToViewportPoint(world);
    float screenW = float(pixelWidth()) / std::max(rect.z, 1e-6f);
    float screenH = float(pixelHeight()) / std::max(rect.w, 1e-6f);
    return Vec3(rect.x * screenW + vp.x * float(pixelWidth()), rect.y * screenH + vp.y * float(pixelHeight()),
                vp.z);
}

Vec3 Camera::screenToWorldPoint(const Vec3& sp) const {
    Ray r = screenPointToRay(sp);
    Vec3 fwd = transform().forward();
    if (orthographic) {
        // Parallel rays start on the near plane, so that part is already covered: with near at 0.3
        // and z = 10, 9.7 m remain.
        float along = glm::dot(r.origin - transform().position(), fwd);
        return r.origin + fwd * (sp.z - along);
    }
    // z is measured along forward, but the ray slants: at a cosine of 0.8, a z of 8 needs 10 m
    // along the ray.
    float cosine = std::max(glm::dot(r.direction, fwd), 1e-6f);
    return transform().position() + r.direction * (sp.z / cosine);
}

HUNT_REGISTER_COMPONENT(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("depth", &Camera::depth);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("targetTexture", &Camera::targetTexture);
    t.field("rect", &Camera::rect);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    // Worked out on each read, as the answer can change when another camera is switched on or off.
    t.state("main", [](const Camera& c) { return Camera::main(c.scene()) == &c; });
    t.state("pixelWidth", &Camera::pixelWidth);
    t.state("pixelHeight", &Camera::pixelHeight);
}

HUNT_REGISTER_COMPONENT(LensFlareLayer) {}

}  // namespace hunt
