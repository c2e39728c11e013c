/*
 * Turns look input into two target rotations, yaw for the character and pitch for the camera, and
 * brings the transforms to them. LookRotation does this once a frame: it reads the input, takes
 * the free, aimed or swaying branch, then limits the camera target and updates the cursor lock.
 * Init has to come first, because the targets begin as identity and the first free-look frame
 * would otherwise pull the view there. turnTo writes the same targets, so the next frame carries
 * on from the view it set.
 */
#include "weapons/MouseLook.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "state/control.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SaveStore.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {
const Vec3 kUp(0.0f, 1.0f, 0.0f);
const Vec3 kRight(1.0f, 0.0f, 0.0f);
/// Seconds without look input before an aimed view starts to sway.
constexpr float kStillness = 0.7f;
}  // namespace

HUNT_REGISTER_RECORD(MouseLook) {
    t.field("XSensitivity", &MouseLook::XSensitivity);
    t.field("YSensitivity", &MouseLook::YSensitivity);
    t.field("clampVerticalRotation", &MouseLook::clampVerticalRotation);
    t.field("MinimumX", &MouseLook::MinimumX);
    t.field("MaximumX", &MouseLook::MaximumX);
    t.field("smooth", &MouseLook::smooth);
    t.field("smoothTime", &MouseLook::smoothTime);
    t.field("breath", &MouseLook::breath);
    t.field("breathspeed", &MouseLook::breathspeed);
    t.field("lockCursor", &MouseLook::lockCursor);
    t.field("mobile", &MouseLook::mobile);
    t.field("touchField", &MouseLook::touchField);
    t.field("sens", &MouseLook::sens);
    t.state("aiming", &MouseLook::aiming);
    t.state("holdingbreath", &MouseLook::holdingbreath);
    t.state("xdefpos", &MouseLook::xdefpos);
    t.state("ydefpos", &MouseLook::ydefpos);
    t.state("m_CharacterTargetRot", &MouseLook::m_CharacterTargetRot);
    t.state("m_CameraTargetRot", &MouseLook::m_CameraTargetRot);
    t.state("xtemppos", &MouseLook::xtemppos);
    t.state("ytemppos", &MouseLook::ytemppos);
    t.state("bt", &MouseLook::bt);
    t.state("breathwait", &MouseLook::breathwait);
    t.state("times", &MouseLook::times);
    t.state("m_cursorIsLocked", &MouseLook::m_cursorIsLocked);
    t.state("cam", &MouseLook::cam);
}

void MouseLook::Init(Component&, Transform& character, Transform& camera) {
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
    cam = camera.object().getComponent<Camera>();
    if (std::optional<control> saved = saveStore().loadRecord<control>(keys::controls))
        sens = saved->sensitivity;
}

Vec2 MouseLook::lookInput(Component& owner) const {
    if (mobile) {
        const Vec2 d = touchField ? touchField->TouchDist : Vec2(0.0f);
        // The saved sensitivity scales touches only: a touch distance of 50 with the defaults 2
        // and 0.1 turns the view by 10 degrees.
        return {d.x * XSensitivity * sens, d.y * YSensitivity * sens};
    }
    Input& input = owner.engine().service<Input>();
    // A free desktop cursor is pointing at the screen, not turning the head.
    if (lockCursor && !input.cursorLocked()) return Vec2(0.0f);
    return {input.getAxis("Mouse X") * XSensitivity, input.getAxis("Mouse Y") * YSensitivity};
}

void MouseLook::LookRotation(Component& owner, Transform& character, Transform& camera) {
    const Vec2 in = lookInput(owner);
    const float h = in.x, v = in.y;
    const float dt = owner.time().deltaTime();
    const bool input = h != 0.0f || v != 0.0f;

    if (!aiming) {
        m_CharacterTargetRot = m_CharacterTargetRot * angleAxis(h, kUp);
        // Positive pitch looks down, so the vertical input is negated to make a positive one look
        // up.
        m_CameraTargetRot = m_CameraTargetRot * angleAxis(-v, kRight);
        if (smooth) {
            // Each frame covers a share of the angle still left: a smoothTime of 5 over 0.02 s
            // closes a tenth of it.
            character.setLocalRotation(
                slerp(character.localRotation(), m_CharacterTargetRot, smoothTime * dt));
            camera.setLocalRotation(slerp(camera.localRotation(), m_CameraTargetRot, smoothTime * dt));
        } else {
            character.setLocalRotation(m_CharacterTargetRot);
            camera.setLocalRotation(m_CameraTargetRot);
        }
    } else if (holdingbreath || input || breathwait > 0.0f) {
        // The narrower the view, the slower the turn: k is 4 at 40 degrees, 2 at 60.
        const float k = 8.0f - (cam ? cam->fieldOfView : 60.0f) / 10.0f;
        m_CharacterTargetRot = m_CharacterTargetRot * angleAxis(h / k, kUp);
        m_CameraTargetRot = m_CameraTargetRot * angleAxis(-v / k, kRight);
        character.setLocalRotation(m_CharacterTargetRot);
        camera.setLocalRotation(m_CameraTargetRot);
        // The centre is read back after the turn, so the sway starts around the view the player
        // left.
        xdefpos = camera.localEulerAngles().x;
        ydefpos = character.localEulerAngles().y;
        // Input restarts the full wait. A held breath leaves the wait as it stands, so after the
        // release only the remainder has to pass before the sway.
        if (!holdingbreath) breathwait = input ? kStillness : breathwait - dt;
    } else {
        sway(owner, character, camera);
    }

    if (clampVerticalRotation) clampPitch();
    if (lockCursor) updateCursorLock(owner);
}

