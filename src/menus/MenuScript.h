#pragma once
// MenuScript: the older main menu, drawn with the immediate-mode GUI on a 1024 x 768 virtual
// canvas stretched over the screen. The logo slides down; the play, rate and more-games buttons
// slide in from the right one after another; a free-coins button hides for 30 s when pressed; the
// back key opens the exit dialogue (yes: the other game's page; no: quit), which then hides the
// sliding buttons. Play loads the scene named "LevelSelection". It keeps the preference switches
// "Music" and "FX" of its own and shares nothing else with the current menu.

#include "platform/core/Component.h"
#include "platform/ui/GuiStyle.h"

#include <memory>
#include <string>

namespace hunt {

class AudioClip;
class Sprite;

class MenuScript : public Component {
public:
    float originalWidth = 1024.0f;
    float originalHeight = 768.0f;
    std::shared_ptr<AudioClip> btnaudio;
    GuiStyle playstyle, ratestyle, morestyle, freecoins, yesstyle, nostyle;
    std::shared_ptr<Sprite> logo, exitbg;
    /// The game's name, drawn over the logo in `logostyle`.
    std::string logotext;
    GuiStyle logostyle;
    /// The logo's top edge, virtual pixels.
    float logoanimation = -300.0f;
    /// How far each button has slid in from the right edge.
    float Buttonplay = 0.0f, Buttonrate = 0.0f, Buttonmore = 0.0f;
    bool btnratestate = false, btnmorestate = false;
    bool exitdialogue = false;
    bool showcoinfree = true;

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;

    Routine showfreecoinsbutton();
    Routine waitforlevelsound();

private:
    void buttonSound();
    void openSetting(const char* name);
    void play();
};

}  // namespace hunt
