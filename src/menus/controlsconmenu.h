#pragma once
// controlsconmenu: the control-layout editor panel of the main menu. A tap on one of the six
// previews selects it and sets the size slider from it; the size slider resizes the selected preview
// (square, or 20 wide for the zoom slider); save stores the whole layout with the sensitivity as
// the "controls" record; exit puts the saved layout back. Previews move under the finger through
// their own movebtn.
//
// Preview indices: 0 fire, 1 aim, 2 breath-hold, 3 pause, 4 night vision, 5 zoom slider.

#include "platform/core/Component.h"

namespace hunt {

class AudioSource;
class RectTransform;
class Slider;

class controlsconmenu : public Component {
public:
    Ref<RectTransform> fire, aim, hbreath, pause, nmode, zoom;
    /// Size of the selected preview; its range is the scene's.
    Ref<Slider> sizeslider;
    /// Touch-look sensitivity; its range is the scene's.
    Ref<Slider> sens;
    /// Click sound: the panel's audio source or its nearest ancestor's, found before the first frame.
    Ref<AudioSource> ads;
    /// The selected preview, -1 for none.
    int curbtn = -1;

    /// The zoom preview keeps this width, canvas units.
    static constexpr float kZoomWidth = 20.0f;

    void start() override;

    void click(int btn);
    void zoomslidervaluechanged();
    void saveall();
    void exit();

private:
    RectTransform* preview(int index) const;
    void playClick();
};

}  // namespace hunt
