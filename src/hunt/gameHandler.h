#pragma once
// gameHandler: the hunt controller, on the player's object (tagged "Player"). It sets the hunt up
// with the mission table, counts the time played and down a timed mission, and ends the hunt:
// complete() freezes the game, opens the next mission and pays the reward line by line;
// GameOver(reason) shows the reason and, three seconds later, an ad and the game-over panel.

#include "state/languages.h"

#include "platform/core/Component.h"
#include "platform/services/VideoAds.h"

#include <memory>
#include <string>
#include <vector>

namespace hunt {

class Bloom;
class InterstitialAd;
class NightVision;
class Text;
class ToneMapping;
class animalHealth;
class levelcontroller;

class gameHandler : public Component, public VideoAdListener {
public:
    // Captions of the reward lines.
    languages deff;
    languages onekill;
    languages hdshot;
    languages extim;
    /// Targets of the selected mission (set here).
    std::vector<Ref<animalHealth>> tokill;
    /// Time limit in seconds; 0 or below means none. The mission table overwrites it for timed missions.
    float timebased = -1.0f;
    Ref<levelcontroller> levelcont;
    /// Game-over reason when the time runs out.
    languages timeover;
    /// The two cameras' tone-mapping effects; their objects also carry the cameras' bloom effects.
    Ref<ToneMapping> cam1;
    Ref<ToneMapping> cam2;
    Ref<SceneObject> completemenu;
    Ref<SceneObject> gameovermenu;
    Ref<Text> def, defcoins;
    Ref<Text> headshot, headshotcoin;
    Ref<Text> extime, extimecoin;
    Ref<Text> onkill, onkillcoin;
    Ref<Text> totalcoin;
    Ref<Text> gameoverreason;
    Ref<Text> timecounter;
    int headshotcount = 0;
    int oneshotkill = 0;
    int kills = 0;
    /// The prepared interstitial, if any.
    std::shared_ptr<InterstitialAd> ad;
    /// Night vision on the main camera, and on the current rifle's slow-motion camera (set here).
    Ref<NightVision> nvs;
    Ref<NightVision> nvs1;
    float remainingtime = 0.0f;
    /// Seconds played, scaled time.
    float timetaken = 0.0f;
    bool gameover = false;
    bool videoadloaded = false;
    int tim = 0;
    /// The PrefStore "ads" flag read at set-up.
    int ads = 0;

    void awake() override;
    void start() override;
    void update() override;

    /// Completes the hunt when no target has health left.
    void checkcomp();
    void complete();
    void GameOver(std::string reason);
    /// Shows the prepared ad; called by the game-over sequence.
    void showadv();
    /// Toggles night vision on the main camera and the bullet camera, and the targets' glow.
    void nightvs();

    void onAdLoaded(const std::string& placement) override;

private:
    Routine gameoverSequence();
    void setCameraEffects(int graphics);
    void prepareAd();
};

/// "M:S" of a countdown: whole minutes and seconds, no leading zeros (65.4 s shows as "1:5").
std::string countdownText(float remainingSeconds);

}  // namespace hunt
