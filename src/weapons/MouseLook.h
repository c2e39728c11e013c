#pragma once
// MouseLook: the hunter's look, a record the movement controller owns (its m_MouseLook). It turns
// the character (the player object) about its vertical axis and the camera about its horizontal
// one, from the touch-look field or the mouse, in one of three ways each frame:
//
//   free look      not aiming: the targets turn by the input (eased when `smooth`);
//   aiming         the scope is up and there is input (or a held breath, or less than 0.7 s since
//                  the last input): the same, divided by k = 8 - FOV / 10, so a narrower view turns
//                  slower; the aim centre (xdefpos, ydefpos) follows;
//   swaying        aiming, breath not held, no input for 0.7 s: the view drifts to random points
//                  within `breath` degrees of the aim centre, and back to it every one or two moves.
//
// Then the camera's target pitch is kept within [MinimumX, MaximumX] (from the next frame on),
// and, with `lockCursor`, Escape lets the desktop cursor go and a click of the first mouse button
// takes it again. The cursor is captured only while the game runs (not frozen) and the look is
// the mouse's; the mouse turns nothing while the cursor is free.

#include "weapons/FixedTouchField.h"

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hunt {

class Camera;
class Component;
class Transform;

struct MouseLook {
    /// Degrees of yaw per unit of horizontal look input.
    float XSensitivity = 2.0f;
    /// Degrees of pitch per unit of vertical look input.
    float YSensitivity = 2.0f;
    bool clampVerticalRotation = true;
    /// Pitch limits, degrees (positive looks down).
    float MinimumX = -90.0f;
    float MaximumX = 90.0f;
    /// Free look eases towards its target at `smoothTime` per second.
    bool smooth = false;
    float smoothTime = 5.0f;
    /// Largest sway offset per axis, degrees.
    float breath = 0.8f;
    /// Seconds over which one sway move's easing factor grows from 0 to 1.
    float breathspeed = 10.0f;
    /// Capture the desktop cursor.
    bool lockCursor = false;
    /// Look input from the touch-look field; false: from the mouse axes.
    bool mobile = true;
    /// Set by aim(): the scope view is up.
    bool aiming = false;
    bool holdingbreath = false;
    Ref<FixedTouchField> touchField;
    /// The aim centre the sway moves around: camera pitch and character yaw, degrees.
    float xdefpos = 0.0f;
    float ydefpos = 0.0f;
    Quat m_CharacterTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    Quat m_CameraTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    /// Pitch and yaw of the current sway target.
    float xtemppos = 0.0f;
    float ytemppos = 0.0f;
    /// Easing factor of the current sway move.
    float bt = 0.0f;
    /// Seconds of stillness left before the sway resumes.
    float breathwait = 0.0f;
    /// Sway moves left before the next return to the aim centre.
    int times = 2;
    bool m_cursorIsLocked = true;
    /// Touch-look sensitivity: the saved control layout's; the scene's value stands while none is
    /// saved.
    float sens = 0.1f;
    /// The camera component of the camera transform (its field of view slows the aim).
    Ref<Camera> cam;

    /// Takes the current rotations as the targets, the camera, and the saved sensitivity.
    /// `owner` is the component that owns this record.
    void Init(Component& owner, Transform& character, Transform& camera);
    /// One frame of look rotation.
    void LookRotation(Component& owner, Transform& character, Transform& camera);
    /// Turns to the yaw and pitch (degrees) a look input would have brought, at once.
    void turnTo(Transform& character, Transform& camera, float yaw, float pitch);

private:
    Vec2 lookInput(Component& owner) const;
    void sway(Component& owner, Transform& character, Transform& camera);
    void clampPitch();
    void updateCursorLock(Component& owner);
};

}  // namespace hunt
