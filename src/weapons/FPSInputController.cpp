/*
 * Turns raw input into calls on the walker, the weapon holder and the hunt controller, which
 * start() looks up on the same object and which may each be absent. Every frame update() first
 * settles the control mode, then passes that mode and the movement on, and reads the desktop keys
 * only when the on-screen controls are off.
 */
#include "weapons/FPSInputController.h"

#include "hunt/gameHandler.h"
#include "weapons/FirstPersonController.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace hunt {

HUNT_REGISTER_COMPONENT(FPSInputController) {
    t.field("mobilecontrols", &FPSInputController::mobilecontrols);
    t.state("m_Fps", &FPSInputController::m_Fps);
    t.state("m_Holder", &FPSInputController::m_Holder);
    t.state("m_Handler", &FPSInputController::m_Handler);
}

void FPSInputController::start() {
    m_Fps = getComponent<FirstPersonController>();
    m_Holder = getComponent<GunHanddle>();
    m_Handler = getComponent<gameHandler>();
}

void FPSInputController::update() {
    Input& input = engine().service<Input>();
    pickMode();
    // The rifle's sway follows the same look input as the view.
    if (GunHanddle* holder = m_Holder.get(); holder && holder->CurrentGun)
        holder->CurrentGun->mobile = mobilecontrols;
    if (FirstPersonController* fps = m_Fps.get()) {
        fps->m_MouseLook.mobile = mobilecontrols;
        fps->setInput({input.getAxis("Horizontal"), input.getAxis("Vertical")}, input.getKey("left shift"));
        if (input.getButtonDown("Jump")) fps->jump();
    }
    if (!mobilecontrols) desktopKeys();
}

// A new touch returns before the mouse is looked at, so it wins when both report in one frame.
// With no fresh input, or a finger merely resting on the screen, the mode stays as it was.
void FPSInputController::pickMode() {
    const Input& input = engine().service<Input>();
    for (const Touch& touch : input.touches())
        if (touch.phase == TouchPhase::Began) {
            mobilecontrols = true;
            return;
        }
    if (input.mouseDelta() != Vec2(0.0f) || input.getMouseButtonDown(0) || input.getMouseButtonDown(1))
        mobilecontrols = false;
}

void FPSInputController::desktopKeys() {
    Input& input = engine().service<Input>();
    FirstPersonController* fps = m_Fps.get();
    // The click that takes the cursor back is no shot.
    if (fps && fps->m_MouseLook.lockCursor && !input.cursorLocked()) return;
    if (GunHanddle* holder = m_Holder.get()) {
        // Firing reads the held state, so it repeats; the other actions read the press alone and
        // happen once, however long the key is down.
        if (input.getButton("Fire1")) holder->Shoot();
        if (input.getButtonDown("Fire2")) holder->Zoom();
        if (input.getKeyDown("r")) holder->Reload();
        if (input.getKeyDown("q")) holder->SwitchGun();
    }
    if (fps) {
        if (input.getKeyDown("left ctrl")) fps->holdbreath(true);
        if (input.getKeyUp("left ctrl")) fps->holdbreath(false);
    }
    if (input.getKeyDown("n") && m_Handler) m_Handler->nightvs();
}

}  // namespace hunt
