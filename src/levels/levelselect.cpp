/*
 * Sets up the mission buttons from the saved progress, turns the season pages and loads the chosen
 * mission in the background. start() settles the buttons of both pages at once, so nextseason()
 * and previousseason() only have to switch pages and arrows around curseason. openlevel() stores
 * the mission, shows the loading bar and starts loadLevel(), which feeds the bar frame by frame
 * until the load is done or has failed.
 */
#include "levels/levelselect.h"

#include "levels/LevelButton.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace hunt {

namespace {

constexpr int kMainMenuScene = 1;
constexpr int kGunShopScene = 3;

std::vector<Button*> missionButtons(const Ref<SceneObject>& page) {
    std::vector<Button*> buttons;
    // The second page starts hidden; its buttons are set up all the same.
    if (page) page->getComponentsInChildren<Button>(buttons, true);
    return buttons;
}

}  // namespace

void levelselect::start() {
    SaveStore& store = saveStore();
    // The flag is cleared in the same step that shows the hint, so the hint does not return on the
    // next visit unless the flag is set again.
    if (store.loadBool(keys::showbuyweapons)) {
        if (showweapons) showweapons->setActive(true);
        store.saveBool(keys::showbuyweapons, false);
    }
    time().setTimeScale(1.0f);
    audiosource = getComponent<AudioSource>();
    curseason = 0;
    // Nothing comes before page 0, so its arrow goes. The pages themselves are not switched here,
    // so the scene has to start with page 0 visible and the others hidden.
    if (previousbtn) previousbtn->setActive(false);

    const int firstSeasonOpen = store.loadInt(keys::levelunlocked);
    const int secondSeasonOpen = store.loadInt(keys::lunlocked);
    // The size checks let a scene with one page or none pass through with empty button lists.
    const std::vector<Button*> first =
        seasons.size() > 0 ? missionButtons(seasons[0]) : std::vector<Button*>{};
    const std::vector<Button*> second =
        seasons.size() > 1 ? missionButtons(seasons[1]) : std::vector<Button*>{};
    // Both pages have as many buttons; the second is taken at the positions the first has.
    for (int i = int(first.size()) - 1; i >= 0; --i) {
        // The button's position decides, not its argument: position i stands for the mission i + 1
        // of its season, so a saved 3 opens positions 0, 1 and 2. The buttons must therefore be
        // found in mission order.
        showMissionOpen(*first[size_t(i)], i < firstSeasonOpen, unlocked, locked);
        if (size_t(i) < second.size())
            showMissionOpen(*second[size_t(i)], i < secondSeasonOpen, unlocked, locked);
    }
}

void levelselect::click() {
    if (audiosource && audiosource->clip) audiosource->playOneShot(audiosource->clip);
}

void levelselect::menu() {
    click();
    engine().scenes().loadScene(kMainMenuScene);
}

void levelselect::opengunshop() {
    click();
    engine().scenes().loadScene(kGunShopScene);
}

void levelselect::nextseason() {
    click();
    const int pages = int(seasons.size());
    // Stops on the last page and also when there are no pages, where 0 + 1 >= 0 holds. The click
    // has sounded by then.
    if (curseason + 1 >= pages) return;
    if (seasons[size_t(curseason)]) seasons[size_t(curseason)]->setActive(false);
    ++curseason;
    if (seasons[size_t(curseason)]) seasons[size_t(curseason)]->setActive(true);
    // An arrow is hidden only at its own end: with 2 pages, going from 0 to 1 hides next and shows
    // previous, while with 3 pages the middle one shows both.
    if (curseason == pages - 1 && nextbtn) nextbtn->setActive(false);
    if (curseason >= 1 && previousbtn) previousbtn->setActive(true);
}

void levelselect::previousseason() {
    click();
    const int pages = int(seasons.size());
    // The upper check keeps the indexing below in range if the page list is shorter than curseason
    // expects.
    if (curseason <= 0 || curseason >= pages) return;
    if (seasons[size_t(curseason)]) seasons[size_t(curseason)]->setActive(false);
    --curseason;
    if (seasons[size_t(curseason)]) seasons[size_t(curseason)]->setActive(true);
    if (curseason == 0 && previousbtn) previousbtn->setActive(false);
    if (curseason < pages - 1 && nextbtn) nextbtn->setActive(true);
}

void levelselect::openlevel(const std::string& level) {
    click();
    const std::optional<LevelButton> button = parseLevelButton(level);
    // An argument that does not parse leaves the saved mission and the screen as they were.
    if (!button) return;
    saveStore().saveInt(keys::currentlevel, button->mission);
    if (loadingbar) loadingbar->setActive(true);
    startRoutine(loadLevel(button->scene));
}

Routine levelselect::loadLevel(int scene) {
    // The load is kept in a member, not a local, so that asyState() can report on it while the
    // routine waits.
    asy = engine().scenes().loadSceneAsync(scene);
    // A failed load has to end the loop too; testing isDone() alone could leave the routine
    // waiting forever.
    while (!asy->isDone() && !asy->failed()) {
        // Once full, the bar stays full.
        if (loading && loading->fillAmount < 1.0f) loading->fillAmount = asy->progress();
        co_await nextFrame();
    }
}

Json levelselect::asyState() const {
    // Before the first load the dump gets a JSON null instead of an object.
    if (!asy) return nullptr;
    return Json{{"scene", asy->scene().name}, {"progress", asy->progress()}, {"failed", asy->failed()}};
}

HUNT_REGISTER_COMPONENT(levelselect) {
    t.field("seasons", &levelselect::seasons);
    t.field("nextbtn", &levelselect::nextbtn);
    t.field("previousbtn", &levelselect::previousbtn);
    t.field("loadingbar", &levelselect::loadingbar);
    t.field("showweapons", &levelselect::showweapons);
    t.field("locked", &levelselect::locked);
    t.field("unlocked", &levelselect::unlocked);
    t.field("loading", &levelselect::loading);
    t.state("audiosource", &levelselect::audiosource);
    t.state("curseason", &levelselect::curseason);
    t.state("asy", &levelselect::asyState);
    t.method("menu", &levelselect::menu);
    t.method("opengunshop", &levelselect::opengunshop);
    t.method("nextseason", &levelselect::nextseason);
    t.method("previousseason", &levelselect::previousseason);
    t.method("openlevel", &levelselect::openlevel);
}

}  // namespace hunt
