// The main menu's side of the remote configuration: what a completed fetch changes (the hunts' ad
// switch, the update popup, the recommendation popups and their label, the test unlock), and the
// popups' buttons.

#include "menus/mainmenuController.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace hunt {

namespace {
// Calls to testt() needed before it can unlock anything, counted from the creation of the menu.
constexpr int kTestTaps = 11;
constexpr int kEveryFirstSeasonMission = 24;
}  // namespace

// Called through the listener that awake() adds. If no value was fetched, the defaults give no
// update popup, test off, an empty url and 1 stored under ads.
void mainmenuController::fetchCompleted(const RemoteConfigResponse&) {
    // Whatever the outcome, each key is read with its default.
    const RemoteConfig& remote = engine().service<RemoteConfig>();
    const bool isUpdate = remote.getBool("isUpdate", false);
    const bool isPre = remote.getBool("isPre", false);
    url = remote.getString("moreUrl", "");
    test = remote.getBool("test", false);
    if (!isPre && now) now->text = install.curSentence();
    // The stored switch is inverted: a fetched true stores 0, the value awake() sets to allow ads,
    // and false or a missing key stores 1.
    prefStore().setInt(keys::ads, remote.getBool("ads", false) ? 0 : 1);
    if (isUpdate) {
        const std::string newest = remote.getString("updateVersion", "");
        const std::string installed = version ? version->text : std::string();
        // Compares text, not version order: with 1.2 installed, both 1.1 and 1.10 differ and open
        // the popup.
        if (newest != installed) {
            if (updatedetails)
                updatedetails->text =
                    curver.curSentence() + " " + installed + "\n" + updatever.curSentence() + " " + newest;
            if (updatee) updatee->setActive(true);
        }
    }
    SaveStore& store = saveStore();
    // A save without shoRec shows no recommendation, just like one where it is false.
    if (store.exists(keys::shoRec) && store.loadBool(keys::shoRec)) {
        // One draw picks one popup, so a single fetch never opens both.
        Ref<SceneObject>& popup = random().range(0, 1) == 1 ? moreGame2 : moreGame;
        if (popup) popup->setActive(true);
    }
}

void mainmenuController::updatenow() {
    click();
    openLink("links.storePage");
}

void mainmenuController::updatelater() {
    click();
    if (updatee) updatee->setActive(false);
}

// A t of 0 opens the fetched url, other values the link from Settings. Clearing shoRec keeps later
// fetches from recommending again.
void mainmenuController::moreNow(int t) {
    if (moreGame) moreGame->setActive(false);
    saveStore().saveBool(keys::shoRec, false);
    if (t == 0)
        engine().service<LinkOpener>().openURL(url);
    else
        openLink("links.recommendedGame");
}

// Leaves shoRec as it is, so a later fetch can show a popup again.
void mainmenuController::moreLater() {
    if (moreGame) moreGame->setActive(false);
    if (moreGame2) moreGame2->setActive(false);
}

void mainmenuController::moreNever() {
    moreLater();
    saveStore().saveBool(keys::shoRec, false);
}

void mainmenuController::testt() {
    ++testnum;
    // Taps count even while test is false, so after 11 early taps the next one following a fetch
    // that turns test on is enough. Taps that unlock nothing make no sound.
    if (testnum >= kTestTaps && test) {
        saveStore().saveInt(keys::levelunlocked, kEveryFirstSeasonMission);
        click();
    }
}

}  // namespace hunt
