#pragma once
// controlsconfig: the hunt's screen overlay, on the HUD. Before the first frame it places the
// on-screen controls as the player arranged them (the saved "controls"; without one the HUD keeps
// its authored layout), prepares the pause panel's banner when this hunt shows the interstitial,
// and freezes the game behind the briefing popup. Then:
//
//   infoclose()        the popup plays "taskclose"; 1.1 s of real time later the hunt runs
//   pauseee(true/false) the pause panel (and its banner) opens and the game freezes, or back
//   restart()          the same mission again (this scene anew, "currentlevel" unchanged)
//   exit()             the main menu (scene index 1)
//   continuegame()     the level selection (scene index 2)
//
// Escape (the phone's back key) opens the pause panel while the hunt runs and closes it again.

#include "platform/core/Component.h"

#include <memory>

namespace hunt {

class BannerView;
class Image;
class RectTransform;
struct ControlRect;

class controlsconfig : public Component {
public:
    Ref<Image> aim;
    Ref<Image> shoot;
    Ref<Image> nmode;
    Ref<Image> pause;
    Ref<Image> hbreath;
    Ref<RectTransform> zoom;
    /// The briefing popup, shown when the scene starts.
    Ref<SceneObject> info;
    /// The pause panel, hidden when the scene starts.
    Ref<SceneObject> pauseobj;

    /// The pause panel's banner; none unless this hunt prepared one.
    std::shared_ptr<BannerView> banner;
    bool googlead = false;
    /// The PrefStore "ads" flag read at start.
    int ads = 0;

    /// A banner was made for this hunt (and not yet destroyed).
    bool hasBanner() const;

    void start() override;
    void update() override;

    void infoclose();
    void pauseee(bool tt);
    void restart();
    void exit();
    void continuegame();

private:
    void prepareBanner();
    void applyLayout();
    bool bannerShown() const;
    void leaveFor(int sceneIndex);
    Routine closing();
    bool m_closing = false;
};

}  // namespace hunt
