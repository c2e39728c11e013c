#pragma once
// mainmenuController: the main menu (scene index 1). It keeps the saved state in order each time
// the menu starts (the second season, the first-run values, the one-time coin bonus), shows the
// coins and offers start, settings, the control-layout editor, rating and exit. The settings panel,
// the editor's previews and the remote configuration's popups live in this class too; their
// handlers are in mainmenuSettings.cpp, mainmenuControls.cpp and mainmenuRemote.cpp.
//
// Every button handler plays the menu's click sound first, except the three recommendation
// handlers, which play none.

#include "state/control.h"
#include "state/guns.h"
#include "state/languages.h"

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace hunt {

class Animator;
class AudioSource;
class ClipPlayer;
class Dropdown;
class Image;
class LanguageController;
class RectTransform;
class Slider;
class Text;
struct RemoteConfigResponse;

class mainmenuController : public Component {
public:
    // ---- Sentences ----
    /// Sound button label while sound is on, and while it is off.
    languages on, off;
    /// Captions before the installed and the new version in the update popup.
    languages curver, updatever;
    /// The recommendation popup's confirm label, first and once the recommended game is out.
    languages prereg, install;
    /// The recommendation popup's never and later labels.
    languages nvrr, later;

    // ---- Panels and popups ----
    Ref<SceneObject> setting;
    /// The delete-all-data confirmation.
    Ref<SceneObject> settingpopup;
    Ref<SceneObject> rateus;
    /// The control-layout editor panel.
    Ref<SceneObject> controls;
    Ref<SceneObject> updatee;
    Ref<SceneObject> moreGame, moreGame2;
    Ref<Dropdown> lang;

    // ---- The control-layout editor's previews ----
    Ref<Image> aim, shoot, nmode, pause, hbreath;
    Ref<RectTransform> zoom;
    Ref<Slider> sens;

    // ---- Settings panel ----
    Ref<Animator> settinanim;
    Ref<Image> lowbtn, medbtn, highbtn, ultrabtn;
    /// The sound toggle; a label among its children shows `on` or `off`.
    Ref<Image> sound;

    // ---- Labels ----
    Ref<Text> goldtxt;
    Ref<Text> updatedetails;
    /// The installed version, as the scene authors it.
    Ref<Text> version;
    /// The recommendation popup's three button labels.
    Ref<Text> now, late, neve;

    // ---- First-run content ----
    /// The default control layout.
    control initcontrol;
    /// The default rifle catalogue, in the order the hunt holds the rifles.
    std::vector<guns> Guns;
    Ref<LanguageController> languageController;

    // ---- Found or kept while the menu runs ----
    Ref<ClipPlayer> settingpopupanm;
    Ref<AudioSource> source;
    bool tempsound = false;
    bool test = false;
    int tempgraphics = 0;
    int testnum = 0;
    std::string url;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- Main menu buttons ----
    void startgame();
    void exit();
    void rateUs();
    void ratelater();
    void never();

    // ---- Settings panel ----
    void settingopen();
    void soundchange();
    void graphicchange(int level);
    void settingclose(bool save);
    void settingpopupopen();
    void settingpopupclose(bool cdata);
    Routine closesetting();
    Routine closesettingpoup();

    // ---- Control-layout editor ----
    void controlsedit();
    void defcontrols();
    void updatecontrols();

    // ---- Remote configuration ----
    void fetchCompleted(const RemoteConfigResponse& response);
    void updatenow();
    void updatelater();
    void moreNow(int t);
    void moreLater();
    void moreNever();
    void testt();

private:
    void click();
    void soundTint();
    void graphicsTint();
    /// Quality level and master volume from the saved "graphics" and "sound".
    void applySavedSettings();
    void applyLayout(const control& layout);
    void openLink(const std::string& settingName);
};

}  // namespace hunt
