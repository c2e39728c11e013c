// The immediate-mode Gui: a button under a matrix that scales an 800 x 480 design to a 1280 x 720
// screen is hit where it is drawn, and every call lands in the draw list with its screen place.

#include "UiTestSupport.h"

#include "platform/ui/Gui.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hunt::testing {
namespace {

/// Draws one button on an 800 x 480 virtual screen, scaled to the real one.
class ScaledMenu : public Component {
public:
    Rect buttonRect{400, 300, 200, 100};
    int clicks = 0;
    void onGUI() override {
        const Vec2 screen = Vec2(1280, 720);
        Gui::setMatrix(glm::scale(Mat4(1.0f), Vec3(screen.x / 800.0f, screen.y / 480.0f, 1.0f)));
        if (Gui::button(buttonRect, "Play")) ++clicks;
        Gui::label(Rect(0, 0, 300, 40), "Coins: 5000");
    }
};

class GuiTest : public UiTest {
protected:
    GuiTest() { menu = &scene().createObject("Menu").addComponent<ScaledMenu>(); }
    ScaledMenu* menu = nullptr;
};

TEST_F(GuiTest, AButtonIsHitWhereTheMatrixDrawsIt) {
    // The button's centre (500, 350) in the design is (800, 525) from the top of the screen, so
    // (800, 195) from its bottom.
    mouseClick({800, 195});
    engine.step(2);
    EXPECT_EQ(menu->clicks, 1);

    // Where the design's numbers would be without the matrix: no button there.
    mouseClick({500, 720 - 350});
    engine.step(2);
    EXPECT_EQ(menu->clicks, 1);

    // A finger works as the mouse does.
    fingerDown(4, {800, 195});
    fingerUp(4, {800, 195});
    engine.step(2);
    EXPECT_EQ(menu->clicks, 2);
}

TEST_F(GuiTest, AClickNeedsThePressAndTheReleaseInsideTheButton) {
    fingerDown(1, {800, 195});
    engine.step();
    fingerMove(1, {100, 100});
    engine.step();
    fingerUp(1, {100, 100});
    engine.step();
    fingerDown(2, {100, 100});
    engine.step();
    fingerMove(2, {800, 195});
    engine.step();
    fingerUp(2, {800, 195});
    engine.step();
    EXPECT_EQ(menu->clicks, 0);
}

TEST_F(GuiTest, TheDrawListHoldsEachCallWithItsPlaceOnTheScreen) {
    engine.step();
    const std::vector<GuiDrawItem>& items = Gui::drawList();
    ASSERT_EQ(items.size(), 3u);  // the button's box and caption, the label
    EXPECT_EQ(items[0].kind, GuiDrawItem::Kind::Box);
    EXPECT_EQ(items[0].rect, Rect(640, 120, 320, 150));
    EXPECT_EQ(items[1].kind, GuiDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Play");
    EXPECT_FLOAT_EQ(items[1].fontSize, 14 * 1.5f);
    EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(items[2].text, "Coins: 5000");
    EXPECT_EQ(items[2].rect, Rect(0, 660, 480, 60));
    EXPECT_EQ(items[2].guiRect, Rect(0, 0, 300, 40));

    // While pressed, the button draws in its active look.
    fingerDown(1, {800, 195});
    engine.step();
    EXPECT_EQ(Gui::drawList()[0].color, Gui::skin().button.active.backgroundColor);
}

}  // namespace
}  // namespace hunt::testing
