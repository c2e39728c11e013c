// The legacy menu drawn by code: the logo and the buttons sliding in one after another, the back
// key's exit dialogue, the free-coins button's 30 s rest, and play with and without its sound.

#include "MenuFixture.h"
#include "menus/MenuScript.h"

#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

namespace hunt::testing {
namespace {

// Tests a menu that draws itself from number fields instead of scene elements, so the checks read
// those fields, the Gui draw list and the event log, and taps go to canvas points. Each test
// starts with open(). Where a sliding button is to be tapped or its absence checked, 240 frames
// are run first so that the slides have ended.
class MenuScriptTest : public MenuTest {
protected:
    MenuScript& open() {
        t.loadScene("legacy_menu");
        return t.get<MenuScript>("Menu");
    }
    /// A finger's tap at a point of the 1024 x 768 canvas (origin top left, y down).
    void tapCanvas(float x, float y) {
        const Screen& screen = t.engine().service<Screen>();
        // Canvas y runs down and touch y runs up, hence the subtraction. On a 1280 x 720 screen
        // the canvas point (100, 698) becomes (125, 65.6).
        const float sx = x * float(screen.width()) / 1024.0f;
        const float sy = float(screen.height()) - y * float(screen.height()) / 768.0f;
        Input& input = t.engine().service<Input>();
        input.touch(7, TouchPhase::Began, sx, sy);
        // Press and release are kept apart so that they do not fall into one frame; both use id 7
        // to count as the same finger.
        input.frameBreak();
        input.touch(7, TouchPhase::Ended, sx, sy);
        t.step(3);
    }
    std::vector<std::string> drawnButtons() {
        std::vector<std::string> out;
        for (const GuiDrawItem& item : Gui::drawList())
            if (item.kind == GuiDrawItem::Kind::Text && !item.text.empty()) out.push_back(item.text);
        return out;
    }
};

TEST_F(MenuScriptTest, TheButtonsSlideInOneAfterAnother) {
    MenuScript& m = open();
    // The test saved neither switch, so the menu's start has to put both on.
    EXPECT_EQ(prefs().getInt(keys::FX), 1);
    EXPECT_EQ(prefs().getInt(keys::Music), 1);
    bool rateBeforePlay = false, moreBeforeRate = false;
    for (int i = 0; i < 240; ++i) {
        t.step();
        // The |= keeps a wrong order seen in any single frame, even though later frames look right
        // again.
        rateBeforePlay |= m.Buttonrate > 0.0f && m.Buttonplay < 342.0f;
        moreBeforeRate |= m.Buttonmore > 0.0f && m.Buttonrate < 278.0f;
    }
    EXPECT_FALSE(rateBeforePlay);
    EXPECT_FALSE(moreBeforeRate);
    // Exact comparison of floats works here only because each slide stops on its end value without
    // passing it.
    EXPECT_EQ(m.logoanimation, 10.0f);
    EXPECT_EQ(m.Buttonplay, 342.0f);
    EXPECT_EQ(m.Buttonrate, 278.0f);
    EXPECT_EQ(m.Buttonmore, 278.0f);
}

TEST_F(MenuScriptTest, TheBackKeyOpensTheExitDialogueOverEverything) {
    MenuScript& m = open();
    t.step(240);
    Input& input = t.engine().service<Input>();
    input.keyDown("escape");
    t.step();
    input.keyUp("escape");
    t.step();
    EXPECT_TRUE(m.exitdialogue);
    const auto drawn = drawnButtons();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "PLAY"), 0) << "the sliding buttons are gone";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "YES"), 1);
    EventLog::instance().clear();
    // The sums are offsets from the canvas centre (512, 384): yes is tapped at (377, 564), no at
    // (617, 564).
    tapCanvas(512 - 235 + 100, 384 + 150 + 30);  // yes: the other game's page
    EXPECT_EQ(countEvents("link"), 1);
    EXPECT_TRUE(m.exitdialogue) << "the dialogue stays";
    tapCanvas(512 + 5 + 100, 384 + 150 + 30);  // no: quit
    EXPECT_TRUE(t.engine().quitRequested());
}

TEST_F(MenuScriptTest, FreeCoinsRestsForThirtySecondsOfGameTime) {
    MenuScript& m = open();
    tapCanvas(100, 768 - 70);
    EXPECT_FALSE(m.showcoinfree);
    // The tap has already run three frames, so 29.5 s stays just under the 30 and one more second
    // passes it.
    t.stepSeconds(29.5);
    EXPECT_FALSE(m.showcoinfree);
    t.stepSeconds(1.0);
    EXPECT_TRUE(m.showcoinfree);
}

TEST_F(MenuScriptTest, PlayGoesToTheLevelSelectionAfterItsSound) {
    open();
    t.step(240);
    EventLog::instance().clear();
    tapCanvas(1024 - 342 + 170, 384 + 40 + 60);
    EXPECT_EQ(t.scene().name(), "legacy_menu") << "the sound plays for a second first";
    t.stepSeconds(1.1);
    ASSERT_TRUE(reaches("LevelSelection"));
    EXPECT_EQ(countEvents("activity"), 1);
    bool logged = false;
    for (const LogEvent& e : EventLog::instance().entries())
        logged |= e.kind == "log" && e.data["text"] == "audio playstyle";
    EXPECT_TRUE(logged);

    // With the sound switch off, play goes at once.
    open();
    t.step(240);
    // The switch goes off after the scene has started, so play must read it at the tap. Two frames
    // are far too few for the one-second wait.
    prefs().setInt(keys::FX, 0);
    tapCanvas(1024 - 342 + 170, 384 + 40 + 60);
    EXPECT_TRUE(reaches("LevelSelection", 2));
}

}  // namespace
}  // namespace hunt::testing
