#include "hunt/gameHandler.h"

#include "hunt/levelcontroller.h"
#include "state/Coins.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "wildlife/animalHealth.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdint>

namespace hunt {

namespace {
void show(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

/// Night vision lights a target up through the emission of its own material instances. The animals
/// are drawn part by part, so every part of one glows, hidden parts included; other objects that
/// share the scene's material stay as they are.
void setGlow(SceneObject& animal, bool on) {
    std::vector<MeshRenderer*> parts;
    animal.getComponentsInChildren(parts, true);
    for (MeshRenderer* part : parts) {
        if (on)
            part->material()->enableKeyword("_EMISSION");
        else if (part->sharedMaterial())
            part->material()->disableKeyword("_EMISSION");
    }
}
}  // namespace

const char* outcomeName(gameHandler::Outcome outcome) {
    switch (outcome) {
        case gameHandler::Outcome::complete:
            return "complete";
        case gameHandler::Outcome::failed:
            return "failed";
        case gameHandler::Outcome::playing:
            break;
    }
    return "playing";
}

std::string countdownText(float remainingSeconds) {
    float r = remainingSeconds < 0.0f ? 0.0f : remainingSeconds;
    int minutes = int(std::floor(r / 60.0f));
    int seconds = int(std::floor(std::fmod(r, 60.0f)));
    return std::to_string(minutes) + ":" + std::to_string(seconds);
}

void gameHandler::awake() {
    ads = prefStore().getInt(keys::ads);
    setCameraEffects(saveStore().loadInt(keys::graphics));
    takeMission();
    prepareAd();
    if (Camera* main = Camera::main(scene())) nvs = main->getComponent<NightVision>();
}

void gameHandler::takeMission() {
    // The same mission the table picks, chosen here on its own.
    if (!levelcont || levelcont->levels.empty()) return;
    const auto& levels = levelcont->levels;
    const levelbased& mission =
        levels[size_t(selectMission(levels, saveStore().loadInt(keys::currentlevel)))];
    tokill = mission.tokil;
    tim = mission.time;
    placePlayer(mission.playerpos.get());
}

void gameHandler::placePlayer(const SceneObject* marker) {
    // Position first, then rotation.
    if (!marker) return;
    transform().setPosition(marker->transform().position());
    transform().setRotation(marker->transform().rotation());
}

void gameHandler::setCameraEffects(int graphics) {
    if (!cam1) return;
    for (const Ref<ToneMapping>& cam : {cam1, cam2}) {
        if (!cam) continue;
        cam->setEnabled(graphics > 0);
        if (Bloom* bloom = cam->getComponent<Bloom>()) bloom->setEnabled(graphics > 2);
    }
}

void gameHandler::prepareAd() {
    if (!saveStore().loadBool(keys::showad) || ads != 0) return;
    VideoAds& video = engine().service<VideoAds>();
    if (saveStore().loadBool(keys::google)) {
        std::string unit = engine().service<Settings>().getString("ads.interstitialUnit");
        ad = engine().service<AdNetwork>().createInterstitial(unit);
        ad->loadAd(AdRequest{});
        // The fallback must not reach a controller that has gone with its scene.
        Ref<gameHandler> self = this;
        ad->onAdFailedToLoad = [self, &video](const std::string&) {
            if (self) video.load("video", self.get());
        };
    } else {
        video.load("video", this);
    }
}

void gameHandler::start() {
    remainingtime = timebased;
    // The bullet camera of the rifle carried shows night vision whenever the main camera does.
    if (auto* holder = getComponent<GunHanddle>(); holder && holder->CurrentGun)
        if (SceneObject* slomo = holder->CurrentGun->slomocam.get())
            nvs1 = slomo->getComponent<NightVision>();
}

void gameHandler::update() {
    const float dt = time().deltaTime();
    timetaken += dt;
    if (remainingtime > 0.0f && timebased >= 0.0f) {
        remainingtime -= dt;
        show(timecounter, countdownText(remainingtime));
    } else if (timebased > 0.0f && !gameover) {
        GameOver(timeover.curSentence());
    }
}

void gameHandler::checkcomp() {
    for (const Ref<animalHealth>& target : tokill)
        if (target && target->health > 0) return;
    complete();
}

void gameHandler::complete() {
    if (m_outcome != Outcome::playing || m_failedByKill) return;
    m_outcome = Outcome::complete;
    time().setTimeScale(0.0f);
    SaveStore& store = saveStore();
    const int level = store.loadInt(keys::currentlevel);
    const std::int64_t total = showReward(level);
    // The next mission and the coins reach the disk in one write: a stop between two writes would
    // leave the next mission open and this one unpaid.
    store.batch([&] {
        unlockNextMission(store, level);
        payReward(store, total);
    });
    if (completemenu) completemenu->setActive(true);
}

void gameHandler::unlockNextMission(SaveStore& store, int level) {
    if (level <= 12) {
        if (level >= store.loadInt(keys::levelunlocked)) store.saveInt(keys::levelunlocked, level + 1);
    } else if (level - 12 >= store.loadInt(keys::lunlocked)) {
        store.saveInt(keys::lunlocked, level - 11);
    }
}

std::int64_t gameHandler::showReward(int level) {
    // Sums in 64 bits: counters and points a script set near their limits must not wrap the lines.
    using std::to_string;
    const std::int64_t base = levelcont ? levelcont->curlevelpoint : 0;
    std::int64_t points = base;
    // The base line; the herd mission pays once per kill.
    if (level == 23) {
        points = base * kills;
        show(defcoins, to_string(base) + " x " + to_string(kills) + " = " + to_string(points));
        if (levelcont) levelcont->curlevelpoint = clampToInt32(points);
    } else {
        show(defcoins, to_string(base) + " x 1 = " + to_string(base));
    }
    show(def, deff.curSentence() + to_string(points) + " =");
    const std::int64_t h = headshotcount;
    show(headshot, hdshot.curSentence() + to_string(h) + " =");
    show(headshotcoin, to_string(h) + " x 20 = " + to_string(20 * h));
    const std::int64_t taken = std::int64_t(std::ceil(double(timetaken)));
    show(extime, extim.curSentence() + to_string(taken) + " =");
    show(extimecoin, to_string(tim) + " - " + to_string(taken) + " = " + to_string(tim - taken));
    const std::int64_t o = oneshotkill;
    show(onkill, onekill.curSentence() + to_string(o) + " =");
    show(onkillcoin, to_string(o) + " x 10 = " + to_string(10 * o));
    // A slow hunt may pay less than nothing; the total goes in as it is.
    const std::int64_t total = tim + 10 * o - taken + 20 * h + points;
    show(totalcoin, to_string(total));
    return total;
}

void gameHandler::payReward(SaveStore& store, std::int64_t total) {
    // Held at the limits: a fortune near the top must not wrap into a debt.
    store.saveInt(keys::gold, addCoins(store.loadInt(keys::gold), total));
}

void gameHandler::GameOver(std::string reason) {
    if (gameover || m_outcome != Outcome::playing) return;
    show(gameoverreason, reason);
    startRoutine(gameoverSequence());
    gameover = true;
}

void gameHandler::killedbyanimal(std::string reason) {
    if (m_outcome != Outcome::playing) return;
    m_failedByKill = true;
    GameOver(std::move(reason));
}

Routine gameHandler::gameoverSequence() {
    co_await waitSeconds(3);
    // A target killed just before the failure may have completed the hunt during the wait.
    if (m_outcome != Outcome::playing) co_return;
    m_outcome = Outcome::failed;
    showadv();
    time().setTimeScale(0.0f);
    if (gameovermenu) gameovermenu->setActive(true);
}

void gameHandler::showadv() {
    SaveStore& store = saveStore();
    if (!store.loadBool(keys::showad) || ads != 0) return;
    if (store.loadBool(keys::google)) {
        if (ad && ad->isLoaded()) ad->show();
        store.saveBool(keys::google, false);
    }
    if (videoadloaded) {
        engine().service<VideoAds>().show("video", this);
        store.saveBool(keys::google, true);
    }
}

void gameHandler::nightvs() {
    const bool on = !(nvs && nvs->enabled());
    if (nvs) nvs->setEnabled(on);
    if (nvs1) nvs1->setEnabled(on);
    for (const Ref<animalHealth>& target : tokill)
        if (target) setGlow(target->object(), on);
}

void gameHandler::onAdLoaded(const std::string&) { videoadloaded = true; }

HUNT_REGISTER_COMPONENT(gameHandler) {
    t.field("deff", &gameHandler::deff);
    t.field("onekill", &gameHandler::onekill);
    t.field("hdshot", &gameHandler::hdshot);
    t.field("extim", &gameHandler::extim);
    t.field("timebased", &gameHandler::timebased);
    t.field("levelcont", &gameHandler::levelcont);
    t.field("timeover", &gameHandler::timeover);
    t.field("cam1", &gameHandler::cam1);
    t.field("cam2", &gameHandler::cam2);
    t.field("completemenu", &gameHandler::completemenu);
    t.field("gameovermenu", &gameHandler::gameovermenu);
    t.field("def", &gameHandler::def);
    t.field("defcoins", &gameHandler::defcoins);
    t.field("headshot", &gameHandler::headshot);
    t.field("headshotcoin", &gameHandler::headshotcoin);
    t.field("extime", &gameHandler::extime);
    t.field("extimecoin", &gameHandler::extimecoin);
    t.field("onkill", &gameHandler::onkill);
    t.field("onkillcoin", &gameHandler::onkillcoin);
    t.field("totalcoin", &gameHandler::totalcoin);
    t.field("gameoverreason", &gameHandler::gameoverreason);
    t.field("timecounter", &gameHandler::timecounter);
    // A field, not state, so that a script can bring a countdown near its end.
    t.field("remainingtime", &gameHandler::remainingtime);
    t.state("tokill", &gameHandler::tokill);
    t.state("headshotcount", &gameHandler::headshotcount);
    t.state("oneshotkill", &gameHandler::oneshotkill);
    t.state("kills", &gameHandler::kills);
    t.state("ad", [](const gameHandler& h) { return h.ad ? Json{{"loaded", h.ad->isLoaded()}} : Json(); });
    t.state("nvs", &gameHandler::nvs);
    t.state("nvs1", &gameHandler::nvs1);
    t.state("timetaken", &gameHandler::timetaken);
    t.state("gameover", &gameHandler::gameover);
    t.state("videoadloaded", &gameHandler::videoadloaded);
    t.state("tim", &gameHandler::tim);
    t.state("ads", &gameHandler::ads);
    t.state("outcome", [](const gameHandler& h) { return std::string(outcomeName(h.outcome())); });
    t.state("failedbykill", &gameHandler::failedByKill);
    t.method("checkcomp", &gameHandler::checkcomp);
    t.method("complete", &gameHandler::complete);
    t.method("GameOver", &gameHandler::GameOver);
    t.method("showadv", &gameHandler::showadv);
    t.method("nightvs", &gameHandler::nightvs);
}

}  // namespace hunt
