#pragma once
// GunHanddle: the weapon holder on the player object. When the hunt scene is created it shows the
// rifle saved as "curgun" and hides the others; from then on it is the one entry point of the
// rifle commands (the on-screen fire and zoom buttons, the zoom slider, the desktop keys), each
// forwarded to the current rifle. The rifles carry their own settings; the holder only chooses.
//
// Content binds the hunt's controls here: fire -> Shoot, aim -> Zoom, the zoom slider's change ->
// ZoomAdjust. Switching rifles does not save "curgun": the next hunt starts with the saved one.

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class Gun;

class GunHanddle : public Component {
public:
    /// The rifle models in catalogue order: entry i is the rifle of catalogue index i.
    std::vector<Ref<Gun>> Guns;

    /// Index of the current rifle in `Guns`.
    int GunIndex = 0;
    /// The current rifle; empty until the set-up finds one (a saved "curgun" outside 0 to 7).
    Ref<Gun> CurrentGun;
    /// Zoom-slider notifications received so far, counted up to 3.
    int ftime = 0;

    /// Shows the saved rifle and hides every other.
    void awake() override;

    void Shoot();
    void Zoom();
    void Reload();
    /// The zoom slider's change handler; the first three notifications are dropped.
    void ZoomAdjust();
    /// Makes rifle `index` the current one; an index outside the list hides every rifle.
    void SwitchGun(int index);
    /// The next rifle, wrapping to the first.
    void SwitchGun();
    /// Does nothing.
    void Hide(SceneObject* object, bool show);

private:
    void hideAll();
};

}  // namespace hunt