void MouseLook::sway(Component& owner, Transform& character, Transform& camera) {
    // Yaw alone decides whether a move has arrived; pitch eases with the same factor and is not
    // tested.
    const float yaw = character.localEulerAngles().y;
    const float targetYaw = eulerFromQuat(m_CharacterTargetRot).y;
    // Arrived at the last sway target (angles compared across 0/360): pick the next one.
    if (std::abs(wrapAngle(yaw - targetYaw)) < 0.05f) {
        Random& random = owner.random();
        // Starting from times = 2, two random moves are made, then the third target is the aim
        // centre itself and a new count is drawn.
        if (times <= 0) {
            xtemppos = xdefpos;
            ytemppos = ydefpos;
            times = random.range(1, 2);
        } else {
            xtemppos = xdefpos + random.range(-breath, breath);
            ytemppos = ydefpos + random.range(-breath, breath);
            times -= 1;
        }
        m_CharacterTargetRot = angleAxis(ytemppos, kUp);
        m_CameraTargetRot = angleAxis(xtemppos, kRight);
        // Without this reset the new move would begin with the old factor and the view would jump
        // towards its target.
        bt = 0.0f;
    }
    // The blend below starts from the current rotation each frame, not from where the move began,
    // so the growing factor compounds and the view arrives well before bt reaches 1.
    bt += owner.time().deltaTime() / breathspeed;
    const float f = std::min(bt, 1.0f);
    character.setLocalRotation(nlerp(character.localRotation(), m_CharacterTargetRot, f));
    camera.setLocalRotation(nlerp(camera.localRotation(), m_CameraTargetRot, f));
}

void MouseLook::clampPitch() {
    Quat& q = m_CameraTargetRot;
    // Near a half turn w approaches zero and the division would blow up, so such a target is left
    // as it is.
    if (std::abs(q.w) < 1e-6f) return;
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float pitch = 2.0f * glm::degrees(std::atan(q.x));
    pitch = std::clamp(pitch, MinimumX, MaximumX);
    q.x = std::tan(glm::radians(pitch) * 0.5f);
    q = glm::normalize(q);
}

void MouseLook::updateCursorLock(Component& owner) {
    Input& input = owner.engine().service<Input>();
    if (input.getKeyDown("escape"))
        m_cursorIsLocked = false;
    else if (input.getMouseButtonDown(0))
        m_cursorIsLocked = true;
    // The cursor is the player's while the game is frozen (briefing, pause, the end panels) and
    // while the look comes from touches.
    const bool running = owner.time().timeScale() > 0.0f;
    // m_cursorIsLocked keeps the player's choice apart from the conditions of the moment, so the
    // capture returns by itself when the game runs again.
    input.setCursorLocked(m_cursorIsLocked && running && !mobile);
}

void MouseLook::turnTo(Transform& character, Transform& camera, float yaw, float pitch) {
    // The pitch is limited before it is applied, so this turn does not show a view beyond the
    // limits even for one frame.
    if (clampVerticalRotation) pitch = std::clamp(pitch, MinimumX, MaximumX);
    m_CharacterTargetRot = angleAxis(yaw, kUp);
    m_CameraTargetRot = angleAxis(pitch, kRight);
    character.setLocalRotation(m_CharacterTargetRot);
    camera.setLocalRotation(m_CameraTargetRot);
    // The aim centre has to move along, or the sway would draw the view back to where it was
    // before the turn.
    if (aiming) {
        xdefpos = camera.localEulerAngles().x;
        ydefpos = character.localEulerAngles().y;
        if (!holdingbreath) breathwait = kStillness;
    }
}

}  // namespace hunt
