// The small presentation components: the frame-rate strip, the random start sound, render queues,
// the page switcher and the first mission's tutorial panel.

#include "StoreServices.h"
#include "TestEngine.h"
#include "environment/FpsDisplay.h"
#include "environment/SetRenderQueue.h"
#include "environment/TestController.h"
#include "environment/firsttimetut.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"

#include <gtest/gtest.h>

#include <set>

namespace hunt::testing {
namespace {

// Each test gets a fresh engine with the stores in place, so it can save the keys a component
// reads before loading the scene that holds it.
class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() : t(withStores()) {}
    TestEngine t;
};

TEST_F(PresentationTest, TheFrameRateFollowsGameTime) {
    t.loadSceneJson(R"({"objects": [{"name": "Fps", "components": [{"type": "FpsDisplay"}]}]})");
    FpsDisplay& fps = t.get<FpsDisplay>("Fps");
    EXPECT_EQ(fps.fps, 0) << "nothing measured yet";
    t.stepSeconds(1.0);
    EXPECT_NEAR(fps.fps, 60, 1);
    // Frozen: frames are counted, the figure stays.
    t.time().setTimeScale(0.0f);
    // At time scale 0 these 120 frames pass no game time, so no new figure is worked out, while
    // the frame counter goes on climbing past 100.
    t.step(120);
    EXPECT_NEAR(fps.fps, 60, 1);
    EXPECT_GT(fps.flameCnt, 100);
    // Slow motion: more frames per second of game time than are drawn.
    t.time().setTimeScale(0.25f);
    t.stepSeconds(2.0);
    // At a quarter speed a frame of 1/60 s passes 1/240 s of game time, which makes about 240
    // frames to a game second. The bound of 200 leaves room for how the measuring periods fall.
    EXPECT_GT(fps.fps, 200);

    const auto& drawn = Gui::drawList();
    // Searching with rfind from position 0 matches only at the start of the text, so the label is
    // found whatever figure follows.
    auto label = std::find_if(drawn.begin(), drawn.end(),
                              [](const GuiDrawItem& i) { return i.text.rfind("FPS:", 0) == 0; });
    ASSERT_NE(label, drawn.end());
    EXPECT_EQ(label->text, "FPS:" + std::to_string(fps.fps));
    // Gui rectangles here count y from the bottom of the screen upwards, and a height of 72 as a
    // tenth means a screen 720 high.
    EXPECT_EQ(label->rect.y, 0.0f) << "along the bottom of the screen";
    EXPECT_EQ(label->rect.height, 72.0f) << "a tenth of its height";
}

TEST_F(PresentationTest, TheStartSoundIsOneOfTheClipsAndTheScenesDrawVaries) {
    std::set<std::string> heard;
    for (int i = 0; i < 12; ++i) {
        // Cleared before each load, so the count below covers the sounds of that load alone, while
        // `heard` gathers the clips of all twelve.
        EventLog::instance().clear();
        t.loadSceneJson(R"({"objects": [{"name": "Calls", "components": [{"type": "AudioSource"},
            {"type": "playRandomAudio", "clips": [{"clip": "wolf_howl"}, {"clip": "stag_roar"}, {"clip": "eagle_cry"}]}]}]})");
        int sounds = 0;
        for (const LogEvent& e : EventLog::instance().entries())
            if (e.kind == "sound") {
                ++sounds;
                heard.insert(e.data["clip"].get<std::string>());
            }
        EXPECT_EQ(sounds, 1);
    }
    // Equality checks both ways: each of the three clips came up at least once, and nothing else
    // was played.
    EXPECT_EQ(heard, (std::set<std::string>{"wolf_howl", "stag_roar", "eagle_cry"}));

    EventLog::instance().clear();
    // Without a list of clips the component must load quietly and play nothing.
    t.loadSceneJson(
        R"({"objects": [{"name": "Calls", "components": [{"type": "AudioSource"}, {"type": "playRandomAudio"}]}]})");
    for (const LogEvent& e : EventLog::instance().entries()) EXPECT_NE(e.kind, "sound");
}

