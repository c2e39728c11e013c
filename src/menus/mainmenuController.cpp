/*
 * Runs the main menu's life cycle and its main buttons. awake() fills the recommendation labels,
 * resets the ad switch and asks for the remote configuration, whose result arrives later in
 * fetchCompleted(). start() first has the saved state put in order and only then reads it into the
 * widgets. The save store holds the confirmed settings, while tempsound and tempgraphics are
 * working copies that the settings panel edits until it closes.
 */
#include "menus/mainmenuController.h"

#include "menus/LanguageCodes.h"
#include "state/LanguageController.h"
#include "state/StartupMaintenance.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Device.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hunt {

namespace {
constexpr int kLevelSelectionScene = 2;
constexpr int kMenuFrameRate = 90;
}  // namespace

void mainmenuController::awake() {
    // The confirm label starts as prereg; fetchCompleted() swaps it for install when the fetched
    // isPre is false, which is also its default.
    if (now) now->text = prereg.curSentence();
    if (late) late->text = later.curSentence();
    if (neve) neve->text = nvrr.curSentence();
    // Ads stay allowed until a completed fetch says otherwise.
    prefStore().setInt(keys::ads, 0);
    RemoteConfig& remote = engine().service<RemoteConfig>();
    // The lambda captures this, so the listener must not outlive the component. Passing *this as
    // the owner lets onDestroy() remove it again.
    remote.addFetchCompletedListener(*this, [this](const RemoteConfigResponse& r) { fetchCompleted(r); });
    // Requested only after the listener is in place, so even a fetch that completes at once
    // reaches fetchCompleted().
    remote.fetchConfigs({}, {});
}

void mainmenuController::onDestroy() {
    // Looked up with findService and tested, so a menu destroyed when no RemoteConfig is present
    // simply skips the removal.
    if (auto* remote = engine().findService<RemoteConfig>()) remote->removeFetchCompletedListeners(*this);
}

void mainmenuController::start() {
    // A hunt may have left the game frozen.
    time().setTimeScale(1.0f);
    time().setTargetFrameRate(kMenuFrameRate);
    // Must come before the loads below, so that the widgets show the state it leaves behind. The
    // default layout and rifles it may need come from this component's own fields.
    const MaintenanceReport report =
        runStartupMaintenance(saveStore(), engine().service<Device>().systemMemoryMB(), {initcontrol, Guns});
    // The rating prompt, on about one visit in three until the player rates or declines.
    if (report.ratingPromptDue && random().range(0, 2) == 1 && rateus) rateus->setActive(true);
    // Kept for the popup's open and close clips; settingpopupopen() repeats the lookup if this one
    // found nothing.
    if (settingpopup) settingpopupanm = settingpopup->getComponent<ClipPlayer>();
    source = getComponent<AudioSource>();

    SaveStore& store = saveStore();
    // soundchange() and graphicchange() alter only these copies. settingclose(true) writes them to
    // the store, and settingclose(false) loads them from it again.
    tempsound = store.loadBool(keys::sound);
    tempgraphics = store.loadInt(keys::graphics);
    soundTint();
    graphicsTint();
    applySavedSettings();
    if (goldtxt) goldtxt->text = std::to_string(store.loadInt(keys::gold));
    if (lang) {
        // Set without notifying, so that showing the saved language does not count as the player
        // choosing one.
        lang->setValueWithoutNotify(languageDropdownIndex(store.loadString(keys::language)));
        lang->refreshShownValue();
    }
    // Puts the saved layout on the editor's previews, or initcontrol when no layout is saved.
    updatecontrols();
}

// Silent until start() has found the source, and also when the object has no audio source or the
// source has no clip.
void mainmenuController::click() {
    if (source && source->clip) source->playOneShot(source->clip);
}

// Reads the store, not tempsound and tempgraphics, so a caller must save new values first, as
// settingclose(true) does. Sound is a plain switch here: true gives a global volume of 1, false
// gives 0.
void mainmenuController::applySavedSettings() {
    SaveStore& store = saveStore();
    engine().service<QualitySettings>().setQualityLevel(store.loadInt(keys::graphics));
    engine().service<AudioEngine>().setGlobalVolume(store.loadBool(keys::sound) ? 1.0f : 0.0f);
}

// Takes the name of a setting, such as "links.storePage", not an address; the address itself is
// looked up in Settings.
void mainmenuController::openLink(const std::string& settingName) {
    engine().service<LinkOpener>().openURL(engine().service<Settings>().getString(settingName));
}

void mainmenuController::startgame() {
    click();
    engine().scenes().loadScene(kLevelSelectionScene);
}

void mainmenuController::exit() {
    click();
    engine().quit();
}

