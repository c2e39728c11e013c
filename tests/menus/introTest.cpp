// The start-up scene: the store configured before anything reads it, the ad services by the saved
// "showad", and the flickering splash that holds the next scene back until 0.2 s after its last step.

#include "MenuFixture.h"
#include "menus/intro.h"

#include "platform/core/SceneManager.h"
#include "platform/store/StoreSetup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <chrono>

namespace hunt::testing {
namespace {

class IntroTest : public MenuTest {
protected:
    intro& start() {
        t.loadScene("intro");
        return t.get<intro>("Canvas");
    }
    std::vector<std::string> adsInitialised() {
        std::vector<std::string> out;
        for (const LogEvent& e : EventLog::instance().entries())
            if (e.kind == "ad" && e.data["action"] == "initialize")
                out.push_back(e.data["network"].get<std::string>());
        return out;
    }
};

TEST_F(IntroTest, TheSavedShowadPicksTheAdServicesAndTheNextScene) {
    struct Case {
        const char* what;
        std::optional<bool> showad;
        std::vector<std::string> ads;
        const char* next;
    };
    const Case cases[] = {
        {"first start", std::nullopt, {"interstitial", "video"}, "language"},
        {"ads on", true, {"interstitial", "video"}, "main_menu"},
        {"ads off", false, {}, "main_menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save().deleteAll();
        if (c.showad) save().saveBool(keys::showad, *c.showad);
        EventLog::instance().clear();
        start();
        EXPECT_EQ(adsInitialised(), c.ads);
        ASSERT_TRUE(reaches(c.next, 600));
    }
}

TEST_F(IntroTest, TheNextSceneWaitsForTheLastStepAndAFifthOfASecond) {
    save().saveBool(keys::showad, false);
    intro& splash = start();
    ASSERT_NE(splash.opr, nullptr);
    EXPECT_FALSE(splash.opr->allowSceneActivation);
    // Loading takes a few frames; the splash takes far longer.
    ASSERT_TRUE(t.stepUntil([&] { return splash.opr->progress() >= 0.9f; }, 10));
    ASSERT_TRUE(t.stepUntil([&] { return splash.step() == 45; }, 600));
    const double lastStep = t.time().realTime();
    while (t.scene().name() == "intro") {
        ASSERT_LT(t.time().realTime() - lastStep, 1.0) << "the held scene never came in";
        // The name stays lit until the switch.
        EXPECT_EQ(t.get<Text>("Canvas/Sign/Name").color, Color(1.0f));
        t.step();
    }
    EXPECT_GE(t.time().realTime() - lastStep, 0.2 - 1e-6);
    EXPECT_EQ(t.scene().name(), "main_menu");
}

TEST_F(IntroTest, TheSplashKeepsItsPaceWhenTheGameIsFrozen) {
    save().saveBool(keys::showad, false);
    auto framesToMenu = [&](float timeScale) {
        start();
        t.time().setTimeScale(timeScale);
        int frames = 0;
        while (t.scene().name() == "intro" && frames < 1000) {
            t.step();
            ++frames;
        }
        return frames;
    };
    const int normal = framesToMenu(1.0f);
    EXPECT_EQ(framesToMenu(0.0f), normal);
    EXPECT_EQ(framesToMenu(0.05f), normal);
}

TEST_F(IntroTest, TheFlickerLightsAndDarkensTheNameAndPlaysItsSoundOnce) {
    save().saveBool(keys::showad, false);
    EventLog::instance().clear();
    intro& splash = start();
    Image& glow = t.get<Image>("Canvas/Sign/Glow");
    Text& name = t.get<Text>("Canvas/Sign/Name");
    auto lit = [&] { return glow.enabled() && name.color == Color(1.0f); };
    auto dark = [&] { return !glow.enabled() && name.color == Color(0.4f, 0.4f, 0.4f, 1.0f); };
    std::vector<std::pair<int, bool>> seen;
    while (t.scene().name() == "intro") {
        if (splash.step() >= 1 && (seen.empty() || seen.back().first != splash.step())) {
            ASSERT_TRUE(lit() || dark()) << "step " << splash.step();
            seen.emplace_back(splash.step(), lit());
        }
        t.step();
    }
    ASSERT_GE(seen.size(), 40u);
    EXPECT_EQ(seen.front(), std::make_pair(1, false)) << "step 1 is dark";
    EXPECT_EQ(seen[1], std::make_pair(2, true));
    EXPECT_EQ(seen.back(), std::make_pair(45, true)) << "the last step is lit";
    int sounds = 0;
    for (const LogEvent& e : EventLog::instance().entries())
        sounds += e.kind == "sound" && e.data["clip"] == "flicker";
    EXPECT_EQ(sounds, 1);
}

TEST_F(IntroTest, TheStoreIsConfiguredByTheScene) {
    // A store that the program's start left unconfigured reads and writes nothing until the
    // start-up scene configures it.
    t.engine().emplaceService<SaveStore>(t.dataDir() / "fresh");
    EXPECT_FALSE(save().configured());
    start();
    EXPECT_TRUE(save().configured());
}

TEST_F(IntroTest, TheChoiceWaitsForAStoreStillOpeningItsFile) {
    // A returning player's save, opened on the start-up's worker while the splash begins: the
    // splash must not read it before then, and must still pick what the save says.
    const std::filesystem::path folder = t.dataDir() / "returning";
    const Settings& settings = t.engine().service<Settings>();
    {
        SaveStore earlier(folder);
        configureSaveStore(earlier, settings);
        earlier.saveBool(keys::showad, false);
    }
    SaveStore& store = t.engine().emplaceService<SaveStore>(folder);
    configureSaveStore(store, settings);
    store.prefetch();
    EventLog::instance().clear();
    intro& splash = start();
    // The key derivation takes wall time, however fast the frames go: step until it is done,
    // and see the splash choose nothing meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!store.settled()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the store never opened its file";
        EXPECT_EQ(splash.opr, nullptr) << "chosen before the store could say";
        t.step();
    }
    ASSERT_TRUE(reaches("main_menu", 600));
    EXPECT_EQ(adsInitialised(), std::vector<std::string>{});
}

}  // namespace
}  // namespace hunt::testing