TEST_F(PresentationTest, RenderQueuesGoToTheSharedMaterialsTheyName) {
    struct Case {
        const char* what;
        const char* renderer;
        const char* component;
        std::vector<int> expected;
    };
    const char* two =
        R"({"type": "MeshRenderer", "materials": [{"material": "standard", "color": [1, 0, 0, 1]},
                                                                 {"material": "standard", "color": [0, 1, 0, 1]}]})";
    // A missing list and an empty one differ: the first leaves both materials at 2000, the second
    // gives `queue` to the first material. A list with entries replaces `queue`, so 3100 goes
    // unused in the last case, and 2470 has no material to go to.
    const Case cases[] = {
        {"queues not set", two, R"({"type": "SetRenderQueue", "queue": 3100})", {2000, 2000}},
        {"an empty list: the main queue",
         two,
         R"({"type": "SetRenderQueue", "queue": 3100, "queues": []})",
         {3100, 2000}},
        {"three queues for two materials",
         two,
         R"({"type": "SetRenderQueue", "queue": 3100, "queues": [2450, 2460, 2470]})",
         {2450, 2460}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.loadSceneJson(std::string(R"({"objects": [{"name": "Rock", "components": [)") + c.renderer + ", " +
                        c.component + "]}]}");
        const auto& materials = t.get<MeshRenderer>("Rock").sharedMaterials();
        // Stops the test here if the count is wrong, since the next lines index both materials.
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0]->renderQueue(), c.expected[0]);
        EXPECT_EQ(materials[1]->renderQueue(), c.expected[1]);
    }
    // An object without a MeshRenderer: the check is that loading it gets through.
    t.loadSceneJson(
        R"({"objects": [{"name": "Empty", "components": [{"type": "SetRenderQueue", "queues": [1]}]}]})");
    SUCCEED() << "no renderer: nothing to do";
}

TEST_F(PresentationTest, ThePageSwitcherCyclesThroughItsPages) {
    std::string pages, list;
    // Builds two matching JSON lists, the page objects with page 0 alone active and the paths the
    // switcher is given. A comma goes before each item but the first.
    for (int i = 0; i < 6; ++i) {
        pages += std::string(i ? "," : "") + R"({"name": "Page)" + std::to_string(i) + R"(", "active": )" +
                 (i == 0 ? "true" : "false") + "}";
        list += std::string(i ? "," : "") + R"("Pages/Page)" + std::to_string(i) + R"(")";
    }
    t.loadSceneJson(
        R"({"objects": [{"name": "Pages", "children": [)" + pages +
        R"(]}, {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Switch", "components": [{"type": "DemoSpace.TestController", "PageObject": [)" +
        list + R"(], "NextPageBtn": "Next"}]}]})");
    auto& next = t.get<Button>("Next");
    // Gives the index of the active page, or -1 when none is. The expectation inside fails if a
    // second page is active too, so a switch that forgets to hide the old page is caught.
    auto shownPage = [&] {
        int shown = -1;
        for (int i = 0; i < 6; ++i)
            if (t.find("Pages/Page" + std::to_string(i)).activeSelf()) {
                EXPECT_EQ(shown, -1);
                shown = i;
            }
        return shown;
    };
    // Seven clicks starting from page 0: the fifth reaches page 5, the sixth wraps round to page
    // 0, and the seventh shows that the cycle goes on.
    for (int expected : {1, 2, 3, 4, 5, 0, 1}) {
        next.click();
        EXPECT_EQ(shownPage(), expected);
    }
}

TEST_F(PresentationTest, TheTutorialPausesOnlyTheFirstMission) {
    const char* scene = R"({"objects": [{"name": "Tutorial", "components": [{"type": "firsttimetut"}]}]})";
    // Saved before the load, because the panel decides while the scene loads: the expectations
    // follow with no frame stepped between.
    saveStore().saveInt(keys::currentlevel, 2);
    t.loadSceneJson(scene);
    EXPECT_FALSE(t.find("Tutorial").activeSelf());
    EXPECT_EQ(t.time().timeScale(), 1.0f);

    saveStore().saveInt(keys::currentlevel, 1);
    t.loadSceneJson(scene);
    EXPECT_TRUE(t.find("Tutorial").activeSelf());
    EXPECT_EQ(t.time().timeScale(), 0.0f);
    // close() has to undo both effects of the panel, hiding it and setting the clock going again.
    // Hiding alone would leave the game frozen.
    t.get<firsttimetut>("Tutorial").close();
    EXPECT_FALSE(t.find("Tutorial").activeSelf());
    EXPECT_EQ(t.time().timeScale(), 1.0f);

    // Close lets the game run even when something else froze it.
    t.loadSceneJson(scene);
    auto& tutorial = t.get<firsttimetut>("Tutorial");
    t.time().setTimeScale(0.0f);
    tutorial.close();
    EXPECT_EQ(t.time().timeScale(), 1.0f);
}

// The same behaviour in the real forest scene, which shows that the scene carries the panel and
// that nothing else in it sets the clock going during the load.
TEST_F(PresentationTest, TheForestShowsTheTutorialOnMissionOne) {
    saveStore().saveString(keys::language, "english");
    saveStore().saveInt(keys::currentlevel, 1);
    t.loadScene("hunt_forest");
    EXPECT_TRUE(t.find("Tutorial").activeSelf());
    EXPECT_EQ(t.time().timeScale(), 0.0f);
}

}  // namespace
}  // namespace hunt::testing
