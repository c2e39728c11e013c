#include "menus/intro.h"

#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/SaveStore.h"
#include "platform/store/Settings.h"
#include "platform/store/StoreSetup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace hunt {

namespace {

constexpr int kMainMenuScene = 1;
constexpr const char* kLanguageScene = "language";
const Color kLitTint{1.0f, 1.0f, 1.0f, 1.0f};
const Color kDarkTint{0.4f, 0.4f, 0.4f, 1.0f};

enum class Flicker { None, Lit, Dark };

struct SplashStep {
    Flicker tint;
    /// Real seconds after the step; most are shorter than a frame, so the step lasts one frame.
    double wait;
};

// Steps 0 to 44; step 45 lights the name for good and starts nextlvl. Step 1 also plays the sound.
constexpr SplashStep kSplash[] = {
    {Flicker::None, 1.0},    {Flicker::Dark, 0.0003}, {Flicker::Lit, 0.0003},  {Flicker::Dark, 0.0006},
    {Flicker::Lit, 0.0003},  {Flicker::Dark, 0.001},  {Flicker::Dark, 0.001},  {Flicker::Lit, 0.001},
    {Flicker::Dark, 0.001},  {Flicker::Lit, 0.001},   {Flicker::Dark, 0.001},  {Flicker::Lit, 0.0015},
    {Flicker::Dark, 0.001},  {Flicker::Lit, 0.001},   {Flicker::Dark, 0.003},  {Flicker::Lit, 0.0003},
    {Flicker::Dark, 0.0003}, {Flicker::Lit, 0.0003},  {Flicker::Dark, 0.001},  {Flicker::Lit, 0.0003},
    {Flicker::Dark, 0.0003}, {Flicker::Lit, 0.0003},  {Flicker::Dark, 0.0006}, {Flicker::Lit, 0.0003},
    {Flicker::Dark, 0.0003}, {Flicker::Dark, 0.0003}, {Flicker::Dark, 0.4},    {Flicker::Lit, 0.0003},
    {Flicker::Dark, 0.001},  {Flicker::Dark, 0.001},  {Flicker::Dark, 0.001},  {Flicker::Lit, 0.001},
    {Flicker::Dark, 0.0003}, {Flicker::Dark, 0.001},  {Flicker::Dark, 0.001},  {Flicker::Lit, 0.001},
    {Flicker::None, 0.0003}, {Flicker::Dark, 0.001},  {Flicker::Dark, 0.001},  {Flicker::Lit, 0.001},
    {Flicker::Dark, 0.001},  {Flicker::Dark, 0.001},  {Flicker::Dark, 0.001},  {Flicker::Lit, 0.001},
    {Flicker::Dark, 0.8},
};
static_assert(std::size(kSplash) == 45);

}  // namespace

void intro::awake() { configureSaveStore(saveStore(), engine().service<Settings>()); }

void intro::start() {
    startRoutine(zerons());
    // The store opens its file on a worker while the splash begins; reading it before that is done
    // would hold the first frames, so the choice waits for it, a frame at a time.
    if (saveStore().settled())
        chooseNext();
    else
        startRoutine(chooseOnceSettled());
}

Routine intro::chooseOnceSettled() {
    while (!saveStore().settled()) co_await nextFrame();
    chooseNext();
}

void intro::chooseNext() {
    SaveStore& store = saveStore();
    const bool firstStart = !store.exists(keys::showad);
    if (firstStart || store.loadBool(keys::showad)) {
        engine().service<AdNetwork>().initialize([] {});
        engine().service<VideoAds>().initialize(engine().service<Settings>().getString("ads.videoGameId"),
                                                false, this);
    }
    SceneManager& scenes = engine().scenes();
    opr = firstStart ? scenes.loadSceneAsync(kLanguageScene) : scenes.loadSceneAsync(kMainMenuScene);
    opr->allowSceneActivation = m_letIn;
}

void intro::lit() {
    if (brighttext) brighttext->setEnabled(true);
    if (nam) nam->color = kLitTint;
}

void intro::dark() {
    if (brighttext) brighttext->setEnabled(false);
    if (nam) nam->color = kDarkTint;
}

Routine intro::zerons() {
    for (int i = 0; i < int(std::size(kSplash)); ++i) {
        m_step = i;
        if (i == 1 && brighttext && add)
            if (auto* speaker = brighttext->getComponent<AudioSource>()) speaker->playOneShot(add);
        if (kSplash[i].tint == Flicker::Lit) lit();
        if (kSplash[i].tint == Flicker::Dark) dark();
        co_await waitRealtime(kSplash[i].wait);
    }
    m_step = int(std::size(kSplash));
    lit();
    startRoutine(nextlvl());
}

Routine intro::nextlvl() {
    co_await waitRealtime(0.2);
    // The switch follows as soon as the load has finished; until then the name stays lit.
    m_letIn = true;
    if (opr) opr->allowSceneActivation = true;
}

Json intro::oprState() const {
    if (!opr) return nullptr;
    return Json{{"scene", opr->scene().name},
                {"progress", opr->progress()},
                {"allowSceneActivation", opr->allowSceneActivation}};
}

HUNT_REGISTER_COMPONENT(intro) {
    t.field("brighttext", &intro::brighttext);
    t.field("nam", &intro::nam);
    t.field("add", &intro::add);
    t.state("opr", &intro::oprState);
    t.state("step", &intro::step);
}

}  // namespace hunt
