#pragma once
// gameHandler: the hunt controller, on the player's object (tagged "Player"). It sets the hunt up
// with the mission table, counts the time played and down a timed mission, and ends the hunt:
// complete() freezes the game, opens the next mission and pays the reward line by line;
// GameOver(reason) shows the reason and, three seconds later, an ad and the game-over panel.

#include "state/languages.h"
#include "wildlife/HuntOutcome.h"

#include "platform/core/Component.h"
#include "platform/services/VideoAds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hunt {

class Bloom;
class InterstitialAd;
class NightVision;
class SaveStore;
class Text;
class ToneMapping;
class animalHealth;
class levelcontroller;

class gameHandler : public Component, public HuntOutcome, public VideoAdListener {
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
    void checkcomp() override;
    /// Ends the hunt successfully: freezes the game, opens the next mission, pays the reward.
    void complete();
    void GameOver(std::string reason) override;
    void killedbyanimal(std::string reason) override;
    /// Shows the prepared ad; called by the game-over sequence.
    void showadv();
    /// Toggles night vision on the main camera and the bullet camera, and the targets' glow.
    void nightvs();

    void onAdLoaded(const std::string& placement) override;

    /// How the hunt ended, once a panel shows: a hunt ends once, and the other outcome then does
    /// nothing (a target's completion check after the game-over panel, a late failure after the
    /// reward).
    enum class Outcome { playing, complete, failed };
    Outcome outcome() const { return m_outcome; }
    /// The hunt failed through an animal's kill, so no completion can pay for it.
    bool failedByKill() const { return m_failedByKill; }

private:
    Routine gameoverSequence();
    /// Tone mapping on both cameras above graphics level 0, their bloom above level 2.
    void setCameraEffects(int graphics);
    /// The mission's targets and time, and the player at its start marker.
    void takeMission();
    void placePlayer(const SceneObject* marker);
    /// An interstitial, or the video ad, for the end of a failed hunt; none with ads off.
    void prepareAd();
    /// Opens the mission after `level` when it was the last open one of its season.
    static void unlockNextMission(SaveStore& store, int level);
    /// Fills the reward panel's lines for mission `level`; returns the total.
    std::int64_t showReward(int level);
    static void payReward(SaveStore& store, std::int64_t total);

    Outcome m_outcome = Outcome::playing;
    /// The hunt failed through an animal's kill: no completion check may pay for it afterwards.
    bool m_failedByKill = false;
};

/// "playing", "complete" or "failed", as dumps show it.
const char* outcomeName(gameHandler::Outcome outcome);

/// "M:S" of a countdown: whole minutes and seconds, no leading zeros (65.4 s shows as "1:5").
std::string countdownText(float remainingSeconds);

}  // namespace hunt
