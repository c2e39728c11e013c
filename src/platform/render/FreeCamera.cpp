/*
 * Holds pitch and yaw as its own state and rebuilds the object's rotation from them in each
 * update, then moves along the new axes. start() takes both from the object's rotation so the view
 * does not jump; a rotation set elsewhere later is overwritten.
 */
#include "platform/render/FreeCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace hunt {

void FreeCamera::start() {
    Vec3 e = transform().eulerAngles();
    // The pitch clamp needs signed angles: an unwrapped 350 would snap to 89 instead of counting
    // as -10.
    m_pitch = wrapAngle(e.x);
    m_yaw = e.y;
}

void FreeCamera::update() {
    Input& input = engine().service<Input>();
    float dt = time().unscaledDeltaTime();
    if (lookButton < 0 || input.getMouseButton(lookButton)) {
        Vec2 d = input.mouseDelta();
        m_yaw += d.x * sensitivity;
        // Mouse up looks up: a negative pitch about X.
        m_pitch = std::clamp(m_pitch - d.y * sensitivity, -89.0f, 89.0f);
    }
    transform().setRotation(quatFromEuler(Vec3(m_pitch, m_yaw, 0.0f)));

    Vec3 move(0.0f);
    if (input.getKey("w")) move += transform().forward();
    if (input.getKey("s")) move -= transform().forward();
    if (input.getKey("d")) move += transform().right();
    if (input.getKey("a")) move -= transform().right();
    if (input.getKey("e")) move += Vec3(0, 1, 0);
    if (input.getKey("q")) move -= Vec3(0, 1, 0);
    // Opposite keys cancel to zero, which cannot be normalised. Normalising keeps diagonals such
    // as W with D from being about 1.41 times faster.
    if (glm::dot(move, move) > 0.0f) {
        float s = speed * (input.getKey("left shift") || input.getKey("right shift") ? fastMultiplier : 1.0f);
        transform().setPosition(transform().position() + glm::normalize(move) * s * dt);
    }
}

HUNT_REGISTER_COMPONENT(FreeCamera) {
    t.field("speed", &FreeCamera::speed);
    t.field("fastMultiplier", &FreeCamera::fastMultiplier);
    t.field("sensitivity", &FreeCamera::sensitivity);
    t.field("lookButton", &FreeCamera::lookButton);
}

}  // namespace hunt
