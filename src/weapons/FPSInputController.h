#pragma once
// FPSInputController: the keyboard, mouse and touch of the hunt, on the player object. Each frame it
// hands the walker (FirstPersonController) the "Horizontal" and "Vertical" axes, "Jump" and left
// Shift to run, and, with the on-screen controls off (mobilecontrols false), drives the weapon
// holder from the desktop keys:
//
//   Fire1 held -> GunHanddle.Shoot() every frame (the rifle's cooldown spaces the shots)
//   Fire2      -> Zoom()          R -> Reload()          Q -> SwitchGun()
//   left Ctrl held -> holdbreath(true), released -> holdbreath(false)
//   N          -> gameHandler.nightvs()
//
// With the on-screen controls on, the HUD's buttons do all that and the look comes from the
// touch-look field. The last device used picks the mode: a finger on the screen turns the
// on-screen controls on, the mouse turns them off; the look (m_MouseLook.mobile) and the current
// rifle's sway (its `mobile`) follow.

#include "platform/core/Component.h"

namespace hunt {

class FirstPersonController;
class GunHanddle;
class gameHandler;

class FPSInputController : public Component {
public:
    /// The on-screen (touch) controls are in use.
    bool mobilecontrols = false;

    Ref<FirstPersonController> m_Fps;
    Ref<GunHanddle> m_Holder;
    Ref<gameHandler> m_Handler;

    void start() override;
    void update() override;

private:
    void pickMode();
    void desktopKeys();
};

}  // namespace hunt