void mainmenuController::rateUs() {
    click();
    openLink("links.storePage");
    // Saved as soon as the link has been opened, whatever the player does there. never() saves the
    // same flag, so the store cannot tell a player who rated from one who declined.
    saveStore().saveBool(keys::rated, true);
    if (rateus) rateus->setActive(false);
}

// Saves nothing, so the prompt can come back on a later visit to the menu.
void mainmenuController::ratelater() {
    click();
    if (rateus) rateus->setActive(false);
}

// Declining for good is stored as rated, the flag that rateUs() sets, but no link is opened.
void mainmenuController::never() {
    click();
    saveStore().saveBool(keys::rated, true);
    if (rateus) rateus->setActive(false);
}

// The quoted names are how the component is reached from outside the class: field for what the
// scene supplies, state for values found or kept at run time, method for handlers called by name.
HUNT_REGISTER_COMPONENT(mainmenuController) {
    t.field("on", &mainmenuController::on);
    t.field("off", &mainmenuController::off);
    t.field("curver", &mainmenuController::curver);
    t.field("updatever", &mainmenuController::updatever);
    t.field("prereg", &mainmenuController::prereg);
    t.field("install", &mainmenuController::install);
    t.field("nvrr", &mainmenuController::nvrr);
    t.field("later", &mainmenuController::later);
    t.field("setting", &mainmenuController::setting);
    t.field("settingpopup", &mainmenuController::settingpopup);
    t.field("rateus", &mainmenuController::rateus);
    t.field("controls", &mainmenuController::controls);
    t.field("updatee", &mainmenuController::updatee);
    t.field("moreGame", &mainmenuController::moreGame);
    t.field("moreGame2", &mainmenuController::moreGame2);
    t.field("lang", &mainmenuController::lang);
    t.field("aim", &mainmenuController::aim);
    t.field("shoot", &mainmenuController::shoot);
    t.field("nmode", &mainmenuController::nmode);
    t.field("pause", &mainmenuController::pause);
    t.field("hbreath", &mainmenuController::hbreath);
    t.field("zoom", &mainmenuController::zoom);
    t.field("sens", &mainmenuController::sens);
    t.field("settinanim", &mainmenuController::settinanim);
    t.field("lowbtn", &mainmenuController::lowbtn);
    t.field("medbtn", &mainmenuController::medbtn);
    t.field("highbtn", &mainmenuController::highbtn);
    t.field("ultrabtn", &mainmenuController::ultrabtn);
    t.field("sound", &mainmenuController::sound);
    t.field("goldtxt", &mainmenuController::goldtxt);
    t.field("updatedetails", &mainmenuController::updatedetails);
    t.field("version", &mainmenuController::version);
    t.field("now", &mainmenuController::now);
    t.field("late", &mainmenuController::late);
    t.field("neve", &mainmenuController::neve);
    t.field("initcontrol", &mainmenuController::initcontrol);
    t.field("Guns", &mainmenuController::Guns);
    t.field("languageController", &mainmenuController::languageController);
    t.state("settingpopupanm", &mainmenuController::settingpopupanm);
    t.state("source", &mainmenuController::source);
    t.state("tempsound", &mainmenuController::tempsound);
    t.state("test", &mainmenuController::test);
    t.state("tempgraphics", &mainmenuController::tempgraphics);
    t.state("testnum", &mainmenuController::testnum);
    t.state("url", &mainmenuController::url);
    t.method("startgame", &mainmenuController::startgame);
    t.method("exit", &mainmenuController::exit);
    t.method("rateUs", &mainmenuController::rateUs);
    t.method("ratelater", &mainmenuController::ratelater);
    t.method("never", &mainmenuController::never);
    t.method("settingopen", &mainmenuController::settingopen);
    t.method("soundchange", &mainmenuController::soundchange);
    t.method("graphicchange", &mainmenuController::graphicchange);
    t.method("settingclose", &mainmenuController::settingclose);
    t.method("settingpopupopen", &mainmenuController::settingpopupopen);
    t.method("settingpopupclose", &mainmenuController::settingpopupclose);
    t.method("controlsedit", &mainmenuController::controlsedit);
    t.method("defcontrols", &mainmenuController::defcontrols);
    t.method("updatecontrols", &mainmenuController::updatecontrols);
    t.method("updatenow", &mainmenuController::updatenow);
    t.method("updatelater", &mainmenuController::updatelater);
    t.method("moreNow", &mainmenuController::moreNow);
    t.method("moreLater", &mainmenuController::moreLater);
    t.method("moreNever", &mainmenuController::moreNever);
    t.method("testt", &mainmenuController::testt);
}

}  // namespace hunt
